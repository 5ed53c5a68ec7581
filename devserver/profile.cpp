/*
 * Lets a signed-in user change the display name and upload an avatar, both written into the user's
 * fixture through Accounts. An upload passes through multipartParts(), which cuts the form into
 * its parts, then pictureKind(), which tells the format from the bytes, and ends up in uploads_
 * under a new file name. The image route serves it from there, without asking for a sign-in.
 * Uploads live in memory and are gone when the Profile is.
 */
#include "profile.h"

#include "signed_in.h"

#include <QtCore/QRegularExpression>

namespace tavirelo::devserver {

namespace {

// In bytes, for the file part alone and not the whole form; a picture of exactly this size still
// passes.
constexpr qsizetype largestAvatar = 2 * 1024 * 1024;

// The picture's content type and file extension from its first bytes; empty for anything else.
QPair<QByteArray, QByteArray> pictureKind(const QByteArray& bytes) {
    // The bytes decide, not the file name or part header the client sent, so a PNG named .jpg is
    // kept and served as PNG.
    if (bytes.startsWith(QByteArray::fromHex("ffd8ff")))
        return {"image/jpeg", ".jpg"};
    if (bytes.startsWith(QByteArray::fromHex("89504e470d0a1a0a")))
        return {"image/png", ".png"};
    // RIFF is a container for other formats too, so the form type at offset 8, after the four size
    // bytes, has to match as well.
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return {"image/webp", ".webp"};
    return {};
}

// The parts of a multipart/form-data body by their names, or none when the body is not such a form.
std::optional<QHash<QByteArray, QByteArray>> multipartParts(const HttpRequest& request) {
    // The quotes around the boundary are optional, and a semicolon ends it so that a following
    // parameter is not taken in.
    static const QRegularExpression boundaryParameter(QStringLiteral("boundary=\"?([^\";]+)\"?"));
    const QByteArray contentType = request.header("content-type");
    const QRegularExpressionMatch boundary = boundaryParameter.match(QString::fromLatin1(contentType));
    if (!contentType.startsWith("multipart/form-data") || !boundary.hasMatch())
        return std::nullopt;
    // In the body each boundary is preceded by two more dashes than in the header.
    const QByteArray delimiter = "--" + boundary.captured(1).toLatin1();
    QHash<QByteArray, QByteArray> parts;
    qsizetype start = request.body.indexOf(delimiter);
    // At the top of each round start is at a delimiter. What follows it is either two dashes,
    // which end the form, or the head of the next part.
    while (start >= 0) {
        start += delimiter.size();
        if (request.body.mid(start, 2) == "--")
            return parts;  // the closing delimiter
        const qsizetype headEnd = request.body.indexOf("\r\n\r\n", start);
        // The line break before a delimiter belongs to the delimiter, so searching for both
        // together keeps it out of the part's bytes. If headEnd is -1 this result is thrown away
        // by the check below.
        const qsizetype next = request.body.indexOf("\r\n" + delimiter, headEnd);
        if (headEnd < 0 || next < 0)
            return std::nullopt;
        const QByteArray head = request.body.mid(start, headEnd - start);
        static const QRegularExpression nameParameter(QStringLiteral("name=\"([^\"]*)\""), QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch name = nameParameter.match(QString::fromLatin1(head));
        // A part without a name is skipped, and a later part replaces an earlier one of the same
        // name.
        if (name.hasMatch())
            parts.insert(name.captured(1).toLatin1(), request.body.mid(headEnd + 4, next - headEnd - 4));
        // Steps over the line break onto the delimiter itself, as the top of the loop expects.
        start = next + 2;
    }
    // Reached when the body holds no delimiter at all.
    return std::nullopt;
}

}  // namespace

Profile::Profile(Accounts& accounts) : accounts_(accounts) {}

// The handlers keep a pointer to this object, so it has to live as long as the router may call
// them.
void Profile::registerRoutes(Router& api) {
    api.add("PATCH", QStringLiteral("/api/v1/me"),
            signedIn(accounts_, [this](const HttpRequest& request, const Accounts::Caller& caller) { return rename(request, caller); }));
    api.post(QStringLiteral("/api/v1/me/avatar"),
             signedIn(accounts_, [this](const HttpRequest& request, const Accounts::Caller& caller) { return uploadAvatar(request, caller); }));
    api.get(QStringLiteral("/images/avatar-uploads/{name}"), [this](const HttpRequest& request) {
        const auto found = uploads_.constFind(request.params[0]);
        if (found == uploads_.cend())
            return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy ảnh."));
        HttpResponse response = HttpResponse::bytes(found->bytes, found->contentType);
        response.rangeable = true;
        return response;
    });
}

HttpResponse Profile::rename(const HttpRequest& request, const Accounts::Caller& caller) {
    const QJsonValue name = request.jsonBody().value(QStringLiteral("name"));
    const QString trimmed = name.toString().trimmed();
    // Counts code points after trimming, not UTF-16 units: an emoji outside the basic plane counts
    // as one, and outer spaces do not help to reach the minimum.
    const qsizetype length = trimmed.toUcs4().size();
    if (!name.isString() || length < 2 || length > 50)
        return apiError(400, QStringLiteral("INVALID_NAME"), QStringLiteral("Tên hiển thị phải từ 2 đến 50 ký tự."));
    User* user = accounts_.mutableUser(caller.user->id());
    user->fixture.insert(QStringLiteral("name"), trimmed);
    return HttpResponse::json({{QStringLiteral("user"), accounts_.userJson(*user, request)}});
}

HttpResponse Profile::uploadAvatar(const HttpRequest& request, const Accounts::Caller& caller) {
    const std::optional<QHash<QByteArray, QByteArray>> parts = multipartParts(request);
    if (!parts || !parts->contains("file") || parts->value("file").isEmpty())
        return apiError(400, QStringLiteral("NO_FILE"), QStringLiteral("Chưa chọn ảnh."));
    const QByteArray bytes = parts->value("file");
    if (bytes.size() > largestAvatar)
        return apiError(413, QStringLiteral("FILE_TOO_LARGE"), QStringLiteral("Ảnh quá lớn, tối đa 2 MB."));
    const auto [contentType, extension] = pictureKind(bytes);
    if (contentType.isEmpty())
        return apiError(415, QStringLiteral("UNSUPPORTED_IMAGE"), QStringLiteral("Chỉ nhận ảnh JPEG, PNG hoặc WebP."));

    // The count runs over all users and never repeats, so a new avatar gets a new address and no
    // client shows the old picture from its cache. The first upload, a PNG by user "u7", becomes
    // "u7-1.png".
    const QString fileName = caller.user->id() + QLatin1Char('-') + QString::number(++uploadCount_) + QString::fromLatin1(extension);
    uploads_.insert(fileName, {bytes, contentType});
    // Stored without the origin, which is added for the answer from the request at hand.
    const QString path = QStringLiteral("/images/avatar-uploads/") + fileName;
    User* user = accounts_.mutableUser(caller.user->id());
    user->fixture.insert(QStringLiteral("avatar"), path);
    return HttpResponse::json({{QStringLiteral("avatar"), request.origin() + path},
                               {QStringLiteral("user"), accounts_.userJson(*user, request)}});
}

}  // namespace tavirelo::devserver

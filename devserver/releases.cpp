/*
 * Serves the release check, the file downloads and a ticketed speed test from data held in memory.
 * The constructor reads releases.json, makes the bytes for each file name it meets and hashes
 * them; latest() describes those same bytes and download() sends them, so size and checksum agree
 * with what arrives. publish() edits the stored records, which changes the next latest() answer
 * but not the bytes. For the speed test the order matters: ticket() stores an expiry in tickets_,
 * and speedtestFile() answers only when it finds that entry still running.
 */
#include "releases.h"

#include "fixtures.h"
#include "signed_in.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QRandomGenerator>
#include <QtCore/QUrl>

namespace tavirelo::devserver {

namespace {

// Bytes that look like a compressed file, the same on every run for a name.
QByteArray generatedBytes(const QString& name, qint64 size) {
    QRandomGenerator generator(qHash(name, 0x7a11));
    QByteArray bytes(size, '\0');
    // The generator writes whole 32-bit words, so the end is rounded down to a multiple of four: a
    // size of 10 fills 8 bytes and leaves the last two zero.
    generator.generate(reinterpret_cast<quint32*>(bytes.data()), reinterpret_cast<quint32*>(bytes.data() + size / 4 * 4));
    return bytes;
}

// Eighteen bytes encode to exactly 24 Base64 characters without padding, and the URL alphabet lets
// the ticket stand in a query unescaped. The system generator is used because a ticket, unlike the
// file bytes, must not repeat from run to run.
QString randomTicket() {
    QByteArray random(18, '\0');
    QRandomGenerator::system()->generate(random.begin(), random.end());
    return QString::fromLatin1(random.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

HttpResponse rangeable(const QByteArray& bytes, const QByteArray& contentType) {
    HttpResponse response = HttpResponse::bytes(bytes, contentType);
    response.rangeable = true;
    return response;
}

}  // namespace

Releases::Releases(const Accounts& accounts) : accounts_(accounts) {
    const QJsonObject fixture = loadFixture(QStringLiteral("releases.json")).object();
    for (const QJsonValue& value : fixture.value(QStringLiteral("releases")).toArray()) {
        const QJsonObject release = value.toObject();
        const QString file = release.value(QStringLiteral("file")).toString();
        // Releases may share a file; its bytes and hash are made once, with the size of the first
        // release that names it.
        if (!files_.contains(file)) {
            files_.insert(file, generatedBytes(file, release.value(QStringLiteral("sizeBytes")).toInteger()));
            sha256_.insert(file, QString::fromLatin1(
                                     QCryptographicHash::hash(files_.value(file), QCryptographicHash::Sha256).toHex()));
        }
        // Fixture order counts: latest() and publish() stop at the first record of a platform.
        releases_.append(release);
    }
    speedtest_ = fixture.value(QStringLiteral("speedtest")).toObject();
    speedtestBytes_ =
        generatedBytes(QStringLiteral("speedtest"), speedtest_.value(QStringLiteral("sizeBytes")).toInteger());
}

void Releases::registerRoutes(Router& api, Router& admin) {
    admin.post(QStringLiteral("/__admin/releases"), [this](const HttpRequest& request) { return publish(request); });
    api.get(QStringLiteral("/api/v1/releases/latest"), [this](const HttpRequest& request) { return latest(request); });
    api.get(QStringLiteral("/downloads/{file}"), [this](const HttpRequest& request) { return download(request); });
    api.get(QStringLiteral("/api/v1/speedtest"),
            signedIn(accounts_, [this](const HttpRequest& request, const Accounts::Caller&) { return ticket(request); }));
    api.get(QStringLiteral("/speedtest/blob.bin"), [this](const HttpRequest& request) { return speedtestFile(request); });
}

HttpResponse Releases::latest(const HttpRequest& request) const {
    const QString platform = queryText(request, "platform");
    bool numeric = false;
    const qint64 build = queryText(request, "build").toLongLong(&numeric);
    // A failed conversion gives 0, so the flag is what tells a missing or malformed build from a
    // real build 0.
    if (platform.isEmpty() || !numeric)
        return apiError(400, QStringLiteral("BAD_REQUEST"), QStringLiteral("Thiếu nền tảng hoặc số bản dựng."));
    for (const QJsonObject& release : releases_) {
        if (release.value(QStringLiteral("platform")).toString() != platform)
            continue;
        const QString file = release.value(QStringLiteral("file")).toString();
        const qint64 latestBuild = release.value(QStringLiteral("buildNumber")).toInteger();
        // With latest build 120 and minimum 100, build 90 gets both updateAvailable and mandatory,
        // build 110 only the first and build 120 neither. The file name is percent-encoded to stay
        // one path segment, which the router decodes again for download().
        return HttpResponse::json(
            {{QStringLiteral("platform"), platform},
             {QStringLiteral("releasePlatform"), release.value(QStringLiteral("releasePlatform"))},
             {QStringLiteral("version"), release.value(QStringLiteral("version"))},
             {QStringLiteral("buildNumber"), latestBuild},
             {QStringLiteral("url"), request.origin() + QStringLiteral("/downloads/") +
                                         QString::fromLatin1(QUrl::toPercentEncoding(file))},
             {QStringLiteral("sha256"), sha256_.value(file)},
             {QStringLiteral("sizeBytes"), files_.value(file).size()},
             {QStringLiteral("notes"), release.value(QStringLiteral("notes"))},
             {QStringLiteral("updateAvailable"), build < latestBuild},
             {QStringLiteral("mandatory"), build < release.value(QStringLiteral("minimumBuild")).toInteger()},
             {QStringLiteral("sharedApk"), release.value(QStringLiteral("sharedApk")).toBool()}});
    }
    return apiError(404, QStringLiteral("NO_RELEASE"), QStringLiteral("Chưa có bản phát hành cho nền tảng này."));
}

HttpResponse Releases::publish(const HttpRequest& request) {
    const QJsonObject body = request.jsonBody();
    for (QJsonObject& release : releases_) {
        if (release.value(QStringLiteral("platform")) != body.value(QStringLiteral("platform")))
            continue;
        // A field the body leaves out keeps its value, and other fields are ignored. The values
        // are stored as sent; latest() reads the builds with toInteger(), so they have to be JSON
        // numbers.
        for (const char* field : {"version", "buildNumber", "minimumBuild"}) {
            const QString name = QString::fromLatin1(field);
            if (body.contains(name)) release.insert(name, body.value(name));
        }
        return HttpResponse::json(release);
    }
    return apiError(404, QStringLiteral("NO_RELEASE"), QStringLiteral("Chưa có bản phát hành cho nền tảng này."));
}

HttpResponse Releases::download(const HttpRequest& request) const {
    const auto file = files_.constFind(request.params[0]);
    if (file == files_.cend())
        return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy tệp."));
    HttpResponse response = rangeable(file.value(), "application/octet-stream");
    response.setHeader("Content-Disposition", "attachment; filename=\"" + request.params[0].toUtf8() + '"');
    return response;
}

HttpResponse Releases::ticket(const HttpRequest& request) {
    // This is the system's time, not the service clock, so moving that clock on does not age a
    // ticket.
    const QDateTime expiresAt =
        QDateTime::currentDateTimeUtc().addSecs(speedtest_.value(QStringLiteral("ticketTtlSec")).toInteger());
    const QString ticket = randomTicket();
    tickets_.insert(ticket, expiresAt);
    return HttpResponse::json({{QStringLiteral("url"), request.origin() + QStringLiteral("/speedtest/blob.bin?ticket=") + ticket},
                               {QStringLiteral("durationSec"), speedtest_.value(QStringLiteral("durationSec"))},
                               {QStringLiteral("rangeStart"), 0},
                               {QStringLiteral("rangeEnd"), speedtest_.value(QStringLiteral("rangeEnd"))},
                               {QStringLiteral("expiresAt"), expiresAt.toSecsSinceEpoch()}});
}

HttpResponse Releases::speedtestFile(const HttpRequest& request) const {
    const auto expiry = tickets_.constFind(queryText(request, "ticket"));
    // A ticket is refused from the very instant it expires. It is not used up by a request, so one
    // ticket serves several ranged reads until then.
    if (expiry == tickets_.cend() || expiry.value() <= QDateTime::currentDateTimeUtc())
        return apiError(403, QStringLiteral("TICKET_INVALID"), QStringLiteral("Phiên đo tốc độ không hợp lệ hoặc đã hết hạn."));
    HttpResponse response = rangeable(speedtestBytes_, "application/octet-stream");
    // A cached copy would make the client measure its cache instead of the transfer.
    response.setHeader("Cache-Control", "no-store");
    return response;
}

}  // namespace tavirelo::devserver

/*
 * Decides what an injected fault does to a request and its answer. FaultTable::add turns a JSON
 * description into a checked Fault, and take hands out the first one that matches a request. A
 * Status fault builds its own answer in response. The other steps work on an existing one: alter
 * on the whole 200 answer, rangeRequest on the request a range is cut for, reshape on the ranged
 * answer with its Content-Range, and delivery on the timing and the cut of the sending. A kind
 * without a case in alter, rangeRequest or reshape passes through them unchanged.
 */
#include "faults.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>

namespace tavirelo::devserver {

namespace {

// Serves both directions: add looks a kind up by its name and toJson finds the name of a kind. A
// Kind left out here would be refused by add and listed without "kind". The list is static so that
// each call gives the same object, which add needs because it compares iterators from separate
// calls.
const QList<QPair<QString, Fault::Kind>>& kindNames() {
    static const QList<QPair<QString, Fault::Kind>> names{{QStringLiteral("delay"), Fault::Kind::Delay},
                                                          {QStringLiteral("status"), Fault::Kind::Status},
                                                          {QStringLiteral("truncate"), Fault::Kind::Truncate},
                                                          {QStringLiteral("stall"), Fault::Kind::Stall},
                                                          {QStringLiteral("drop"), Fault::Kind::Drop},
                                                          {QStringLiteral("ignoreRange"), Fault::Kind::IgnoreRange},
                                                          {QStringLiteral("throttle"), Fault::Kind::Throttle},
                                                          {QStringLiteral("dropAfter"), Fault::Kind::DropAfter},
                                                          {QStringLiteral("wrongRangeStart"), Fault::Kind::WrongRangeStart},
                                                          {QStringLiteral("changedTotal"), Fault::Kind::ChangedTotal},
                                                          {QStringLiteral("unsatisfiable"), Fault::Kind::Unsatisfiable},
                                                          {QStringLiteral("empty"), Fault::Kind::Empty},
                                                          {QStringLiteral("doubledRange"), Fault::Kind::DoubledRange},
                                                          {QStringLiteral("changedContent"), Fault::Kind::ChangedContent},
                                                          {QStringLiteral("overlong"), Fault::Kind::Overlong}};
    return names;
}

// The error code a service gives with a bare status.
QString codeForStatus(int status) {
    // response asks for a code only below 500, so the 5xx statuses have no row here. A redirect
    // such as 302 falls to ERROR.
    switch (status) {
        case 400: return QStringLiteral("BAD_REQUEST");
        case 401: return QStringLiteral("UNAUTHORIZED");
        case 403: return QStringLiteral("FORBIDDEN");
        case 404: return QStringLiteral("NOT_FOUND");
        case 409: return QStringLiteral("CONFLICT");
        case 429: return QStringLiteral("RATE_LIMITED");
        default: return QStringLiteral("ERROR");
    }
}

}  // namespace

bool Fault::matches(const HttpRequest& request) const {
    // An empty method or host matches any request. The comparisons are exact, so the case of the
    // letters counts.
    if (!method.isEmpty() && method != request.method)
        return false;
    if (!host.isEmpty() && host != request.host())
        return false;
    if (path.endsWith(QLatin1Char('*')))
        return request.path.startsWith(QStringView(path).chopped(1));
    return request.path == path;
}

HttpResponse Fault::response() const {
    HttpResponse answer;
    // A given body wins over the ready-made answers, even for a 503. An object goes out as JSON;
    // anything else is read as text, and since toString() yields text only for strings, a null, a
    // number or an array gives an empty body.
    if (body && body->isObject()) {
        answer = HttpResponse::json(body->toObject(), status);
    } else if (body) {
        answer = HttpResponse::bytes(body->toString().toUtf8(),
                                     contentType.isEmpty() ? "text/plain; charset=utf-8" : contentType);
        answer.status = status;
    } else if (status >= 500) {
        answer = proxyErrorPage(status);
    } else if (status == 429) {
        answer = apiError(status, codeForStatus(status), QStringLiteral("Bạn thao tác quá nhanh, thử lại sau ít phút."),
                          {{QStringLiteral("retryAfterSec"), retryAfterSec}});
    } else {
        answer = apiError(status, codeForStatus(status), QStringLiteral("Yêu cầu không thực hiện được."));
    }
    // Set after the branches, so that a chosen type replaces whichever one they gave, for JSON and
    // the proxy page too.
    if (!contentType.isEmpty())
        answer.setHeader("Content-Type", contentType);
    if (!location.isEmpty())
        answer.setHeader("Location", location.toUtf8());
    return answer;
}

void Fault::alter(HttpResponse& response) const {
    if ((kind != Kind::ChangedContent && kind != Kind::Overlong) || response.status != 200) return;
    QByteArray bytes = response.body;
    // A file answer holds only a path, an offset and a length, so that slice is read into memory
    // to be edited. If the file can't be opened or sought, the answer stays as it was. The path is
    // cleared because the edited bytes in body take its place.
    if (!response.filePath.isEmpty()) {
        QFile file(response.filePath);
        if (!file.open(QIODevice::ReadOnly) || !file.seek(response.fileOffset)) return;
        bytes = file.read(response.fileLength);
        response.filePath.clear();
        response.fileOffset = 0;
        response.fileLength = 0;
    }
    if (kind == Kind::ChangedContent) {
        // Inverting keeps the length, so sizes and ranges still fit while each byte differs: 0x41
        // becomes 0xBE.
        for (char& byte : bytes) byte = char(~byte);
        // The closing quote is cut off and put back after the suffix: "abc" becomes "abc-changed"
        // inside its quotes. An answer without a tag gets none.
        if (const QByteArray tag = response.header("ETag"); !tag.isEmpty())
            response.setHeader("ETag", tag.chopped(1) + "-changed\"");
        if (const QByteArray modified = response.header("Last-Modified"); !modified.isEmpty())
            response.setHeader("Last-Modified", httpDate(QDateTime::currentDateTimeUtc().addDays(1)));
    } else {
        // A count of 0 is kept and adds nothing; only -1 means the default. With "bytes" 500, a
        // file of 1000 bytes grows to 1500.
        bytes.append(QByteArray(bodyBytes >= 0 ? bodyBytes : 1024 * 1024, 'x'));
        // A stated length would tell the client where to stop and a range would cut the surplus
        // off, so both are turned off.
        response.lengthless = true;
        response.rangeable = false;
    }
    response.body = bytes;
}

HttpRequest Fault::rangeRequest(const HttpRequest& request) const {
    // Without a Range header the request passes as it is and gets its ordinary whole answer.
    if (kind != Kind::WrongRangeStart || request.header("range").isEmpty()) return request;
    // The caller's request stays untouched; in the copy "bytes=500-999" becomes "bytes=0-". Names
    // are compared with lower-case "range" only.
    HttpRequest fromStart = request;
    for (auto& [name, value] : fromStart.headers)
        if (name == "range") value = "bytes=0-";
    return fromStart;
}

void Fault::reshape(HttpResponse& response) const {
    const QByteArray range = response.header("Content-Range");
    // In "bytes 0-99/1000" the slash is at 10. Without a Content-Range it is -1, and the cases
    // below then do nothing or fall back on the body.
    const qsizetype slash = range.lastIndexOf('/');
    switch (kind) {
        case Kind::ChangedTotal:
            // The slash is kept, so with "bytes" 500 the header "bytes 0-99/1000" becomes "bytes
            // 0-99/500" while the body stays the same.
            if (slash >= 0) response.setHeader("Content-Range", range.left(slash + 1) + QByteArray::number(bodyBytes));
            break;
        case Kind::Unsatisfiable: {
            // Must be read before the body and the path are cleared, since the fallback measures
            // them.
            const QByteArray size = slash >= 0 ? range.mid(slash + 1) : QByteArray::number(response.bodyLength());
            response.status = 416;
            response.body.clear();
            response.filePath.clear();
            response.fileLength = 0;
            response.setHeader("Content-Range", "bytes */" + size);
            break;
        }
        case Kind::Empty:
            response.body.clear();
            response.filePath.clear();
            response.fileLength = 0;
            break;
        case Kind::DoubledRange:
            // Appended straight to the list, so that the first header stays beside the second.
            if (!range.isEmpty()) response.headers.append({"Content-Range", range});
            break;
        default: break;
    }
}

Delivery Fault::delivery(const HttpResponse& response) const {
    Delivery delivery;
    // The delay holds for each kind, so one fault can wait and then cut the body.
    delivery.delayMs = delayMs;
    // Half is rounded down: 1001 bytes give 500.
    delivery.bodyBytes = bodyBytes >= 0 ? bodyBytes : response.bodyLength() / 2;
    switch (kind) {
        case Kind::Truncate: delivery.cut = Delivery::Cut::Truncate; break;
        case Kind::Stall: delivery.cut = Delivery::Cut::Stall; break;
        case Kind::Drop: delivery.cut = Delivery::Cut::Drop; break;
        case Kind::DropAfter: delivery.cut = Delivery::Cut::Abort; break;
        case Kind::Throttle: delivery.bytesPerSec = bytesPerSec; break;
        case Kind::Delay:
        default: break;
    }
    return delivery;
}

QJsonObject Fault::toJson() const {
    QJsonObject json{{QStringLiteral("id"), id}, {QStringLiteral("path"), path}, {QStringLiteral("delayMs"), delayMs}};
    for (const auto& [name, value] : kindNames()) {
        if (value == kind)
            json.insert(QStringLiteral("kind"), name);
    }
    if (!method.isEmpty())
        json.insert(QStringLiteral("method"), QString::fromLatin1(method));
    if (!host.isEmpty())
        json.insert(QStringLiteral("host"), host);
    // This is the number of uses left, so it shrinks as take hands the fault out.
    if (remaining >= 0)
        json.insert(QStringLiteral("times"), remaining);
    if (kind == Kind::Status)
        json.insert(QStringLiteral("status"), status);
    if (body)
        json.insert(QStringLiteral("body"), *body);
    if (!location.isEmpty())
        json.insert(QStringLiteral("location"), location);
    if (bodyBytes >= 0)
        json.insert(QStringLiteral("bytes"), bodyBytes);
    if (kind == Kind::Throttle)
        json.insert(QStringLiteral("bytesPerSec"), bytesPerSec);
    return json;
}

// Each refusal returns before an id is drawn, so refused descriptions use none up, and ids start
// at 1, which leaves 0 free for failure. The error pointer is written without a test and must not
// be null.
int FaultTable::add(const QJsonObject& description, QString* error) {
    Fault fault;
    fault.path = description.value(QStringLiteral("path")).toString();
    if (!fault.path.startsWith(QLatin1Char('/'))) {
        *error = QStringLiteral("path must begin with /");
        return 0;
    }
    const QString kind = description.value(QStringLiteral("kind")).toString();
    const auto known =
        std::find_if(kindNames().begin(), kindNames().end(), [&](const auto& entry) { return entry.first == kind; });
    // The message spells the names out by hand, so a new row in kindNames needs its word here too.
    if (known == kindNames().end()) {
        *error = QStringLiteral("kind must be delay, status, truncate, stall, drop, ignoreRange, throttle, dropAfter, "
                                "wrongRangeStart, changedTotal, unsatisfiable, empty, doubledRange, changedContent or overlong");
        return 0;
    }
    fault.kind = known->second;
    fault.method = description.value(QStringLiteral("method")).toString().toUpper().toLatin1();
    fault.host = description.value(QStringLiteral("host")).toString();
    fault.remaining = description.value(QStringLiteral("times")).toInt(-1);
    fault.delayMs = description.value(QStringLiteral("delayMs")).toInt(0);
    fault.status = description.value(QStringLiteral("status")).toInt(0);
    // Tells a missing body from a null one: null counts as given and makes response send an empty
    // text.
    if (description.contains(QStringLiteral("body")))
        fault.body = description.value(QStringLiteral("body"));
    fault.contentType = description.value(QStringLiteral("contentType")).toString().toLatin1();
    fault.location = description.value(QStringLiteral("location")).toString();
    fault.retryAfterSec = description.value(QStringLiteral("retryAfterSec")).toInt(30);
    fault.bodyBytes = description.value(QStringLiteral("bytes")).toInteger(-1);
    fault.bytesPerSec = description.value(QStringLiteral("bytesPerSec")).toInteger(0);
    // A missing status was read as 0, so this refuses that as well.
    if (fault.kind == Fault::Kind::Status && (fault.status < 200 || fault.status > 599)) {
        *error = QStringLiteral("a status fault needs a status from 200 to 599");
        return 0;
    }
    if (fault.kind == Fault::Kind::Throttle && fault.bytesPerSec <= 0) {
        *error = QStringLiteral("a throttle fault needs bytesPerSec above 0");
        return 0;
    }
    if (fault.kind == Fault::Kind::Delay && fault.delayMs <= 0) {
        *error = QStringLiteral("a delay fault needs delayMs above 0");
        return 0;
    }
    fault.id = nextId_++;
    faults_.append(fault);
    return fault.id;
}

std::optional<Fault> FaultTable::take(const HttpRequest& request) {
    // The oldest match wins, so a second fault for the same path acts only once the first is used
    // up.
    for (qsizetype i = 0; i < faults_.size(); ++i) {
        if (!faults_[i].matches(request))
            continue;
        // Copied before counting, because removeAt drops the entry. With "times" 2 the entry goes
        // to 1, then to 0 and out of the list; -1 is not counted down.
        const Fault fault = faults_[i];
        if (faults_[i].remaining > 0 && --faults_[i].remaining == 0)
            faults_.removeAt(i);
        return fault;
    }
    return std::nullopt;
}

QJsonArray FaultTable::list() const {
    QJsonArray faults;
    for (const Fault& fault : faults_)
        faults.append(fault.toJson());
    return faults;
}

}  // namespace tavirelo::devserver

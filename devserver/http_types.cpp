/*
 * Implements the lookups on a parsed request, the builders of JSON, byte and error answers, and
 * the step that narrows a finished answer to a byte range. Error answers are built on the JSON
 * builder, which in turn uses the byte builder, so the content type is set in one place. The range
 * step changes an existing answer in place and needs its body or file length, and any validators,
 * to be set beforehand. A few small helpers for dates, logging and comparing secrets complete it.
 */
#include "http_types.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cstdio>

namespace tavirelo::devserver {

// Compares exactly, which works because request names are stored in lower case. The first of
// repeated headers wins, and an absent header looks the same as an empty one.
QByteArray HttpRequest::header(const QByteArray& lowerCaseName) const {
    for (const auto& [name, value] : headers) {
        if (name == lowerCaseName)
            return value;
    }
    return {};
}

QString HttpRequest::origin() const {
    // Built from the address and port the socket was reached on, not from the Host header the
    // client sent.
    return QStringLiteral("%1://%2:%3").arg(secure ? u"https" : u"http", host()).arg(localPort);
}

QJsonObject HttpRequest::jsonBody() const {
    return QJsonDocument::fromJson(body).object();
}

QString queryText(const HttpRequest& request, const char* name) {
    return request.query.queryItemValue(QLatin1String(name), QUrl::FullyDecoded);
}

int queryNumber(const HttpRequest& request, const char* name, int fallback, int lowest, int highest) {
    bool ok = false;
    const int value = request.query.queryItemValue(QLatin1String(name)).toInt(&ok);
    // Out-of-range numbers are clamped, while unreadable ones give the fallback: with fallback 20
    // and range 1 to 60, "500" gives 60 and "abc" gives 20. The fallback itself is not clamped,
    // and lowest must not exceed highest.
    return ok ? std::clamp(value, lowest, highest) : fallback;
}

void HttpResponse::setHeader(const QByteArray& name, const QByteArray& value) {
    // Replaces a value whatever the case of its name, so setting a header twice does not send it
    // twice.
    for (auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return;
        }
    }
    headers.append({name, value});
}

QByteArray HttpResponse::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

HttpResponse HttpResponse::json(const QJsonObject& object, int status) {
    HttpResponse response =
        bytes(QJsonDocument(object).toJson(QJsonDocument::Compact), "application/json; charset=utf-8");
    response.status = status;
    return response;
}

HttpResponse HttpResponse::bytes(const QByteArray& body, const QByteArray& contentType) {
    HttpResponse response;
    response.body = body;
    response.setHeader("Content-Type", contentType);
    return response;
}

HttpResponse apiError(int status, const QString& code, const QString& message, const QJsonObject& extra) {
    // The extra fields go in first, so that they can't override the code and message.
    QJsonObject error = extra;
    error.insert(QStringLiteral("code"), code);
    error.insert(QStringLiteral("message"), message);
    HttpResponse response = HttpResponse::json({{QStringLiteral("error"), error}}, status);
    // A wait given in the extra fields is repeated as the standard header, which keeps the two in
    // agreement.
    if (error.contains(QStringLiteral("retryAfterSec")))
        response.setHeader("Retry-After", QByteArray::number(error.value(QStringLiteral("retryAfterSec")).toInt()));
    return response;
}

HttpResponse proxyErrorPage(int status) {
    const QByteArray title = QByteArray::number(status) + ' ' + reasonPhrase(status);
    HttpResponse response =
        HttpResponse::bytes("<html>\r\n<head><title>" + title + "</title></head>\r\n<body>\r\n<center><h1>" + title +
                                "</h1></center>\r\n<hr><center>nginx</center>\r\n</body>\r\n</html>\r\n",
                            "text/html");
    response.status = status;
    return response;
}

QByteArray reasonPhrase(int status) {
    // The wording for 503 and 504 is nginx's own, which proxyErrorPage() shows in its title and
    // heading. An unlisted status still gets a phrase, so the status line stays complete.
    switch (status) {
        case 200: return "OK";
        case 201: return "Created";
        case 204: return "No Content";
        case 206: return "Partial Content";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 304: return "Not Modified";
        case 307: return "Temporary Redirect";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 409: return "Conflict";
        case 411: return "Length Required";
        case 413: return "Payload Too Large";
        case 416: return "Range Not Satisfiable";
        case 429: return "Too Many Requests";
        case 431: return "Request Header Fields Too Large";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 502: return "Bad Gateway";
        case 503: return "Service Temporarily Unavailable";
        case 504: return "Gateway Time-out";
        default: return "Status";
    }
}

void applyRange(const HttpRequest& request, HttpResponse& response) {
    if (!response.rangeable || response.status != 200 || (request.method != "GET" && request.method != "HEAD"))
        return;
    // Set before the Range header is looked at, so a full answer also tells the client that ranges
    // are possible.
    response.setHeader("Accept-Ranges", "bytes");
    // A range under a validator of another version of the file serves the whole new one.
    if (const QByteArray validator = request.header("if-range");
        !validator.isEmpty() && validator != response.header("ETag") && validator != response.header("Last-Modified"))
        return;
    static const QRegularExpression single(QStringLiteral(R"(^bytes=(\d*)-(\d*)$)"));
    const auto match = single.match(QString::fromLatin1(request.header("range")).trimmed());
    if (!match.hasMatch() || (match.capturedLength(1) == 0 && match.capturedLength(2) == 0))
        return;
    const qint64 size = response.bodyLength();
    // For a body of 1,000 bytes, "bytes=200-" gives 200 to 999, "bytes=-300" gives 700 to 999 and
    // "bytes=0-1999" gives 0 to 999. Both ends are inclusive.
    qint64 first = 0;
    qint64 last = size - 1;
    if (match.capturedLength(1) == 0) {  // "bytes=-n": the last n bytes
        const qint64 suffix = match.captured(2).toLongLong();
        if (suffix == 0) {
            // The last zero bytes cannot be served; placing the start at the end leads to the 416
            // below.
            first = size;
        } else {
            first = qMax<qint64>(0, size - suffix);
        }
    } else {
        first = match.captured(1).toLongLong();
        if (match.capturedLength(2) > 0) {
            const qint64 end = match.captured(2).toLongLong();
            // A reversed range such as "bytes=9-5" counts as malformed, so the answer stays a full
            // 200.
            if (end < first)
                return;
            last = qMin(end, size - 1);
        }
    }
    // An empty body ends here even for "bytes=0-", as there is no first byte to serve.
    if (first >= size) {
        response.status = 416;
        // Both body sources are emptied, so that bodyLength() is 0 and the 416 goes out without
        // content.
        response.body.clear();
        response.filePath.clear();
        response.setHeader("Content-Range", "bytes */" + QByteArray::number(size));
        return;
    }
    response.status = 206;
    response.setHeader("Content-Range", "bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) + '/' +
                                            QByteArray::number(size));
    if (response.filePath.isEmpty()) {
        response.body = response.body.mid(first, last - first + 1);
    } else {
        // Added rather than assigned, because the answer may already start inside its file. The
        // file is not read here; the connection seeks to this offset when it sends.
        response.fileOffset += first;
        response.fileLength = last - first + 1;
    }
}

QByteArray httpDate(const QDateTime& time) {
    // The conversion to UTC is needed because "GMT" in the pattern is fixed text, not derived from
    // the time given.
    return QLocale::c().toString(time.toUTC(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'")).toLatin1();
}

void logLine(const QString& line) {
    const QByteArray text = line.toUtf8() + '\n';
    // The line and its break go out in one write and are flushed at once, so a reader of the log
    // need not wait for a buffer to fill.
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
}

bool sameSecret(const QByteArray& given, const QByteArray& secret) {
    // Only a difference in length ends the comparison early.
    if (given.size() != secret.size())
        return false;
    char difference = 0;
    // Differing bits pile up in one byte: "a" against "c" leaves 2, and no later match can clear
    // it.
    for (qsizetype i = 0; i < secret.size(); ++i)
        difference |= char(given[i] ^ secret[i]);
    return difference == 0;
}

}  // namespace tavirelo::devserver

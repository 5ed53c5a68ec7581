// The request and answer records of the stand-in's HTTP server, and the answer shapes every endpoint shares.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrlQuery>
#include <QtNetwork/QHostAddress>

namespace tavirelo::devserver {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

struct HttpRequest {
    QByteArray method;
    QString rawPath;  // as sent, percent-encoded, without the query: what routes match
    QString path;     // percent-decoded
    QUrlQuery query;
    HeaderList headers;  // names in lower case, in arrival order
    QByteArray body;
    bool secure = false;
    QHostAddress localAddress;  // which host was asked: 127.0.0.1 or the mirror 127.0.0.2
    quint16 localPort = 0;
    QStringList params;  // the values of the route pattern's {placeholders}, set by the router

    QByteArray header(const QByteArray& lowerCaseName) const;
    QString host() const { return localAddress.toString(); }
    // "https://127.0.0.1:port": the origin this request reached, for addresses in answers.
    QString origin() const;
    // The JSON object of the body; an empty object when the body is not one.
    QJsonObject jsonBody() const;
};

// A query value decoded; empty when absent.
QString queryText(const HttpRequest& request, const char* name);
// A whole-number query value within lowest..highest; the fallback when absent or not a number.
int queryNumber(const HttpRequest& request, const char* name, int fallback, int lowest, int highest);

struct HttpResponse {
    int status = 200;
    HeaderList headers;
    QByteArray body;
    QString filePath;  // when set, the body is this file from fileOffset, fileLength bytes long
    qint64 fileOffset = 0;
    qint64 fileLength = 0;
    bool rangeable = false;  // byte ranges (206, 416) may be served from this body
    int delayMs = 0;         // wait before answering
    bool lengthless = false;  // sent without Content-Length: the body ends with the connection

    void setHeader(const QByteArray& name, const QByteArray& value);
    QByteArray header(const QByteArray& name) const;
    qint64 bodyLength() const { return filePath.isEmpty() ? body.size() : fileLength; }

    static HttpResponse json(const QJsonObject& object, int status = 200);
    static HttpResponse bytes(const QByteArray& body, const QByteArray& contentType);
};

// The service's error answer: {"error": {"code": ..., "message": ..., <extra>...}}.
HttpResponse apiError(int status, const QString& code, const QString& message, const QJsonObject& extra = {});
// The HTML page a reverse proxy answers with when the service behind it fails.
HttpResponse proxyErrorPage(int status);
QByteArray reasonPhrase(int status);

// Serves the one byte range a GET or HEAD asks for from a rangeable 200 answer: 206 with Content-Range,
// or 416 when the range starts past the end. A Range header that is malformed or asks for several
// ranges is ignored and the whole body is served, as it is when an If-Range names neither the answer's ETag
// nor its Last-Modified.
void applyRange(const HttpRequest& request, HttpResponse& response);

// "Tue, 15 Nov 1994 08:12:31 GMT".
QByteArray httpDate(const QDateTime& time);

// Whether a secret that was sent equals the expected one; compares every byte, so the time taken says nothing
// about the secret.
bool sameSecret(const QByteArray& given, const QByteArray& secret);

// One diagnostic line on standard error. Never give it a token, a password or the admin secret.
void logLine(const QString& line);

}  // namespace tavirelo::devserver

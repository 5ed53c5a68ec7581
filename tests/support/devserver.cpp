#include "devserver.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QTimer>
#include <QtCore/QUrlQuery>
#include <QtNetwork/QSslCertificate>

namespace tavirelo::test {

// The first match wins, whatever its letter case. An empty result means either a missing header or
// one with an empty value.
QByteArray HttpResult::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// A body that is not a JSON object, malformed text or an array included, gives an empty object, so
// chained reads fall back to 0 or an empty string.
QJsonObject HttpResult::json() const {
    return QJsonDocument::fromJson(body).object();
}

QJsonObject HttpResult::errorObject() const {
    return json().value(QStringLiteral("error")).toObject();
}

QString HttpResult::errorCode() const {
    return errorObject().value(QStringLiteral("code")).toString();
}

HttpResult sendAndWait(QNetworkAccessManager& manager, const QNetworkRequest& request, const QByteArray& verb,
                       const QByteArray& body, int timeoutMs) {
    QNetworkReply* reply = manager.sendCustomRequest(request, verb, body);
    HttpResult result;
    // Read as it arrives: a reply that is aborted (time-out, stalled body) keeps what came before.
    QObject::connect(reply, &QNetworkReply::readyRead, [&] { result.body += reply->readAll(); });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The abort makes the reply emit finished, which ends the loop below. With the reply as
    // context, the timer does nothing once the reply is deleted.
    QTimer::singleShot(timeoutMs, reply, &QNetworkReply::abort);
    // A reply that has already finished will not emit the signal again, and the loop would then
    // have nothing to end it.
    if (!reply->isFinished())
        loop.exec();
    // Without an answer the attribute is invalid and converts to 0. A body cut off midway can
    // still carry status 200, with the failure visible only in error.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.error = reply->error();
    // An aborted reply is closed and can't be read; what arrived earlier is already in the body.
    if (reply->isOpen())
        result.body += reply->readAll();
    result.headers = reply->rawHeaderPairs();
    reply->deleteLater();
    return result;
}

// Failure throws nothing: it leaves httpsPort_ at 0, which keeps isRunning() false, and puts the
// reason in error_.
DevServer::DevServer(const QStringList& arguments) {
    const QString program =
        qEnvironmentVariable("TAVIRELO_BINARY_DIR") + QStringLiteral("/devserver/tavirelo-devserver");
    process_.start(program, arguments);
    if (!process_.waitForStarted(10000)) {
        error_ = program + QStringLiteral(": ") + process_.errorString();
        return;
    }
    // The first line on standard output says where it listens.
    QByteArray first;
    const QDeadlineTimer deadline(20000);
    // The line may arrive in pieces, so they are gathered in slices of up to 200 ms until a
    // newline, the deadline or the end of the process.
    while (!first.contains('\n') && !deadline.hasExpired() && process_.state() == QProcess::Running) {
        process_.waitForReadyRead(200);
        first += process_.readAllStandardOutput();
        output_ += process_.readAllStandardError();
    }
    const qsizetype end = first.indexOf('\n');
    const QJsonObject ready = QJsonDocument::fromJson(first.left(end)).object();
    // Bytes behind the newline are already diagnostics: from {"https":5001}\nhello the port is
    // 5001 and "hello" goes to output_.
    output_ += first.mid(end + 1);
    httpsPort_ = quint16(ready.value(QStringLiteral("https")).toInt());
    realtimePort_ = quint16(ready.value(QStringLiteral("realtime")).toInt());
    httpPort_ = quint16(ready.value(QStringLiteral("http")).toInt());
    adminSecret_ = ready.value(QStringLiteral("adminSecret")).toString();
    caPath_ = ready.value(QStringLiteral("caCertificate")).toString();
    if (httpsPort_ == 0)
        error_ = QStringLiteral("the stand-in did not start: ") + QString::fromUtf8(first + output_);
}

// Asks the process to end by itself first and kills it only after five seconds.
DevServer::~DevServer() {
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QUrl DevServer::httpsBase(const char* host) const {
    return QUrl(QStringLiteral("https://%1:%2").arg(QLatin1String(host)).arg(httpsPort_));
}

QUrl DevServer::httpBase(const char* host) const {
    return QUrl(QStringLiteral("http://%1:%2").arg(QLatin1String(host)).arg(httpPort_));
}

QUrl DevServer::realtimeBase() const { return QUrl(QStringLiteral("ws://%1:%2").arg(QLatin1String(mainHost)).arg(realtimePort_)); }

QSslConfiguration DevServer::sslConfiguration() const {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates(QSslCertificate::fromPath(caPath_));
    return configuration;
}

QNetworkRequest DevServer::request(const QString& pathAndQuery, const char* host) const {
    // Joined as text, so the path needs its leading slash; without it the path would run into the
    // port number.
    QNetworkRequest request(QUrl(httpsBase(host).toString() + pathAndQuery));
    request.setSslConfiguration(sslConfiguration());
    return request;
}

// Drains both pipes into the kept text, so each call returns the whole history so far, not just
// the news.
QByteArray DevServer::output() {
    output_ += process_.readAllStandardOutput();
    output_ += process_.readAllStandardError();
    return output_;
}

HttpResult DevServer::admin(const QByteArray& verb, const QString& pathAndQuery, const QJsonObject& body) {
    QNetworkRequest request(QUrl(httpBase().toString() + pathAndQuery));
    request.setRawHeader("X-Devserver-Admin", adminSecret_.toLatin1());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // A GET goes out without a body; other verbs send JSON, an empty object by default.
    return sendAndWait(adminClient_, request, verb, verb == "GET" ? QByteArray() : QJsonDocument(body).toJson());
}

int DevServer::addFault(const QJsonObject& fault) {
    return admin("POST", QStringLiteral("/__admin/faults"), fault).json().value(QStringLiteral("id")).toInt();
}

void DevServer::clearFaults() {
    admin("DELETE", QStringLiteral("/__admin/faults"));
}

// Empty filters match everything, and a failed admin call counts as 0.
int DevServer::requestCount(const QString& path, const QByteArray& method, const QString& host) {
    int count = 0;
    const QJsonArray requests =
        admin("GET", QStringLiteral("/__admin/requests")).json().value(QStringLiteral("requests")).toArray();
    const bool prefix = path.endsWith(QLatin1Char('*'));
    for (const QJsonValue& value : requests) {
        const QJsonObject entry = value.toObject();
        const QString requested = entry.value(QStringLiteral("path")).toString();
        if ((path.isEmpty() || requested == path || (prefix && requested.startsWith(path.chopped(1)))) &&
            (method.isEmpty() || entry.value(QStringLiteral("method")).toString().toLatin1() == method) &&
            (host.isEmpty() || entry.value(QStringLiteral("host")).toString() == host)) {
            // An entry stands for several requests: two matching entries with counts 2 and 3 give
            // 5.
            count += entry.value(QStringLiteral("count")).toInt();
        }
    }
    return count;
}

QJsonObject DevServer::lastRequest(const QString& path, const QByteArray& method) {
    QUrlQuery query;
    // Encoded beforehand because QUrlQuery takes encoded text; a raw "&" in the path would
    // otherwise split the query.
    query.addQueryItem(QStringLiteral("path"), QString::fromLatin1(QUrl::toPercentEncoding(path)));
    if (!method.isEmpty())
        query.addQueryItem(QStringLiteral("method"), QString::fromLatin1(method));
    return admin("GET", QStringLiteral("/__admin/requests/last?") + query.toString(QUrl::FullyEncoded)).json();
}

QStringList DevServer::lastQueryItems(const QString& path) {
    const QUrlQuery query(lastRequest(path).value(QStringLiteral("query")).toString());
    QStringList items;
    // Repeated names stay separate: "a=1&a=2" gives "a=1" and "a=2".
    for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded)) items.append(name + u'=' + value);
    return items;
}

QJsonObject DevServer::lastRequestBody(const QString& path, const QByteArray& method) {
    // The recorded body is a string inside the answer's JSON, hence the second parse.
    return QJsonDocument::fromJson(lastRequest(path, method).value(QStringLiteral("body")).toString().toUtf8()).object();
}

void DevServer::resetRequests() {
    admin("DELETE", QStringLiteral("/__admin/requests"));
}

QJsonObject DevServer::mintTokens(const QString& userId, const QJsonObject& options) {
    QJsonObject body = options;
    // Inserted after the options are copied, so the argument replaces a "userId" among them.
    body.insert(QStringLiteral("userId"), userId);
    return admin("POST", QStringLiteral("/__admin/tokens"), body).json();
}

void DevServer::expireTokens(const QString& token, const QString& which) {
    admin("POST", QStringLiteral("/__admin/tokens/expire"),
          {{QStringLiteral("token"), token}, {QStringLiteral("which"), which}});
}

void DevServer::revokeSession(const QString& token) {
    admin("POST", QStringLiteral("/__admin/tokens/revoke"), {{QStringLiteral("token"), token}});
}

void DevServer::setConfigMode(const QString& mode, const QJsonObject& options) {
    QJsonObject body = options;
    body.insert(QStringLiteral("mode"), mode);
    admin("POST", QStringLiteral("/__admin/config"), body);
}

QJsonObject DevServer::realtimeAdmin(const QString& hook, const QJsonObject& body) {
    return admin("POST", QStringLiteral("/__admin/realtime/") + hook, body).json();
}

QJsonObject DevServer::realtimeStatus() { return admin("GET", QStringLiteral("/__admin/realtime")).json(); }

}  // namespace tavirelo::test

// Test support for integration tests: starts the local stand-in service (tavirelo-devserver) on free
// ports for one test, gives its addresses, a TLS configuration that trusts only its test CA and a
// synchronous client of its admin endpoint, and stops it when destroyed.
//
//   tavirelo::test::DevServer server;                       // QVERIFY2(server.isRunning(), ...)
//   QNetworkAccessManager net;
//   auto home = tavirelo::test::sendAndWait(net, server.request("/api/v1/home"));
//   server.addFault({{"path", "/api/v1/home"}, {"kind", "status"}, {"status", 503}});
//   auto pair = server.mintTokens(DevServer::vipUserId);     // {"accessToken", "refreshToken", ...}
#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>
#include <QtNetwork/QSslConfiguration>

namespace tavirelo::test {

// One finished exchange. status is 0 when no answer arrived (connection refused, dropped, timed out).
struct HttpResult {
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    QList<QNetworkReply::RawHeaderPair> headers;

    QByteArray header(const QByteArray& name) const;
    QJsonObject json() const;
    // The "error" object of an error body {"error": {"code": ..., "message": ...}}, and its code.
    QJsonObject errorObject() const;
    QString errorCode() const;
};

// Sends one request and waits for it to end, at most timeoutMs (then it is aborted).
HttpResult sendAndWait(QNetworkAccessManager& manager, const QNetworkRequest& request, const QByteArray& verb = "GET",
                       const QByteArray& body = {}, int timeoutMs = 20000);

class DevServer {
public:
    // The fixture users: VIP, not VIP, locked, and VIP with a reminder three days before expiry.
    static constexpr char vipUserId[] = "65f1c2a9e4b0a1d2c3f40001";
    static constexpr char freeUserId[] = "65f1c2a9e4b0a1d2c3f40002";
    static constexpr char lockedUserId[] = "65f1c2a9e4b0a1d2c3f40003";
    static constexpr char expiringVipUserId[] = "65f1c2a9e4b0a1d2c3f40004";
    // 45 history entries over three days, one title twice; favourites with and without new episodes.
    static constexpr char longHistoryUserId[] = "65f1c2a9e4b0a1d2c3f40005";
    static constexpr char mainHost[] = "127.0.0.1";
    static constexpr char mirrorHost[] = "127.0.0.2";

    // `arguments` go to the stand-in as they are (its own media folder: {"--media", dir}).
    explicit DevServer(const QStringList& arguments = {});
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    bool isRunning() const { return process_.state() == QProcess::Running && httpsPort_ != 0; }
    QString errorString() const { return error_; }

    QUrl httpsBase(const char* host = mainHost) const;  // https://127.0.0.1:port
    QUrl httpBase(const char* host = mainHost) const;   // http://127.0.0.1:port
    QUrl realtimeBase() const;                          // ws://127.0.0.1:port, the realtime service
    // A GET-ready request for a path (with query) on the HTTPS base, trusting only the test CA.
    QNetworkRequest request(const QString& pathAndQuery, const char* host = mainHost) const;
    QString caCertificatePath() const { return caPath_; }
    QSslConfiguration sslConfiguration() const;
    QString adminSecret() const { return adminSecret_; }
    // Everything the stand-in printed after its first line (its diagnostics).
    QByteArray output();

    // The admin endpoint, over plain HTTP with the admin secret.
    HttpResult admin(const QByteArray& verb, const QString& pathAndQuery, const QJsonObject& body = {});
    int addFault(const QJsonObject& fault);  // path, kind (delay|status|truncate|stall|drop|ignoreRange|throttle), ...; gives its id
    void clearFaults();
    // Requests of a path (any path when empty; "/a/*" for every path under "/a/"), optionally of one method
    // and to one host.
    int requestCount(const QString& path, const QByteArray& method = {}, const QString& host = {});
    QJsonObject lastRequest(const QString& path, const QByteArray& method = {});
    // The decoded query of the last request to path, as "name=value" items in the order sent.
    QStringList lastQueryItems(const QString& path);
    // The JSON object the last such request sent as its body (empty when it sent none).
    QJsonObject lastRequestBody(const QString& path, const QByteArray& method = {});
    void resetRequests();
    QJsonObject mintTokens(const QString& userId, const QJsonObject& options = {});
    void expireTokens(const QString& token, const QString& which = QStringLiteral("access"));
    void revokeSession(const QString& token);
    void setConfigMode(const QString& mode, const QJsonObject& options = {});
    // The realtime service's admin hooks: /__admin/realtime/<hook> with the body; gives the answer's JSON.
    QJsonObject realtimeAdmin(const QString& hook, const QJsonObject& body = {});
    // The realtime service's sockets and counts (GET /__admin/realtime).
    QJsonObject realtimeStatus();

private:
    QProcess process_;
    QNetworkAccessManager adminClient_;
    QByteArray output_;
    QString error_;
    QString caPath_;
    QString adminSecret_;
    quint16 httpsPort_ = 0;
    quint16 httpPort_ = 0;
    quint16 realtimePort_ = 0;
};

}  // namespace tavirelo::test

#pragma once

#include "core/network/api_exception.h"
#include "core/network/http_client.h"
#include "core/network/token_refresher.h"
#include "core/network/token_store.h"
#include "toolkit/async/clock.h"
#include "toolkit/async/timer_factory.h"

#include <QCoro/QCoroTask>
#include <QtCore/QJsonObject>

#include <functional>
#include <memory>
#include <variant>

namespace tavirelo::network {

// Gives the base address of the API for the next request.
using ApiBaseResolver = std::function<QString()>;

// How an ApiClient is built besides its resolver, device id, token store and user agent.
struct ApiClientOptions {
    // Shared by both HTTP clients (the pinning switch in the program); a default HTTPS transport
    // otherwise.
    std::shared_ptr<HttpTransport> transport;
    // Never refreshes, replays or clears tokens (a background poll's client).
    bool passive = false;
    const Clock* clock = &SystemClock::instance();
    TimerFactory* timers = &SystemTimerFactory::instance();
};

// Whether a request carries the stored access token: always (failing with UNAUTHORIZED, without sending,
// when none is stored), when one is stored, or never.
enum class ApiAuth { required, optional, none };

// A request body: a JSON object, or a multipart form (an avatar upload).
using ApiBody = std::variant<QJsonObject, MultipartForm>;

// The one client of the service's JSON API. Paths are given after "/api/v1" and begin with a slash; every
// call gives the decoded JSON object of the answer or fails with ApiException (errors of other kinds, which
// are programming errors, pass unchanged). Time-outs are 15 s to connect, 30 s to send and 30 s to receive.
// Redirects are followed within the service's origin only; one to another origin fails as NETWORK, so a token
// never reaches another host.
// The base address is asked of the resolver before every request. Requests want a token unless told
// otherwise; the authentication step attaches, refreshes and drops tokens (see AuthInterceptor). A second
// HTTP client, without that step, carries refreshes, the one replay after an expired token and
// postExclusive. Lives on the UI thread for the whole provider scope.
class ApiClient {
public:
    ApiClient(ApiBaseResolver resolveBase, QString deviceId, std::shared_ptr<TokenStore> tokenStore, QString userAgent,
              ApiClientOptions options = {});

    // Plain arguments rather than an options struct: GCC 12 destroys twice a braced aggregate that is built
    // inside a co_await expression, and callers write `co_await api.get(...)`.
    QCoro::Task<QJsonObject> get(QString path, HttpQuery query = {}, ApiAuth auth = ApiAuth::required,
                                 HttpHeaders headers = {});
    QCoro::Task<QJsonObject> post(QString path, ApiBody body = QJsonObject(), ApiAuth auth = ApiAuth::required,
                                  HttpHeaders headers = {});
    // A GET whose answer may also be a JSON list (the categories, which some servers send bare): the decoded
    // object or list; anything else is BAD_RESPONSE.
    QCoro::Task<QJsonValue> getObjectOrList(QString path, HttpQuery query = {}, ApiAuth auth = ApiAuth::required);
    QCoro::Task<QJsonObject> put(QString path, QJsonObject body);
    QCoro::Task<QJsonObject> patch(QString path, QJsonObject body);
    QCoro::Task<QJsonObject> del(QString path, std::optional<QJsonObject> body = std::nullopt,
                                 ApiAuth auth = ApiAuth::required);
    // A POST on the second client with the stored access token (refreshed first when it expires within
    // 30 s, replayed once after TOKEN_EXPIRED); meant to run inside refresher().exclusive(). Without stored
    // tokens it fails with UNAUTHORIZED and sends nothing.
    QCoro::Task<QJsonObject> postExclusive(QString path, QJsonObject body);

    TokenRefresher& refresher() { return *refresher_; }
    const std::shared_ptr<TokenStore>& tokenStore() const { return tokenStore_; }

    static inline const QString kPathPrefix = QStringLiteral("/api/v1");

private:
    HttpRequest request(QByteArray method, const QString& path, ApiAuth auth) const;
    // The decoded JSON of the answer (undefined when it is not JSON); failures become ApiException.
    static QCoro::Task<QJsonValue> answer(std::shared_ptr<HttpClient> client, HttpRequest request);
    // The decoded JSON object of the answer; anything else is BAD_RESPONSE.
    static QCoro::Task<QJsonObject> unwrap(std::shared_ptr<HttpClient> client, HttpRequest request);
    QCoro::Task<QJsonObject> sendExclusive(const QString& path, const QJsonObject& body, const QString& accessToken);

    std::shared_ptr<TokenStore> tokenStore_;
    const Clock& clock_;
    bool passive_;
    std::shared_ptr<HttpClient> main_;
    std::shared_ptr<HttpClient> second_;
    std::shared_ptr<TokenRefresher> refresher_;
};

}  // namespace tavirelo::network

/*
 * Carries the service's JSON calls over two HTTP clients that share one transport and one base
 * address step. Ordinary calls build a flagged request and send it on the main client, whose
 * authentication step works with the token store and the refresher, and the answer's shape is
 * checked on the way back. postExclusive handles the token itself and sends on the second client,
 * which the refresher uses too.
 */
#include "core/network/api_client.h"

#include "core/network/auth_interceptor.h"
#include "core/network/network_transport.h"
#include "core/network/outcome.h"
#include "core/network/request_flags.h"

namespace tavirelo::network {

namespace {

// Points every request with a relative path at the resolver's current base, so a configuration that
// arrives while the app runs takes effect with the next request.
class BaseUrlInterceptor : public HttpInterceptor {
public:
    explicit BaseUrlInterceptor(ApiBaseResolver resolve) : resolve_(std::move(resolve)) {}

    QCoro::Task<HttpRequestStep> onRequest(HttpRequest request) override {
        // Paths built by ApiClient::request begin with "/api/v1" and so take the resolver's base.
        // A path that begins with "http" keeps the base it came with.
        if (!request.path.startsWith(QLatin1String("http"))) request.baseUrl = resolve_();
        co_return request;
    }

private:
    ApiBaseResolver resolve_;
};

HttpClientSettings apiSettings(const QString& userAgent) {
    // Tokens and refresh tokens stay with the service: a redirect to another origin is a network failure.
    return {.timeouts = {std::chrono::seconds(15), std::chrono::seconds(30), std::chrono::seconds(30)},
            .redirectScope = RedirectScope::SameOrigin,
            .defaultHeaders = {{"User-Agent", userAgent.toUtf8()}, {"Accept", "application/json"}}};
}

}  // namespace

// options.clock and options.timers must not be null, since both are dereferenced here. The clock
// is kept by reference and must outlive the client.
ApiClient::ApiClient(ApiBaseResolver resolveBase, QString deviceId, std::shared_ptr<TokenStore> tokenStore,
                     QString userAgent, ApiClientOptions options)
    : tokenStore_(std::move(tokenStore)), clock_(*options.clock), passive_(options.passive) {
    auto transport = options.transport
                         ? options.transport
                         : std::make_shared<NetworkTransport>(QSslConfiguration::defaultConfiguration(),
                                                              NetworkTransport::CertificateCheck{}, *options.timers);
    const auto baseUrl = std::make_shared<BaseUrlInterceptor>(std::move(resolveBase));
    // The order matters: the refresher needs second_, and the authentication step of main_ needs
    // both. second_ gets no such step, because a refresh sent through it would enter the
    // authentication step again.
    second_ = std::make_shared<HttpClient>(apiSettings(userAgent), transport);
    second_->addInterceptor(baseUrl);
    refresher_ = std::make_shared<TokenRefresher>(tokenStore_, std::move(deviceId), second_, *options.timers);
    main_ = std::make_shared<HttpClient>(apiSettings(userAgent), transport);
    main_->addInterceptor(baseUrl);
    main_->addInterceptor(std::make_shared<AuthInterceptor>(tokenStore_, refresher_, second_, clock_, passive_));
}

HttpRequest ApiClient::request(QByteArray method, const QString& path, ApiAuth auth) const {
    HttpRequest request;
    request.method = std::move(method);
    request.path = kPathPrefix + path;
    // The two flags encode three cases: required gives true and false, optional gives true and
    // true, none gives false and false.
    request.extra[flags::kAuth] = auth != ApiAuth::none;
    request.extra[flags::kAuthOptional] = auth == ApiAuth::optional;
    return request;
}

// Static, with the client passed as a shared pointer by value, so the coroutine keeps the client
// alive by itself and does not touch the ApiClient after an await.
QCoro::Task<QJsonValue> ApiClient::answer(std::shared_ptr<HttpClient> client, HttpRequest request) {
    auto sent = co_await outcomeOf(client->send(std::move(request)));
    if (sent.error) throw ApiException::fromError(sent.error);
    co_return sent.value->json;
}

QCoro::Task<QJsonObject> ApiClient::unwrap(std::shared_ptr<HttpClient> client, HttpRequest request) {
    const QJsonValue json = co_await answer(std::move(client), std::move(request));
    // An answer that is not JSON arrives here as undefined, so it ends as BAD_RESPONSE even when
    // the status was a success.
    if (!json.isObject()) throw ApiException::badResponse();
    co_return json.toObject();
}

// Not a coroutine itself: it returns the task of unwrap, which owns its client and request, so the
// call needs nothing more from this object.
QCoro::Task<QJsonObject> ApiClient::get(QString path, HttpQuery query, ApiAuth auth, HttpHeaders headers) {
    HttpRequest get = request("GET", path, auth);
    get.query = std::move(query);
    get.headers = std::move(headers);
    return unwrap(main_, std::move(get));
}

QCoro::Task<QJsonValue> ApiClient::getObjectOrList(QString path, HttpQuery query, ApiAuth auth) {
    HttpRequest get = request("GET", path, auth);
    get.query = std::move(query);
    // Goes through answer directly, since unwrap would reject a list.
    const QJsonValue json = co_await answer(main_, std::move(get));
    if (!json.isObject() && !json.isArray()) throw ApiException::badResponse();
    co_return json;
}

QCoro::Task<QJsonObject> ApiClient::post(QString path, ApiBody body, ApiAuth auth, HttpHeaders headers) {
    HttpRequest post = request("POST", path, auth);
    // The variant has two alternatives, so whatever is not a form is the JSON object. A call
    // without a body argument carries an empty object.
    if (auto* form = std::get_if<MultipartForm>(&body)) {
        post.body = std::move(*form);
    } else {
        post.body = QJsonDocument(std::get<QJsonObject>(body));
    }
    post.headers = std::move(headers);
    return unwrap(main_, std::move(post));
}

QCoro::Task<QJsonObject> ApiClient::put(QString path, QJsonObject body) {
    HttpRequest put = request("PUT", path, ApiAuth::required);
    put.body = QJsonDocument(body);
    return unwrap(main_, std::move(put));
}

QCoro::Task<QJsonObject> ApiClient::patch(QString path, QJsonObject body) {
    HttpRequest patch = request("PATCH", path, ApiAuth::required);
    patch.body = QJsonDocument(body);
    return unwrap(main_, std::move(patch));
}

QCoro::Task<QJsonObject> ApiClient::del(QString path, std::optional<QJsonObject> body, ApiAuth auth) {
    HttpRequest del = request("DELETE", path, auth);
    // Without a body the request's body stays unset, unlike post, which sets an empty object.
    if (body) del.body = QJsonDocument(*body);
    return unwrap(main_, std::move(del));
}

QCoro::Task<QJsonObject> ApiClient::sendExclusive(const QString& path, const QJsonObject& body,
                                                  const QString& accessToken) {
    // The second client has no authentication step, so the token is attached by hand. The
    // reference arguments are read before this function returns; the task owns the finished
    // request.
    HttpRequest post = request("POST", path, ApiAuth::none);
    post.body = QJsonDocument(body);
    post.headers.set("Authorization", "Bearer " + accessToken.toUtf8());
    return unwrap(second_, std::move(post));
}

QCoro::Task<QJsonObject> ApiClient::postExclusive(QString path, QJsonObject body) {
    std::optional<TokenPair> pair = co_await tokenStore_->load();
    if (!pair) throw ApiException::unauthorized();

    // A passive client skips this and sends the stored token as it is, even one about to expire.
    if (!passive_ && pair->accessExpiringSoon(clock_.nowUtc())) {
        try {
            pair = co_await refresher_->refresh(true);
        } catch (const ApiException& error) {
            if (!error.isNetwork()) throw;  // offline: the old token may still be good
        }
    }

    // Remembers the token that really went out, because the steps below compare and clear by it
    // while the store may already hold another.
    QString sentToken = pair->accessToken;
    std::exception_ptr failure;
    try {
        co_return co_await sendExclusive(path, body, sentToken);
    } catch (...) {
        // C++ forbids co_await inside a catch handler, so the failure is kept here and dealt with
        // after the block.
        failure = std::current_exception();
    }
    const auto firstError = ApiException::of(failure);
    if (!passive_ && firstError && firstError->code() == QLatin1String("TOKEN_EXPIRED")) {
        // The one replay, with the pair another refresh stored meanwhile or a new one.
        try {
            // If token A was sent and the store now holds B, B is used without a refresh. If the
            // store still holds A, or nothing, a refresh is made first.
            const auto& held = tokenStore_->current();
            if (held && held->accessToken != sentToken) {
                pair = *held;
            } else {
                pair = co_await refresher_->refresh(true);
            }
            sentToken = pair->accessToken;
            co_return co_await sendExclusive(path, body, sentToken);
        } catch (...) {
            // Replaces the first failure. If the refresh threw, sentToken is still the first
            // token; if the replay failed, it is the second.
            failure = std::current_exception();
        }
    }
    // Tokens are dropped only when signOutReasonFor finds a reason in the last failure. One that
    // is not an ApiException gives no reason and leaves them stored.
    if (!passive_) {
        const auto error = ApiException::of(failure);
        const auto reason = error ? signOutReasonFor(*error) : std::nullopt;
        if (reason) co_await tokenStore_->clearIfCurrent(sentToken, std::nullopt, reason);
    }
    // The caller gets the last failure as it was thrown, after any clearing has finished.
    std::rethrow_exception(failure);
}

}  // namespace tavirelo::network

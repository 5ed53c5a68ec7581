/*
 * Sends account operations to the service through ApiClient, reads the answers into records and
 * keeps the client's token store up to date. The methods read their members before the first
 * co_await and use local copies afterwards, so a suspended call no longer touches the repository.
 * Failures travel as exceptions; where one must be looked at first, outcomeOf turns it into a
 * result with an error or a value. Sign-in and registration save the tokens before they return,
 * while logout and the removal of the current device start the request, wait for a bounded time in
 * awaitAtMost and clear the tokens last.
 */
#include "data/auth/auth_repository.h"

#include "core/network/api_client.h"
#include "core/network/latch.h"
#include "core/network/outcome.h"
#include "toolkit/async/detached.h"

#include <QtCore/QJsonArray>
#include <QtCore/QRegularExpression>

namespace tavirelo::auth {

using network::ApiAuth;
using network::ApiException;
using network::SignOutReason;

namespace {

const QString kLoginPath = QStringLiteral("/auth/login");

// False also for an exception that is not an ApiException, so such errors never count as a refusal
// of the service.
bool hasCode(const std::exception_ptr& error, const char* code) {
    const auto refusal = ApiException::of(error);
    return refusal && refusal->code() == QLatin1String(code);
}

// Rethrows `error`; an ApiException of `code` that is not an E yet goes as an E built from it.
template <typename E>
[[noreturn]] void rethrowAs(const std::exception_ptr& error, const char* code) {
    // The error must not be null, which std::rethrow_exception does not allow. The E handler
    // stands first so that an error that already is an E leaves as it came; the bare throw keeps
    // the original exception object for other codes.
    try {
        std::rethrow_exception(error);
    } catch (const E&) {
        throw;
    } catch (const ApiException& refusal) {
        if (refusal.code() == QLatin1String(code)) throw E(refusal);
        throw;
    }
}

// Takes the task and the latch by value, so the coroutine frame owns them after awaitAtMost has
// returned. The latch opens after a success and after a failure alike; otherwise a refused request
// would hold the waiter until its limit.
QCoro::Task<> settle(QCoro::Task<QJsonObject> request, network::Latch done) {
    try {
        co_await std::move(request);
    } catch (...) {
        // What the service answers does not change the local sign-out.
    }
    done.open();
}

// Lets an already started request run on and waits for it at most `limit`.
QCoro::Task<> awaitAtMost(QCoro::Task<QJsonObject> request, std::chrono::milliseconds limit, TimerFactory& timers) {
    // The waiter and the detached settle() share this latch. The caller is not told whether it
    // opened or the time ran out, and in the second case the request still runs to its end.
    network::Latch done;
    runDetached(settle(std::move(request), done));
    co_await network::waitAtMost(done, limit, timers);
}

}  // namespace

// A missing status counts as 0 and so does not pass the server error test by itself: 503 gives
// true, 404 gives false. changePassword clears the tokens on true, suggestedQuestions falls back
// to its own list.
bool outcomeUnknown(const ApiException& error) {
    return error.isNetwork() || error.code() == QLatin1String("BAD_RESPONSE") || error.statusCode().value_or(0) >= 500;
}

AuthRepository::AuthRepository(network::ApiClient& api, device::DeviceIdentity device, TimerFactory& timers)
    : api_(&api), device_(std::move(device)), timers_(&timers) {}

const QStringList& AuthRepository::fallbackQuestions() {
    static const QStringList questions{
        QStringLiteral("Tên con vật nuôi đầu tiên của bạn?"),     QStringLiteral("Tên trường tiểu học của bạn?"),
        QStringLiteral("Biệt danh hồi nhỏ của bạn?"),              QStringLiteral("Tên người bạn thân nhất hồi nhỏ?"),
        QStringLiteral("Nơi sinh của mẹ bạn?"),                    QStringLiteral("Nhân vật hoạt hình đầu tiên bạn thích?"),
        QStringLiteral("Món ăn bạn ghét nhất?")};
    return questions;
}

// The login name is trimmed but the password is sent as typed, since spaces may belong to it. The
// body is built once, with the device data read before any suspension, and serves both attempts.
QCoro::Task<AuthSession> AuthRepository::login(QString login, QString password, bool replaceDevice) {
    network::ApiClient* api = api_;
    TimerFactory* timers = timers_;
    const QJsonObject body{{QStringLiteral("email"), login.trimmed()},
                           {QStringLiteral("password"), password},
                           {QStringLiteral("device"), device_.toApiJson()},
                           {QStringLiteral("replaceDevice"), replaceDevice}};

    // Each request is a named task: GCC 12 may destroy the temporaries of a co_await expression twice.
    QCoro::Task<QJsonObject> first = api->post(kLoginPath, body, ApiAuth::none);
    auto sent = co_await network::outcomeOf(std::move(first));
    // Only this code leads to a second attempt, whose result replaces the first. A second
    // DEVICE_CONFLICT is not repeated again and reaches the caller as a plain ApiException.
    if (sent.error && hasCode(sent.error, "DEVICE_CONFLICT")) {
        co_await sleep(*timers, kConflictRetryDelay);
        QCoro::Task<QJsonObject> repeat = api->post(kLoginPath, body, ApiAuth::none);
        sent = co_await network::outcomeOf(std::move(repeat));
    }
    // rethrowAs does not return, so the lines below run only with an answer in sent.value.
    if (sent.error) rethrowAs<DeviceLimitException>(sent.error, "DEVICE_LIMIT");
    AuthSession session = AuthSession::fromJson(*sent.value);
    // Awaited before the session is returned, so a caller that holds a session can count on its
    // tokens being stored; if saving throws, the sign-in fails too.
    co_await api->tokenStore()->save(session.tokens);
    co_return session;
}

// The name, e-mail and question are trimmed, the password and the answer are not. As in login, the
// new pair is saved before the session is returned.
QCoro::Task<AuthSession> AuthRepository::registerAccount(QString name, QString email, QString password,
                                                         QString question, QString answer) {
    network::ApiClient* api = api_;
    const QJsonObject body{{QStringLiteral("name"), name.trimmed()},
                           {QStringLiteral("email"), email.trimmed()},
                           {QStringLiteral("password"), password},
                           {QStringLiteral("question"), question.trimmed()},
                           {QStringLiteral("answer"), answer},
                           {QStringLiteral("device"), device_.toApiJson()}};
    QCoro::Task<QJsonObject> request = api->post(QStringLiteral("/auth/register"), body, ApiAuth::none);
    const QJsonObject answered = co_await std::move(request);
    AuthSession session = AuthSession::fromJson(answered);
    co_await api->tokenStore()->save(session.tokens);
    co_return session;
}

QCoro::Task<MeResult> AuthRepository::me() {
    co_return MeResult::fromJson(co_await api_->get(QStringLiteral("/auth/me")));
}

QCoro::Task<> AuthRepository::logout() {
    network::ApiClient* api = api_;
    TimerFactory* timers = timers_;
    // The shared pointer keeps the store alive across the waits below.
    const std::shared_ptr<network::TokenStore> tokens = api->tokenStore();
    const std::optional<network::TokenPair> held = co_await tokens->load();
    // Without a held pair there is nothing to end: no request is sent and clear() is not called.
    if (!held) co_return;
    QCoro::Task<QJsonObject> request = api->post(QStringLiteral("/auth/logout"));
    // The request starts while the tokens are still stored, and they are cleared only after this
    // wait. Clearing first could leave the request without the tokens it has to present.
    co_await awaitAtMost(std::move(request), kSignOutTimeout, *timers);
    co_await tokens->clear(SignOutReason::manual);
}

QCoro::Task<QList<AuthDevice>> AuthRepository::devices() {
    const QJsonObject answer = co_await api_->get(QStringLiteral("/auth/devices"));
    QList<AuthDevice> rows;
    // A missing key or a value that is not a list reads as an empty array, so the result is then
    // an empty list and not an error.
    for (const QJsonValue& element : answer.value(QLatin1String("devices")).toArray()) {
        AuthDevice device = AuthDevice::fromJson(element);
        if (!device.id.isEmpty()) rows.append(std::move(device));
    }
    co_return rows;
}

QCoro::Task<> AuthRepository::removeDevice(QString id, bool current) {
    // The id is joined to the path as it stands, so it is checked before the path is built.
    // Because this is a coroutine, the exception reaches the caller when the task is awaited.
    static const QRegularExpression deviceId(QStringLiteral("^[0-9a-fA-F]{24}$"));
    if (!deviceId.match(id).hasMatch()) {
        throw ApiException(QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy thiết bị"), 404);
    }
    network::ApiClient* api = api_;
    const QString path = QStringLiteral("/auth/devices/") + id;
    // For another device the answer matters: a failure goes to the caller and the local tokens
    // stay as they are.
    if (!current) {
        co_await api->del(path);
        co_return;
    }
    TimerFactory* timers = timers_;
    const std::shared_ptr<network::TokenStore> tokens = api->tokenStore();
    QCoro::Task<QJsonObject> request = api->del(path);
    // Same order as in logout: start the request, wait for it, then clear. Here the tokens are
    // cleared without first asking whether a pair is held.
    co_await awaitAtMost(std::move(request), kSignOutTimeout, *timers);
    co_await tokens->clear(SignOutReason::manual);
}

QCoro::Task<ChangePasswordResult> AuthRepository::changePassword(QString currentPassword, QString newPassword) {
    network::ApiClient* api = api_;
    const std::shared_ptr<network::TokenStore> tokens = api->tokenStore();
    const QJsonObject body{{QStringLiteral("currentPassword"), currentPassword},
                           {QStringLiteral("newPassword"), newPassword}};
    // Captures copies of the client pointer and the body, not the repository. The request is
    // started by the refresher when it calls this function, not here.
    auto send = [api, body] { return api->postExclusive(QStringLiteral("/auth/change-password"), body); };
    QCoro::Task<QJsonObject> exclusive = api->refresher().exclusive(send);
    const auto sent = co_await network::outcomeOf(std::move(exclusive));
    if (sent.error) {
        const auto refusal = ApiException::of(sent.error);
        // A 503 clears the tokens, since the held pair may already be void; a 400 leaves them, as
        // the old password still stands. The original error is rethrown in both cases.
        if (refusal && outcomeUnknown(*refusal)) co_await tokens->clear(SignOutReason::revoked);
        std::rethrow_exception(sent.error);
    }
    const std::optional<network::TokenPair> pair = network::TokenPair::fromApi(*sent.value);
    // The service reported success but gave no readable pair, so the old one cannot be relied on
    // and the local session ends.
    if (!pair) {
        co_await tokens->clear(SignOutReason::revoked);
        throw ApiException(QStringLiteral("BAD_RESPONSE"), QStringLiteral("Phản hồi đổi mật khẩu không hợp lệ."));
    }
    // Saved before the rest of the answer is read, so a failure in fromJson cannot lose the new
    // pair.
    co_await tokens->save(*pair);
    co_return ChangePasswordResult::fromJson(*sent.value);
}

QCoro::Task<SecurityQuestionInfo> AuthRepository::securityQuestion() {
    co_return SecurityQuestionInfo::fromJson(co_await api_->get(QStringLiteral("/auth/security-question")));
}

// The question is trimmed, while the password and the answer go out as typed.
QCoro::Task<> AuthRepository::setSecurityQuestion(QString currentPassword, QString question, QString answer) {
    const QJsonObject body{{QStringLiteral("currentPassword"), currentPassword},
                           {QStringLiteral("question"), question.trimmed()},
                           {QStringLiteral("answer"), answer}};
    co_await api_->put(QStringLiteral("/auth/security-question"), body);
}

QCoro::Task<QStringList> AuthRepository::suggestedQuestions() {
    QCoro::Task<QJsonObject> request =
        api_->get(QStringLiteral("/auth/suggested-questions"), network::HttpQuery(), ApiAuth::none);
    const auto asked = co_await network::outcomeOf(std::move(request));
    if (asked.error) {
        const auto refusal = ApiException::of(asked.error);
        // A 502 goes on to the built-in questions, a 429 is rethrown, and so is an error that is
        // not an ApiException.
        if (!refusal || !outcomeUnknown(*refusal)) std::rethrow_exception(asked.error);
        co_return fallbackQuestions();
    }
    const QStringList questions = readStringList(asked.value->value(QLatin1String("questions")));
    co_return questions.isEmpty() ? fallbackQuestions() : questions;
}

QCoro::Task<ForgotQuestion> AuthRepository::forgotQuestion(QString email) {
    const QJsonObject body{{QStringLiteral("email"), email.trimmed()}};
    QCoro::Task<QJsonObject> request = api_->post(QStringLiteral("/auth/forgot/question"), body, ApiAuth::none);
    const QJsonObject answer = co_await std::move(request);
    const QJsonValue question = answer.value(QLatin1String("question"));
    // A missing or non-text question becomes an empty string, not an error.
    co_return ForgotQuestion{question.isString() ? question.toString() : QString()};
}

QCoro::Task<> AuthRepository::forgotReset(QString email, QString answer, QString newPassword) {
    network::ApiClient* api = api_;
    const std::shared_ptr<network::TokenStore> tokens = api->tokenStore();
    const QJsonObject body{{QStringLiteral("email"), email.trimmed()},
                           {QStringLiteral("answer"), answer},
                           {QStringLiteral("newPassword"), newPassword},
                           {QStringLiteral("deviceId"), device_.deviceId}};
    QCoro::Task<QJsonObject> request = api->post(QStringLiteral("/auth/forgot/reset"), body, ApiAuth::none);
    const auto sent = co_await network::outcomeOf(std::move(request));
    // Any refusal leaves here, so a failed reset does not touch the local session.
    if (sent.error) rethrowAs<AnswerLockedException>(sent.error, "ANSWER_LOCKED");
    // Loaded after the answer, so the check sees the pair held at that moment and not the one from
    // the start of the call.
    if (co_await tokens->load()) co_await tokens->clear(SignOutReason::manual);
}

}  // namespace tavirelo::auth

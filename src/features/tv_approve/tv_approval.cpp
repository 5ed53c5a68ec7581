/*
 * Serves the page on which a signed-in user approves a TV's code. TvLookupApi asks the service
 * about the code and sorts its refusals, while the two calls of TvApproval each run a coroutine,
 * catch what it throws and turn the outcome into a plain map for the page to branch on. lookup
 * answers through a callback and approve through a promise, and an unknown code gives both the
 * same map.
 */
#include "features/tv_approve/tv_approval.h"

#include "core/network/api_client.h"
#include "core/network/api_providers.h"
#include "data/account/account_providers.h"
#include "data/account/tv_code.h"
#include "data/account/tv_repository.h"

#include "toolkit/async/detached.h"

#include <QtCore/QPointer>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

namespace tavirelo::tv {

using namespace Qt::StringLiterals;

namespace {

// Anything but a string, a missing key included, reads as empty, so unexpected JSON does not fail
// here.
QString trimmedText(const QJsonValue& value) {
    return value.isString() ? value.toString().trimmed() : QString();
}

// Carries the code that the callers test for, so a malformed code that was never sent and one the
// service does not know look alike to the page.
network::ApiException codeNotFound() {
    return network::ApiException(u"CODE_NOT_FOUND"_s, u"Mã không đúng hoặc đã hết hạn"_s, 404);
}

QVariantMap notFoundAnswer(const std::exception_ptr& error) {
    return {{u"notFound"_s, true}, {u"error"_s, approveErrorMessage(error)}};
}

}  // namespace

QString ExistingTv::label() const {
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? u"TV cũ"_s : trimmed;
}

TvLookup TvLookup::fromJson(const QJsonObject& json) {
    TvLookup lookup{trimmedText(json.value(u"tv"_s).toObject().value(u"name"_s)), std::nullopt};
    // An object counts as a current TV even when it has no name, and label() then supplies the
    // words. Null or a missing key means that there is none.
    const QJsonValue current = json.value(u"currentTv"_s);
    if (current.isObject()) lookup.currentTv = ExistingTv{trimmedText(current.toObject().value(u"name"_s))};
    return lookup;
}

QCoro::Task<std::optional<TvLookup>> TvLookupApi::lookup(QString code) {
    const std::optional<QString> normal = normalizeTvCode(code);
    if (!normal) throw codeNotFound();
    network::ApiClient* const api = api_;
    const network::HttpQuery query{{u"code"_s, *normal}};
    try {
        co_return TvLookup::fromJson(co_await api->get(u"/tv/approve"_s, query));
    } catch (const network::ApiException& refusal) {
        // Other refusals, a lost connection among them, fall through to nullopt. Exceptions of
        // another type are not caught and reach the caller.
        if (refusal.code() == u"CODE_NOT_FOUND" || refusal.code() == u"APPROVER_NOT_ALLOWED") throw;
    }
    co_return std::nullopt;
}

const Provider<TvLookupApi*> tvLookupProvider(u"tvLookupProvider"_s, [](Ref& ref) {
    return std::make_unique<TvLookupApi>(*ref.watch(network::apiClientProvider));
});

std::optional<ExistingTv> existingTvOf(const network::ApiException& error) {
    if (error.code() != u"DEVICE_LIMIT") return std::nullopt;
    // Missing parts read as empty, so a DEVICE_LIMIT refusal without details still gives a TV,
    // with an empty name.
    return ExistingTv{error.error().value(u"existingDevice"_s).toObject().value(u"name"_s).toString()};
}

QString approveErrorMessage(const std::exception_ptr& error) {
    const std::optional<network::ApiException> refusal = network::ApiException::of(error);
    // Tested first, so that a network failure gets these words whatever message it carries.
    if (refusal && refusal->isNetwork()) return u"Không có kết nối mạng. Kiểm tra mạng rồi thử lại."_s;
    const QString message = refusal ? refusal->message().trimmed() : QString();
    return message.isEmpty() ? u"Không xác nhận được. Thử lại sau."_s : message;
}

QString confirmTitle(const std::optional<TvLookup>& lookup) {
    const QString name = lookup ? lookup->name.trimmed() : QString();
    return name.isEmpty() ? u"Đăng nhập trên TV này?"_s : u"Duyệt đăng nhập cho "_s + name;
}

void TvApproval::lookup(QQuickItem* view, const QString& code, const QJSValue& onFound) {
    // The lambda captures nothing, because the closure is gone once this method returns while the
    // coroutine may still be waiting. What it needs is passed by value and lives in the
    // coroutine's own frame.
    auto run = [](ProviderScope* scope, QString code, QPointer<QQuickItem> view, QJSValue onFound) -> QCoro::Task<> {
        QVariantMap found;
        std::exception_ptr failure;
        try {
            if (scope) {
                if (const std::optional<TvLookup> lookup = co_await scope->read(tvLookupProvider)->lookup(code)) {
                    found = {{u"name"_s, lookup->name},
                             {u"currentTv"_s, lookup->currentTv ? lookup->currentTv->label() : QString()}};
                }
            }
        } catch (...) {
            failure = std::current_exception();
        }
        const std::optional<network::ApiException> refusal = network::ApiException::of(failure);
        // Other failures, APPROVER_NOT_ALLOWED among them, leave the map empty, as does a view
        // without a scope.
        if (refusal && refusal->code() == u"CODE_NOT_FOUND") found = notFoundAnswer(failure);
        // The page may have gone meanwhile, and its engine with it: then the answer goes to nobody.
        QJSEngine* const engine = view ? qjsEngine(view) : nullptr;
        if (engine && onFound.isCallable()) onFound.call({engine->toScriptValue(found)});
    };
    runDetached(run(ProviderScope::ofQmlObject(view), code, view, onFound));
}

QCoro::QmlTask TvApproval::approve(QQuickItem* view, const QString& code, bool replaceDevice) {
    auto run = [](ProviderScope* scope, QString code, bool replaceDevice) -> QCoro::Task<QVariantMap> {
        std::exception_ptr failure;
        try {
            // Thrown inside the try, so that a missing scope ends as the notFound answer and not
            // as an exception.
            if (!scope) throw codeNotFound();
            const TvApproveResult result = co_await scope->read(tvRepositoryProvider)->approve(code, replaceDevice);
            co_return QVariantMap{{u"approved"_s, true}, {u"name"_s, result.name.trimmed()}};
        } catch (...) {
            failure = std::current_exception();
        }
        const std::optional<network::ApiException> refusal = network::ApiException::of(failure);
        if (refusal) {
            // The device limit is answered with a label and no error text, which lets the page
            // offer the same call with replaceDevice set.
            if (const std::optional<ExistingTv> existing = existingTvOf(*refusal))
                co_return QVariantMap{{u"existingTv"_s, existing->label()}};
            if (refusal->code() == u"CODE_NOT_FOUND") co_return notFoundAnswer(failure);
        }
        co_return QVariantMap{{u"error"_s, approveErrorMessage(failure)}};
    };
    return run(ProviderScope::ofQmlObject(view), code, replaceDevice);
}

QString TvApproval::confirmTitle(const QVariantMap& lookup) const {
    // Both the empty map and the notFound map lack a name and get the general question.
    if (!lookup.contains(u"name"_s)) return tv::confirmTitle(std::nullopt);
    return tv::confirmTitle(TvLookup{lookup.value(u"name"_s).toString(), std::nullopt});
}

}  // namespace tavirelo::tv

/*
 * Connects the update feature to QML in both directions. Outward, each provider is registered
 * under a string name with a function that turns its C++ value into a QVariant, and both update
 * statuses share one converter so views can branch on the same "kind" key. Inward, a view calls
 * UpdateActions with one of its own items, which is how the provider scope is found, and gets a
 * task that resolves to a bool.
 */
#include "features/update/update_qml.h"

#include "core/network/api_exception.h"
#include "features/update/update_controller.h"
#include "toolkit/scope/qml_provider_registry.h"

#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

namespace tavirelo::update {

using namespace Qt::StringLiterals;

QVariantMap updateStatusForViews(const UpdateStatus& status) {
    if (const auto* optional = std::get_if<UpdateOptional>(&status))
        return {{u"kind"_s, u"optional"_s}, {u"release"_s, QVariant::fromValue(optional->release)}};
    if (const auto* mandatory = std::get_if<UpdateMandatory>(&status))
        return {{u"kind"_s, u"mandatory"_s}, {u"release"_s, QVariant::fromValue(mandatory->release)}};
    if (const auto* failed = std::get_if<UpdateCheckFailed>(&status)) {
        // An error that is no ApiException leaves api empty, so the view gets noNetwork false and
        // an empty detail.
        const std::optional<network::ApiException> api = network::ApiException::of(failed->error);
        // A release refused as unsafe to fetch gives no detail.
        return {{u"kind"_s, u"failed"_s},
                {u"noNetwork"_s, api && api->isNetwork()},
                {u"detail"_s, api ? api->message() : QString()}};
    }
    // Every remaining alternative ends here, and the map has no "release" key, so views must test
    // "kind" before reading it.
    return {{u"kind"_s, u"none"_s}};
}

void registerUpdateQmlProviders() {
    registerQmlProvider(u"startupUpdateCheckProvider"_s, startupUpdateCheckProvider, updateStatusForViews);
    registerQmlProvider(u"updateStatusProvider"_s, updateStatusProvider, updateStatusForViews);
    registerQmlProvider(u"installedVersionProvider"_s, installedVersionProvider,
                        [](const InstalledVersion& installed) { return QVariant(installed.label()); });
    registerQmlProvider(u"updateDownloadProvider"_s, updateDownloadProvider,
                        [](const UpdateDownloadState& state) { return QVariant(state.toVariant()); });
    registerQmlProvider(u"updatePlatformProvider"_s, updatePlatformProvider,
                        [](ReleasePlatform platform) { return QVariant(releasePlatformName(platform)); });
}

QCoro::QmlTask UpdateActions::skip(QQuickItem* view, const QVariant& release) {
    ProviderScope* scope = ProviderScope::ofQmlObject(view);
    // The scope and release are parameters, not captures, because parameters are kept in the
    // coroutine frame while captures would die with the lambda when skip returns.
    auto run = [](ProviderScope* scope, ReleaseInfo release) -> QCoro::Task<bool> {
        // A view outside any scope resolves to false, the same answer as a failed store.
        if (!scope) co_return false;
        try {
            co_await scope->read(updateCheckerProvider)->skip(release);
            co_return true;
        } catch (...) {
            qInfo().noquote() << "update: không lưu được bản bỏ qua:" << describeError(std::current_exception());
            co_return false;
        }
    };
    return run(scope, release.value<ReleaseInfo>());
}

}  // namespace tavirelo::update

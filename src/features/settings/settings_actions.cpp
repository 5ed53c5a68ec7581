/*
 * Turns each change asked for by a settings view into a task that QML can await and that resolves
 * with a text, empty on success and a Vietnamese notice on failure. A call first finds the
 * provider scope through the view's item; without a scope it runs a task that fails at once, so
 * the view gets a notice in the usual way. The work is then a coroutine that stores through a
 * notifier or service taken from that scope. Most actions hand this coroutine to noticeOf, which
 * picks the notice; the system-notification switch builds its own because it can end in two
 * different notices. The class holds no state, so the scope is looked up afresh on each call.
 */
#include "features/settings/settings_actions.h"

#include "core/netquality/byte_text.h"
#include "core/netquality/data_meter_providers.h"
#include "core/network/api_exception.h"
#include "core/offline/download_engine.h"
#include "core/player/subtitle_style_store.h"
#include "core/realtime/system_notifications.h"
#include "core/settings/app_settings_store.h"
#include "data/story/story_providers.h"
#include "features/settings/image_cache_service.h"
#include "features/settings/notification_prefs_controller.h"

#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

#include <stdexcept>

namespace tavirelo::settings {

using namespace Qt::StringLiterals;

namespace {

// Walks the registered keys and compares names exactly. An unknown name gives null, so callers
// must test the pointer before using the key.
const SettingKey* keyNamed(const QString& name) {
    for (const SettingKey* key : settingKeys::all()) {
        if (key->name() == name) return key;
    }
    return nullptr;
}

// The setting's value for what a view sent, when the setting can hold it.
std::optional<SettingValue> valueFromView(const SettingKey& key, const QVariant& value) {
    // Keys decode from text, so the QML value becomes text first: a switch turned off gives
    // "false", a seek step of 10 gives "10".
    QString text;
    if (value.typeId() == QMetaType::Bool) text = value.toBool() ? u"true"_s : u"false"_s;
    else text = value.toString();
    const SettingValue decoded = key.decode(text);
    // The round trip is the validity test, as decode gives back a value for whatever text it gets.
    // If a key read "abc" as false, encoding that gives "false", which differs from "abc", and the
    // value is refused instead of being stored as something the view did not send.
    if (key.encode(decoded) != text) return std::nullopt;
    return decoded;
}

// Runs the change and resolves with "" or, when it fails, the notice that the failure calls for.
QCoro::QmlTask noticeOf(QCoro::Task<> change, QString (*noticeFor)(const std::exception_ptr&)) {
    // The lambda captures nothing on purpose: it is a temporary that is gone before the coroutine
    // finishes, while parameters are kept in the coroutine's own frame. Captured values would
    // dangle after the first suspension.
    return [](QCoro::Task<> change, QString (*noticeFor)(const std::exception_ptr&)) -> QCoro::Task<QString> {
        std::exception_ptr failure;
        try {
            co_await std::move(change);
        } catch (...) {
            failure = std::current_exception();
        }
        co_return failure ? noticeFor(failure) : QString();
    }(std::move(change), noticeFor);
}

// Has the signature noticeOf expects. The cause is ignored, since the viewer sees the same text
// for each failed write.
QString writeFailed(const std::exception_ptr&) { return SettingsActions::writeFailedNotice(); }

// The unreachable co_return makes this a coroutine. Without it the exception would leave at the
// call itself, before noticeOf is entered; with it the exception is held in the task and turned
// into a notice when awaited.
QCoro::Task<> failed() {
    throw std::invalid_argument("no scope or no such setting");
    co_return;
}

// Lists the enumerators in the order of allValues. The storage code, not the label, is what a view
// passes back to set().
template <typename E>
QVariantList choicesOf() {
    QVariantList list;
    for (const E value : allValues<E>()) list.append(QVariantMap{{u"value"_s, storageCode(value)}, {u"label"_s, label(value)}});
    return list;
}

}  // namespace

// Builds a complete map on each call, with an entry for each registered key.
QVariantMap settingsForViews(const AppSettings& settings) {
    QVariantMap map;
    for (const SettingKey* key : settingKeys::all()) {
        const SettingValue value = settings.get(*key);
        // Booleans and integers keep their type. As text, "false" would count as true in a QML
        // condition.
        if (const bool* flag = std::get_if<bool>(&value)) map.insert(key->name(), *flag);
        else if (const int* number = std::get_if<int>(&value)) map.insert(key->name(), *number);
        else map.insert(key->name(), key->encode(value));
    }
    return map;
}

QString SettingsActions::writeFailedNotice() { return u"Không lưu được cài đặt. Thử lại sau."_s; }

QString SettingsActions::preferenceFailedNotice() { return u"Không lưu được. Kiểm tra mạng rồi thử lại."_s; }

QCoro::QmlTask SettingsActions::set(QQuickItem* view, const QString& name, const QVariant& value) {
    ProviderScope* scope = ProviderScope::ofQmlObject(view);
    const SettingKey* key = keyNamed(name);
    // valueFromView dereferences the key, so an unknown name must stop here. An unknown name and
    // an unfit value both leave the optional empty and share the failure path below.
    const std::optional<SettingValue> setting = key ? valueFromView(*key, value) : std::nullopt;
    if (!scope || !setting) return noticeOf(failed(), writeFailed);
    return noticeOf(scope->notifier(appSettingsProvider)->set(*key, *setting), writeFailed);
}

QString SettingsActions::notificationsRefusedNotice() {
    return u"Máy chưa cho phép TAVIRELO hiện thông báo. Bật trong Cài đặt của máy › Ứng dụng › TAVIRELO › Thông báo."_s;
}

QCoro::QmlTask SettingsActions::setSystemNotifications(QQuickItem* view, bool on) {
    ProviderScope* scope = ProviderScope::ofQmlObject(view);
    if (!scope) return noticeOf(failed(), writeFailed);
    // The switch stays on when the system refuses: the viewer may allow it in the system's settings later.
    return [](ProviderScope* scope, bool on) -> QCoro::Task<QString> {
        try {
            co_await scope->notifier(appSettingsProvider)->set(settingKeys::systemNotifications, on);
        } catch (...) {
            // Leaving here keeps the system from being asked for permission on behalf of a switch
            // that was not stored.
            co_return writeFailedNotice();
        }
        // The permission is requested only when turning on; the short circuit skips it when
        // turning off. A refusal gives its own notice although the setting has been stored.
        if (on && !co_await realtime::requestSystemNotificationPermission(*scope)) co_return notificationsRefusedNotice();
        co_return QString();
    }(scope, on);
}

QCoro::QmlTask SettingsActions::setWifiOnlyDownloads(QQuickItem* view, bool wifiOnly) {
    ProviderScope* scope = ProviderScope::ofQmlObject(view);
    if (!scope) return noticeOf(failed(), writeFailed);
    auto run = [](ProviderScope* scope, bool wifiOnly) -> QCoro::Task<> {
        // Read before the write, so if the applier cannot be obtained the change fails with
        // nothing stored.
        const offline::WifiOnlyApplier apply = scope->read(offline::wifiOnlyApplierProvider);
        // The stored value comes first and decides the result: if it fails the queue is not told,
        // and if only the queue fails the stored rule stands and the view sees success.
        co_await scope->notifier(appSettingsProvider)->set(settingKeys::wifiOnlyDownloads, wifiOnly);
        try {
            co_await apply(wifiOnly);
        } catch (...) {
            // The queue takes the stored rule when it next starts.
        }
    };
    return noticeOf(run(scope, wifiOnly), writeFailed);
}

QCoro::QmlTask SettingsActions::setNotificationPref(QQuickItem* view, const QString& kind, bool value) {
    // Built once, on the first call. The names are the same as the map keys under which
    // notificationPrefsProvider is registered for QML, so both must change together.
    static const QHash<QString, NotificationKind> kinds{{u"newEpisode"_s, NotificationKind::newEpisode},
                                                        {u"schedule"_s, NotificationKind::schedule},
                                                        {u"reply"_s, NotificationKind::reply},
                                                        {u"vip"_s, NotificationKind::vip}};
    ProviderScope* scope = ProviderScope::ofQmlObject(view);
    // The kind is checked before value() is used, because QHash returns a default-constructed
    // value for a missing key and that could change a preference nobody asked for.
    if (!scope || !kinds.contains(kind)) return noticeOf(failed(), writeFailed);
    // The service's refusal asks to retry on a better network; a reminder setting that could not be stored
    // after the service took the change is a failure of this device.
    return noticeOf(scope->notifier(notificationPrefsProvider)->set(kinds.value(kind), value),
                    [](const std::exception_ptr& failure) {
                        return network::ApiException::of(failure) ? preferenceFailedNotice() : writeFailedNotice();
                    });
}

QCoro::QmlTask SettingsActions::clearImageCache(QQuickItem* view) {
    ProviderScope* scope = ProviderScope::ofQmlObject(view);
    auto cleared = [](const std::exception_ptr&) { return u"Không xóa được bộ nhớ đệm"_s; };
    if (!scope) return noticeOf(failed(), cleared);
    // The coroutine owns a shared pointer to the service through its parameter, so the service
    // outlives the clearing even if the scope lets go of it meanwhile.
    auto run = [](std::shared_ptr<const ImageCacheService> service) -> QCoro::Task<> { co_await service->clear(); };
    return noticeOf(run(scope->read(imageCacheServiceProvider)), cleared);
}

QCoro::QmlTask SettingsActions::resetMeteredUsage(QQuickItem* view) {
    ProviderScope* scope = ProviderScope::ofQmlObject(view);
    if (!scope) return noticeOf(failed(), writeFailed);
    // Holds the usage counter by shared pointer for the length of the reset, as clearImageCache
    // does with its service.
    auto run = [](std::shared_ptr<netquality::MonthlyDataUsage> usage) -> QCoro::Task<> { co_await usage->reset(); };
    return noticeOf(run(scope->read(netquality::monthlyDataUsageProvider)), writeFailed);
}

QCoro::QmlTask SettingsActions::setSubtitlesShown(QQuickItem* view, bool show) {
    ProviderScope* scope = ProviderScope::ofQmlObject(view);
    if (!scope) return noticeOf(failed(), writeFailed);
    // A change made while the stored style loads waits for it, so the viewer's look is kept.
    auto run = [](ProviderScope* scope, bool show) -> QCoro::Task<> {
        // If the stored style cannot be loaded, the exception ends the change here and nothing is
        // written over it.
        const player::SubtitleStyle current = co_await scope->future(player::subtitleStyleProvider);
        // Names only the switch; the other fields of the change stay unset, so copyWith takes them
        // from the current style.
        const player::SubtitleStyleChanges change{.show = show};
        co_await scope->notifier(player::subtitleStyleProvider)->set(current.copyWith(change));
    };
    return noticeOf(run(scope, show), writeFailed);
}

QCoro::QmlTask SettingsActions::setPreferredStoryVoice(QQuickItem* view, const QString& voiceKey) {
    ProviderScope* scope = ProviderScope::ofQmlObject(view);
    if (!scope) return noticeOf(failed(), writeFailed);
    auto run = [](ProviderScope* scope, std::optional<QString> voice) -> QCoro::Task<> {
        // The StoryPrefsX wrapper is a temporary of this full expression, so it lives until the
        // awaited write is done.
        co_await StoryPrefsX(*scope->read(storyPrefsProvider)).setPreferredVoice(voice);
    };
    // The view's empty key becomes "no voice", so an empty string is not stored as if it were a
    // key.
    return noticeOf(run(scope, voiceKey.isEmpty() ? std::nullopt : std::optional(voiceKey)), writeFailed);
}

// Compares with the keys' own names, so a renamed key needs no change here. A setting without a
// fixed list of choices, or an unknown name, gives an empty list.
QVariantList SettingsActions::choices(const QString& name) const {
    if (name == settingKeys::preferredAudio.name()) return choicesOf<PreferredAudio>();
    if (name == settingKeys::defaultQuality.name()) return choicesOf<DefaultQuality>();
    if (name == settingKeys::meteredAskAgain.name()) return choicesOf<MeteredAskAgain>();
    return {};
}

QString SettingsActions::bytesText(qint64 bytes) const { return netquality::formatBytesVi(bytes); }

}  // namespace tavirelo::settings

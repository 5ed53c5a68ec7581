#pragma once

// What the settings views change, for QML. Every change resolves with the notice to show when it failed,
// or "" when it went through; the view shows the notice only while it is still on screen.
//
//     SettingsActions.set(root, "autoplayNext", false).then(notice => { if (notice !== "") showNotice(notice) })
//     SettingsActions.choices("defaultQuality")    // [{ value: "auto", label: "Tự động" }, ...]
//
// Values travel as QML sees them in appSettingsValueProvider: booleans, the seek step as a number, the
// enumerated settings by their stored codes ("dub", "hq", "launch"; frame-rate matching "device", "true",
// "false").

#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>
#include <QCoro/QCoroQmlTask>

class QQuickItem;

namespace tavirelo::settings {

class AppSettings;

// The snapshot as QML reads it: setting name → value in the form above.
QVariantMap settingsForViews(const AppSettings& settings);

class SettingsActions : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SettingsActions)
    QML_SINGLETON

public:
    using QObject::QObject;

    // The notice of a setting that could not be stored.
    static QString writeFailedNotice();
    // The notice of a notification preference the service did not take.
    static QString preferenceFailedNotice();

    // Changes one app setting; a value the setting cannot hold fails like a refused write.
    Q_INVOKABLE QCoro::QmlTask set(QQuickItem* view, const QString& name, const QVariant& value);
    // The notice of system notifications turned on that the system does not allow.
    static QString notificationsRefusedNotice();

    // Stores the system-notification switch; turned on, it then asks the system for permission.
    Q_INVOKABLE QCoro::QmlTask setSystemNotifications(QQuickItem* view, bool on);
    // Stores the Wi-Fi rule of downloads, then hands it to the running queue (whose failure is ignored).
    Q_INVOKABLE QCoro::QmlTask setWifiOnlyDownloads(QQuickItem* view, bool wifiOnly);
    // kind: "newEpisode", "schedule", "reply" or "vip".
    Q_INVOKABLE QCoro::QmlTask setNotificationPref(QQuickItem* view, const QString& kind, bool value);
    Q_INVOKABLE QCoro::QmlTask clearImageCache(QQuickItem* view);
    // Sets this month's metered bytes back to zero.
    Q_INVOKABLE QCoro::QmlTask resetMeteredUsage(QQuickItem* view);
    // Shows or hides subtitles: the stored subtitle style (once loaded) with the new switch.
    Q_INVOKABLE QCoro::QmlTask setSubtitlesShown(QQuickItem* view, bool show);
    // "" for the default voice.
    Q_INVOKABLE QCoro::QmlTask setPreferredStoryVoice(QQuickItem* view, const QString& voiceKey);

    // The values of an enumerated setting in their order, each { value, label }.
    Q_INVOKABLE QVariantList choices(const QString& name) const;
    Q_INVOKABLE QString bytesText(qint64 bytes) const;
};

}  // namespace tavirelo::settings

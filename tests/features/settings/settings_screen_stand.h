// The settings page in the routed application, in a window, over a session against the local stand-in.
#pragma once

#include "../auth/login_screen_stand.h"
#include "core/settings/app_settings_store.h"

namespace tavirelo::test {

struct SettingsScreenStand : LoginScreenStand {
    using LoginScreenStand::LoginScreenStand;
    // The page's writes answer its script while its engine is still there.
    ~SettingsScreenStand() { settleDatabase(); }

    static inline const QString kPrefsPath = QStringLiteral("/api/v1/me/notification-prefs");

    // Opens the page once the settings have loaded, so that the database file holds its table.
    void openSettings(QSize size) {
        open(QStringLiteral("/cai-dat"), size);
        waitForTask(scope->future(settings::appSettingsProvider));
    }
    QString databaseFile() const { return session.folder.filePath(QStringLiteral("tavirelo.sqlite")); }
    std::optional<QString> stored(const settings::SettingKey& key) {
        return waitForTask(session.database.getValue(key.storageKey()));
    }
    bool switchValue(const QString& row) const { return find(row)->property("value").toBool(); }
    QString rowValue(const QString& row) const { return find(row)->property("value").toString(); }
    QString notice() const { return view->rootObject() ? noticeText(view->contentItem()) : QString(); }

private:
    static QString noticeText(QQuickItem* item) {
        if (item->objectName() == QStringLiteral("settings-notice") && item->isVisible())
            return item->property("text").toString();
        for (QQuickItem* child : item->childItems()) {
            const QString text = noticeText(child);
            if (!text.isEmpty()) return text;
        }
        return {};
    }
};

}  // namespace tavirelo::test

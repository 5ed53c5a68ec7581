#pragma once

// A system notifier that records what it is asked to show, for tests of the toast rule and of the screens
// that ask for permission.

#include "core/realtime/system_notifications.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <stdexcept>

namespace tavirelo::test {

class FakeSystemNotifier final : public realtime::SystemNotifierPlatform {
public:
    struct Shown {
        QString id;  // empty for a summary
        QString body;
        qint64 count = 0;  // of a summary
    };

    QCoro::Task<> init(TapHandler handler = {}) override {
        ++inits;
        if (handler) onTap = std::move(handler);
        co_return;
    }
    QCoro::Task<std::optional<QString>> launchPayload() override { co_return launch; }
    QCoro::Task<bool> requestPermission() override {
        ++permissionRequests;
        if (failPermission) throw std::runtime_error("permission");
        co_return granted;
    }
    QCoro::Task<> showItem(QString id, QString title, QString body) override {
        if (failShow) throw std::runtime_error("show");
        titles.append(title);
        shown.append({id, body, 0});
        co_return;
    }
    QCoro::Task<> showUnread(qint64 count) override {
        if (failShow) throw std::runtime_error("show");
        shown.append({QString(), realtime::unreadSystemNotificationBody(count), count});
        co_return;
    }

    int inits = 0;
    int permissionRequests = 0;
    bool granted = true;
    bool failPermission = false;
    bool failShow = false;
    std::optional<QString> launch;
    TapHandler onTap;
    QList<Shown> shown;
    QStringList titles;
};

}  // namespace tavirelo::test

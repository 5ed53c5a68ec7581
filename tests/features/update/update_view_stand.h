// The update views over the local stand-in: the update page in the routed application, or the update gate
// (around a counting page or the routed application), for an installed version the test chooses.
#pragma once

#include "../auth/login_screen_stand.h"
#include "core/device/host_os.h"
#include "features/update/update_check.h"
#include "features/update/update_controller.h"

#include <QtQml/QQmlComponent>

namespace tavirelo::test {

struct UpdateViewStand : LoginScreenStand {
    // The stand-in's Windows release is build 60 and every build below 52 must update.
    explicit UpdateViewStand(qint64 installedBuild, layout::DeviceKind kind = layout::DeviceKind::desktop)
        : LoginScreenStand(kind) {
        identity.appVersion = QStringLiteral("2.3.0");
        identity.buildNumber = int(installedBuild);
        extraOverrides.push_back(device::hostOsProvider.overrideWithValue(device::HostOs::windows));
    }

    // The update gate around either the routed application or a page with one button that counts its clicks.
    static inline const QByteArray kGateHarness = R"(
import QtQuick
import Tavirelo

MandatoryUpdateGate {
    property bool routed: false

    child: routed ? routedPage : countingPage

    Component {
        id: routedPage
        AppRouterView {}
    }
    Component {
        id: countingPage

        Rectangle {
            objectName: "gate-child"
            property int clicks: 0
            color: KxTheme.background

            KxPrimaryButton {
                objectName: "child-button"
                anchors.centerIn: parent
                label: "Xem phim"
                action: () => parent.clicks++
            }
        }
    }
}
)";

    void openGate(QSize size, bool routed = false) {
        open(QStringLiteral("/"), size);
        auto* component = new QQmlComponent(view->engine(), view.get());
        component->setData(kGateHarness, QUrl(QStringLiteral("qrc:/qt/qml/UpdateGateHarness.qml")));
        QObject* gate = component->createWithInitialProperties({{QStringLiteral("routed"), routed}});
        if (!gate) qWarning().noquote() << component->errorString();
        view->setContent(component->url(), component, gate);
    }
    update::UpdateDownloadController* controller() { return scope->notifier(update::updateDownloadProvider); }
    QString text(const QString& name) const {
        QQuickItem* item = find(name);
        return item ? item->property("text").toString() : QString();
    }
    QString buttonLabel(const QString& name) const {
        QQuickItem* item = find(name);
        return item ? item->property("label").toString() : QString();
    }
    bool buttonEnabled(const QString& name) const {
        QQuickItem* item = find(name);
        return item && item->property("interactive").toBool();
    }
};

}  // namespace tavirelo::test

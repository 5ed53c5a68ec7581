// The metered warning shown from a page in a window, in a scope whose settings live on a real database file
// and whose network the test fixes.
#pragma once

#include "app/app_fonts.h"
#include "app/app_router.h"
#include "core/layout/layout_providers.h"
#include "core/netquality/network_info_providers.h"
#include "core/settings/app_settings_store.h"
#include "features/netquality/metered_warning.h"
#include "task_wait.h"
#include "toolkit/scope/provider_scope.h"
#include "ui/ui_kit.h"
#include "visible_item.h"

#include <QtCore/QTemporaryDir>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

namespace tavirelo::test {

// Puts a small QML page in a window, lets a test ask for the metered warning from it, and gives
// access to what is shown and answered. The fixed network source and a database in a temporary
// folder are handed to the provider scope as overrides, and the scope is attached to the QML
// engine that creates the page. A test asks, finds and clicks items by object name, then reads the
// answers the page has gathered. Answers arrive through a promise, so a test has to let the event
// loop run before it reads them.
class FixedNetwork final : public netquality::NetworkInfoSource {
public:
    explicit FixedNetwork(netquality::NetworkInfo now) : now(now) {}
    // Returns a copy of the field as it stands at the call, so a value assigned to it later shows
    // up in the next call.
    QCoro::Task<netquality::NetworkInfo> current() override { co_return netquality::NetworkInfo(now); }
    std::unique_ptr<netquality::NetworkInfoStream> changes() override {
        // A new stream on each call. Nothing is sent into it here, so a reader learns the network
        // from current() alone.
        return std::make_unique<netquality::NetworkInfoStream>();
    }
    netquality::NetworkInfo now;
};

// The page asks with ask(params) or askTv(params); the answers gather in `answers` (null for none). Its data
// chip follows the engine put in chipEngine.
inline const QByteArray kMeteredPage = R"(
import QtQuick
import Tavirelo
Rectangle {
    id: page
    color: KxTheme.background
    property var answers: []
    property QtObject chipEngine: null
    PlaybackDataChip { objectName: "chip-slot"; x: 20; y: 20; width: 400; engine: chipEngine }
    function ask(params) {
        MeteredWarning.showMeteredWarning(page, params).then(answer => answers = answers.concat([answer]))
    }
    function askTv(params) {
        MeteredWarning.showTvMeteredWarning(page, params).then(answer => answers = answers.concat([answer]))
    }
}
)";

// The order of the fields matters. The scope is given raw pointers to the database and the
// network, so both are declared before it and destroyed after it. The page comes last and so goes
// first, while its window, scope and engine still exist; the temporary folder outlives the
// database file in it.
class MeteredWarningStand {
public:
    // The import path is added before setData because the page's import of Tavirelo is resolved
    // through it. The scope is attached before create() so that the page's bindings and calls
    // start with it in place.
    MeteredWarningStand(layout::DeviceKind kind, QSize size, netquality::NetworkInfo network)
        : network_(network),
          database_(std::make_unique<db::AppDatabase>([file = dir_.filePath(QStringLiteral("tavirelo.sqlite"))] { return file; })),
          scope({db::appDatabaseProvider.overrideWithValue(database_.get()),
                 netquality::networkInfoSourceProvider.overrideWithValue(&network_),
                 layout::deviceKindProvider.overrideWithValue(kind)}) {
        registerAppQmlProviders();
        loadAppFonts();
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        ui::installUiKit(&engine_);
        scope.attachTo(&engine_);
        window.resize(size);
        QQmlComponent component(&engine_);
        component.setData(kMeteredPage, QUrl(QStringLiteral("qrc:/test/MeteredPage.qml")));
        page.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!page) qWarning().noquote() << component.errorString();
        // This sets the visual parent only; the unique_ptr still owns the page.
        page->setParentItem(window.contentItem());
        page->setSize(size);
        window.show();
    }

    // The untyped parameter of a QML function is a QVariant to the meta-object system, so the map
    // is wrapped as one. The call returns before the user has answered.
    void ask(const QVariantMap& params, bool tv = false) {
        QMetaObject::invokeMethod(page.get(), tv ? "askTv" : "ask", Q_ARG(QVariant, params));
    }
    QVariantList answers() const { return page->property("answers").toList(); }
    QQuickItem* find(const QString& name) const { return findVisibleItem(window.contentItem(), name); }
    // Gives an empty string both for an item that is not visible and for one whose text is empty.
    QString text(const QString& name) const {
        QQuickItem* item = find(name);
        return item ? item->property("text").toString() : QString();
    }
    // The texts of the visible items of that name below the named item, in tree order.
    QStringList texts(const QString& under, const QString& name) const {
        QStringList found;
        if (QQuickItem* item = find(under)) collect(item, name, found);
        return found;
    }
    QRectF sceneRect(const QString& name) const {
        QQuickItem* item = find(name);
        return item ? item->mapRectToScene(item->boundingRect()) : QRectF();
    }
    void click(const QString& name) {
        QQuickItem* item = find(name);
        // On failure this returns from click() only, so the calling test goes on with its next
        // line.
        QVERIFY2(item, qPrintable(name));
        clickCentre(&window, item);
    }
    void setAskAgain(settings::MeteredAskAgain value) {
        waitForTask(scope.notifier(settings::appSettingsProvider)->set(settings::settingKeys::meteredAskAgain, value));
    }
    bool suppressed() { return scope.read(netquality::meteredWarnSuppressedProvider); }

private:
    // Walks depth first, a parent before its children, and goes on below a match. A hidden item
    // ends its branch.
    static void collect(QQuickItem* item, const QString& name, QStringList& found) {
        if (!item->isVisible()) return;
        if (item->objectName() == name) found << item->property("text").toString();
        for (QQuickItem* child : item->childItems()) collect(child, name, found);
    }

    QTemporaryDir dir_;
    FixedNetwork network_;
    std::unique_ptr<db::AppDatabase> database_;
    QQmlEngine engine_;

public:
    ProviderScope scope;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> page;
};

}  // namespace tavirelo::test

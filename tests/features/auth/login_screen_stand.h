// The sign-in screen in the routed application, in a window, over a session against the local stand-in:
// the session tests' stand with the layout's device kind and the app's router, opened at a location.
#pragma once

#include "../../data/session/session_stand.h"
#include "app/app_fonts.h"
#include "app/app_router.h"
#include "core/config/app_config_provider.h"
#include "fixed_config.h"
#include "core/layout/layout_providers.h"
#include "ui/ui_kit.h"
#include "visible_item.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtTest/QtTest>

namespace tavirelo::test {

// A configuration that names the stand-in's support channels.
inline config::AppConfig supportConfig() {
    config::AppConfig config;
    config.support = {QStringLiteral("https://zalo.me/g/tavirelo-hotro"), QStringLiteral("https://www.facebook.com/tavirelo.vn")};
    return config;
}

struct LoginScreenStand {
    SessionStand session;
    std::unique_ptr<ProviderScope> scope;
    std::unique_ptr<QQuickView> view;
    router::Router* appRouter = nullptr;
    // What the configuration says; change it before open().
    config::AppConfig config = supportConfig();
    // False: no configuration loads, as at a start without a network.
    bool configLoaded = true;
    device::DeviceIdentity identity = testDeviceIdentity();

    explicit LoginScreenStand(layout::DeviceKind kind = layout::DeviceKind::desktop) : kind_(kind) {}
    // Another device of the same stand-in.
    LoginScreenStand(layout::DeviceKind kind, DevServer& shared) : session(shared), kind_(kind) {}

    // More overrides for the scope; add them before open().
    std::vector<ProviderOverride> extraOverrides;

    // Starts the program's views over the stand's device state, at the location, in a window of the size.
    void open(const QString& location, QSize size) {
        std::vector<ProviderOverride> overrides{
            network::apiClientProvider.overrideWithValue(&session.s.api),
            network::tokenStoreProvider.overrideWithValue(session.s.tokens),
            auth::authRepositoryProvider.overrideWithValue(&session.s.auth),
            db::appDatabaseProvider.overrideWithValue(&session.database),
            clockProvider.overrideWithValue(&session.s.clock),
            timerFactoryProvider.overrideWithValue(&session.s.clock),
            netquality::networkInfoSourceProvider.overrideWithValue(&session.network),
            device::deviceIdentityProvider.overrideWithValue(identity),
            layout::deviceKindProvider.overrideWithValue(kind_),
            config::appConfigProvider.overrideWith([config = config, loaded = configLoaded]() -> config::AppConfigNotifier* {
                if (!loaded) return new MissingConfig;
                return new FixedConfig(config);
            })};
        overrides.insert(overrides.end(), extraOverrides.begin(), extraOverrides.end());
        scope = std::make_unique<ProviderScope>(std::move(overrides));
        waitForTask(scope->future(auth::sessionControllerProvider));
        if (configLoaded) waitForTask(scope->future(config::appConfigProvider));  // pages open with the configuration known, as after start-up
        loadAppFonts();
        registerAppQmlProviders();
        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        ui::installUiKit(view->engine());
        scope->attachTo(view->engine());
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(size);
        view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Tavirelo/AppRouterView.qml")));
        appRouter = scope->read(routerProvider);
        appRouter->go(location);
        view->show();
    }

    // Pages move between stacks, so the search follows the visual tree; hidden items do not count.
    QQuickItem* find(const QString& name) const { return find(view->contentItem(), name); }
    static QQuickItem* find(QQuickItem* item, const QString& name) { return findVisibleItem(item, name); }
    // How many shown items in the window carry the name.
    int countNamed(const QString& name) const { return countVisibleNamed(view->contentItem(), name); }
    QString fieldError(const QString& key) const {
        return find(QStringLiteral("auth-field-") + key)->property("error").toString();
    }
    QRectF rectOf(const QString& name) const {
        QQuickItem* item = find(name);
        return item ? item->mapRectToScene(item->boundingRect()) : QRectF();
    }
    // The named item's text, "" while it is not shown.
    QString text(const QString& name) const {
        QQuickItem* item = find(name);
        return item ? item->property("text").toString() : QString();
    }
    // The object name of the item with the keyboard focus, "" when none has it.
    QString focusedName() const { return view->activeFocusItem() ? view->activeFocusItem()->objectName() : QString(); }
    // Presses a key in the window, `times` times.
    void key(int key, int times = 1) {
        for (int i = 0; i < times; ++i) QTest::keyClick(view.get(), Qt::Key(key));
    }
    // A click in the middle of the named item.
    void click(const QString& name) {
        QQuickItem* item = find(name);
        QVERIFY2(item, qPrintable(name));
        clickCentre(view.get(), item);
    }
    // Types into the named field as a user would: a click into it, then the keys.
    void type(const QString& field, const QString& text) {
        typeInto(find(find(QStringLiteral("auth-field-") + field), QStringLiteral("kx-field-input")), text);
    }
    // Types into a text input as a user would: a click into it (unless told not to), then the keys.
    void typeInto(QQuickItem* input, const QString& text, bool click = true) {
        if (click) clickCentre(view.get(), input);
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(view.get(), &press);
            QCoreApplication::sendEvent(view.get(), &release);
        }
    }
    QQuickItem* form() const { return find(QStringLiteral("auth-form-view")); }

    // Lets the database finish what the page queued and delivers the answers while the page's engine is still
    // there: an answer that reaches a script after its engine went crashes a later test. A stand whose page
    // writes calls it from its destructor, before its own members go. Three rounds, as a delivered read may
    // queue a write; the queued events are sent as well, since the drain's completion can arrive while an
    // earlier answer still waits in the event queue (seen on a loaded machine).
    void settleDatabase() {
        for (int round = 0; round < 3; ++round) {
            waitForTask(session.database.drain());
            QCoreApplication::sendPostedEvents();
        }
    }

private:
    layout::DeviceKind kind_;
};

}  // namespace tavirelo::test

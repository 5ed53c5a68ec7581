// The routed application in a window: the app shell around the shell pages, its destinations, selection
// and search, and screenshots of the desktop and phone shells on the home page.

#include "app/app_fonts.h"
#include "app/app_router.h"
#include "core/config/app_config_provider.h"
#include "core/layout/layout_providers.h"
#include "data/session/session_controller.h"
#include "screenshot.h"
#include "ui/ui_kit.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::StringLiterals;

namespace {

// No configuration could be had.
class NoConfig : public config::AppConfigNotifier {
public:
    // The co_return is not reached, but it makes this function a coroutine, so the exception is
    // stored in the task and shows up when the task is awaited, not at the call.
    QCoro::Task<config::LoadedConfig> build(Ref&) override {
        throw Exception(u"Không tải được cấu hình"_s);
        co_return config::LoadedConfig{};
    }
};

// The application window on a scope with a fixed device kind and no configuration. The import
// path, the UI kit and the scope are put on the engine before setSource(), because the QML needs
// them as it loads. `scope` is declared before `view`, so the view and its engine are destroyed
// first, while the scope still exists.
struct Window {
    explicit Window(QSize size, layout::DeviceKind kind = layout::DeviceKind::desktop)
        : scope({layout::deviceKindProvider.overrideWithValue(kind),
                 config::appConfigProvider.overrideWith([] { return new NoConfig(); })}) {
        loadAppFonts();
        registerAppQmlProviders();
        view.engine()->addImportPath(u"qrc:/qt/qml"_s);
        ui::installUiKit(view.engine());
        scope.attachTo(view.engine());
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(size);
        view.setSource(QUrl(u"qrc:/qt/qml/Tavirelo/AppRouterView.qml"_s));
        view.show();
        appRouter = scope.read(routerProvider);
    }

    // Pages move between stacks and frames, so the search follows the visual tree.
    static void collect(QQuickItem* item, QList<QQuickItem*>& out) {
        // Parents come before their children, and hidden items are listed too. find() therefore
        // returns the first match in tree order whether it shows or not, and tests that care check
        // isVisible() as well.
        out << item;
        for (QQuickItem* child : item->childItems()) collect(child, out);
    }
    QList<QQuickItem*> items() const {
        QList<QQuickItem*> all;
        collect(view.contentItem(), all);
        return all;
    }
    QQuickItem* find(const QString& name) const {
        for (QQuickItem* item : items()) {
            if (item->objectName() == name) return item;
        }
        return nullptr;
    }
    QStringList sidebarIds() const {
        QStringList ids;
        for (QQuickItem* item : items()) {
            // 16 is the length of "kx-sidebar-item-", so "kx-sidebar-item-home" gives "home".
            if (item->objectName().startsWith(u"kx-sidebar-item-"_s)) ids << item->objectName().mid(16);
        }
        return ids;
    }

    ProviderScope scope;
    QQuickView view;
    router::Router* appRouter = nullptr;
};

}  // namespace

class TestAppShell : public QObject {
    Q_OBJECT
private slots:
    void desktopShellOnHome() {
        Window w({1280, 800});
        QCOMPARE(w.view.status(), QQuickView::Ready);
        QVERIFY(QTest::qWaitForWindowExposed(&w.view));
        QTRY_VERIFY(w.find(u"kx-desktop-sidebar"_s));
        QTRY_VERIFY(w.find(u"home-screen"_s) && w.find(u"home-screen"_s)->isVisible());
        // No configuration: no shop; the free catalogue shows when nothing says otherwise.
        QTRY_VERIFY(w.sidebarIds().contains(u"freeHd"_s));
        QVERIFY(!w.sidebarIds().contains(u"treasure"_s));
        QTest::qWait(300);
        QVERIFY(!test::saveScreenshot(&w.view, u"app_shell_desktop"_s).isEmpty());
    }

    // The device kind is still desktop here; the width of 400 is what brings up the phone shell.
    void phoneShellOnHome() {
        Window w({400, 800});
        QVERIFY(QTest::qWaitForWindowExposed(&w.view));
        QTRY_VERIFY(w.find(u"kx-bottom-nav"_s) && w.find(u"kx-bottom-nav"_s)->isVisible());
        QTRY_VERIFY(w.find(u"home-screen"_s));
        QTest::qWait(300);
        QVERIFY(!test::saveScreenshot(&w.view, u"app_shell_phone"_s).isEmpty());
        // Away from the four root pages the phone has no bottom bar; a title page keeps it.
        w.appRouter->go(u"/lich-chieu"_s);
        // The bar is hidden but stays in the tree, since find() must go on returning it for this
        // check.
        QTRY_VERIFY(!w.find(u"kx-bottom-nav"_s)->isVisible());
        w.appRouter->go(u"/phim/abc"_s);
        QTRY_VERIFY(w.find(u"kx-bottom-nav"_s)->isVisible());
    }

    void selectingAndSearching() {
        Window w({1280, 800});
        QVERIFY(QTest::qWaitForWindowExposed(&w.view));
        QTRY_VERIFY(w.find(u"kx-sidebar-item-home"_s));
        // Listens for HomeFeed's refreshed signal and counts it. The component is created in the
        // view's engine so that it connects to the HomeFeed of that engine.
        QQmlComponent counter(w.view.engine());
        counter.setData("import QtQml\nimport Tavirelo\nConnections { target: HomeFeed; property int count: 0;"
                        " function onRefreshed() { ++count } }", {});
        std::unique_ptr<QObject> refreshes(counter.create());
        QVERIFY2(refreshes, qPrintable(counter.errorString()));
        QSignalSpy changes(w.appRouter, &router::Router::pagesChanged);
        // Home is already open, so choosing it again must refresh the feed once and leave the
        // router's pages unchanged.
        QTest::mouseClick(&w.view, Qt::LeftButton, {},
                          w.find(u"kx-sidebar-item-home"_s)->mapToScene({20, 20}).toPoint());
        QCOMPARE(refreshes->property("count").toInt(), 1);
        QCOMPARE(changes.size(), 0);

        QTest::mouseClick(&w.view, Qt::LeftButton, {},
                          w.find(u"kx-sidebar-item-genres"_s)->mapToScene({20, 20}).toPoint());
        QCOMPARE(w.appRouter->location(), u"/the-loai"_s);

        QQuickItem* search = w.find(u"kx-sidebar-search"_s);
        QTest::keyClick(&w.view, Qt::Key_K, Qt::ControlModifier);
        QTRY_VERIFY(search->property("input").value<QQuickItem*>()->hasActiveFocus());
        // Nothing was typed, so Return opens the search page with an empty `q`.
        QTest::keyClick(&w.view, Qt::Key_Return);
        QCOMPARE(w.appRouter->location(), u"/tim-kiem?q="_s);

        // A full-window page above the shell keeps Ctrl+K for itself.
        w.appRouter->go(u"/dang-ky"_s);
        // The sidebar may be gone from the tree or just hidden under the full-window page; either
        // will do.
        QTRY_VERIFY(!w.find(u"kx-desktop-sidebar"_s) || !w.find(u"kx-desktop-sidebar"_s)->isVisible());
    }

    void tvShellOnATv() {
        Window w({1280, 720}, layout::DeviceKind::tv);
        QVERIFY(QTest::qWaitForWindowExposed(&w.view));
        QTRY_VERIFY(w.find(u"kx-tv-sidebar"_s));
        QStringList ids;
        for (QQuickItem* item : w.items()) {
            // The label's name shares the prefix of the items and would add "label" to the ids.
            // The prefix "kx-tv-item-" is 11 characters long.
            if (item->objectName().startsWith(u"kx-tv-item-"_s) && item->objectName() != u"kx-tv-item-label"_s) {
                ids << item->objectName().mid(11);
            }
        }
        // No free catalogue on a TV, no shop without a configuration.
        QCOMPARE(ids, (QStringList{u"search"_s, u"home"_s, u"genres"_s, u"schedule"_s, u"stories"_s, u"favorites"_s,
                                   u"account"_s}));
        QQuickItem* home = w.find(u"kx-tv-item-home"_s);
        QVERIFY(home->property("selected").toBool());

        // Back held down at home: the first press arms the exit, the repeats do nothing more.
        home->forceActiveFocus();
        QTRY_VERIFY(home->hasActiveFocus());
        // The exit state is kept on the item that holds the hint, so it is reached through the
        // hint's parent.
        QQuickItem* shell = w.find(u"kx-tv-exit-hint"_s)->parentItem();
        // One real press followed by two auto-repeats, with no release in between. The events are
        // built by hand because the repeat flag has to be set on them.
        for (const bool repeat : {false, true, true}) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), repeat);
            QCoreApplication::sendEvent(&w.view, &press);
        }
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&w.view, &release);
        // Checked after the release, so letting go of the key must not disarm the exit either.
        QVERIFY(shell->property("exitArmed").toBool());
        QVERIFY(w.find(u"kx-tv-exit-hint"_s)->isVisible());
    }

    void unknownLocationShowsTheErrorPage() {
        Window w({1280, 800});
        QVERIFY(QTest::qWaitForWindowExposed(&w.view));
        w.appRouter->go(u"/khong-co"_s);
        // The error page is loaded after go() returns, so the test waits for its message before
        // reading the text.
        QTRY_VERIFY(w.find(u"routerErrorMessage"_s));
        QCOMPARE(w.find(u"routerErrorMessage"_s)->property("text").toString(), u"Không tìm thấy trang này."_s);
    }
};

QTEST_MAIN(TestAppShell)
#include "tst_app_shell.moc"

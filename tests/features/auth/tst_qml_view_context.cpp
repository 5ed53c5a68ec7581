// The view context of a QML item: its route's location, navigation through the router, and a question asked
// through the kit's confirm dialog in a real window.

#include "features/auth/qml_view_context.h"
#include "task_wait.h"
#include "ui/ui_kit.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::StringLiterals;

namespace {

// The nested field lets the tests build a context on an item inside the page, while routeState
// sits on the page itself. It starts as null, so the first location read has no page state to use.
const QByteArray kPage = R"(
import QtQuick
Item {
    width: 1280
    height: 720
    property var routeState: null
    Item { objectName: "field"; width: 200; height: 40 }
}
)";

// Four paths share one screen name, since the tests compare only locations and the number of
// pages.
QList<router::Route> routes() {
    QList<router::Route> table;
    for (const QString& path : {u"/"_s, u"/dang-nhap"_s, u"/gioi-han-thiet-bi"_s, u"/da-tai"_s})
        table.append(router::Route{.path = path, .screen = u"Page"_s});
    return table;
}

// Members are destroyed in reverse order, so the page goes before the window that shows it and the
// engine that created it. Keep the declarations in this order.
struct Stand {
    Stand() {
        engine.addImportPath(u"qrc:/qt/qml"_s);
        ui::installUiKit(&engine);
        window.resize(1280, 720);
        QQmlComponent component(&engine);
        // The page is compiled from the bytes above; the URL only serves as its base address.
        component.setData(kPage, QUrl(u"qrc:/test/Page.qml"_s));
        page.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!page) qWarning().noquote() << component.errorString();
        // This sets the visual parent only. The unique_ptr still owns the page, which is why a
        // test can destroy it early with page.reset().
        page->setParentItem(window.contentItem());
        window.show();
        appRouter.go(u"/dang-nhap?from=%2Fda-tai"_s);
    }
    QQuickItem* field() const { return page->findChild<QQuickItem*>(u"field"_s); }

    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> page;
    router::Router appRouter{routes()};
};

// Clicks the open dialog's button once it shows.
bool clickDialogButton(Stand& stand, const QString& name) {
    QQuickItem* button = nullptr;
    // The button is looked up again on each pass because the dialog may not exist yet. The opacity
    // read here is the button's own and does not include a fading ancestor, hence the extra wait
    // below.
    if (!QTest::qWaitFor([&] {
            button = stand.page->findChild<QQuickItem*>(name);
            return button && button->isVisible() && button->opacity() == 1.0;
        }))
        return false;
    QTest::qWait(300);  // the opening transition
    // The click needs window coordinates: a 100 by 40 button is hit at its own (50, 20), mapped to
    // the scene.
    const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
    QTest::mouseClick(&stand.window, Qt::LeftButton, {}, centre.toPoint());
    return true;
}

}  // namespace

class TestQmlViewContext : public QObject {
    Q_OBJECT
private slots:
    void readsTheRouteAndNavigates() {
        Stand stand;
        QmlViewContext context(stand.field(), &stand.appRouter);
        QVERIFY(context.mounted());
        QCOMPARE(context.location(), std::optional(u"/dang-nhap?from=%2Fda-tai"_s));  // the router's, no page state
        stand.page->setProperty("routeState", QVariantMap{{u"location"_s, u"/dang-nhap?from=%2Fxem"_s}});
        QCOMPARE(context.location(), std::optional(u"/dang-nhap?from=%2Fxem"_s));

        context.push(u"/gioi-han-thiet-bi"_s);
        // The push stacks a second page on the sign-in page, while go below replaces the stack and
        // leaves one.
        QCOMPARE(stand.appRouter.pages().size(), 2);
        context.go(u"/da-tai"_s);
        QCOMPARE(stand.appRouter.location(), u"/da-tai"_s);
        QCOMPARE(stand.appRouter.pages().size(), 1);

        // The field is destroyed with its page, so the context loses its item and the location
        // comes from the router again.
        stand.page.reset();
        QVERIFY(!context.mounted());
        QCOMPARE(context.location(), std::optional(u"/da-tai"_s));
    }

    void asksThroughTheConfirmDialog_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("answer");
        QTest::newRow("confirm") << u"kx-confirm"_s << true;
        QTest::newRow("keep") << u"kx-cancel"_s << false;
    }
    void asksThroughTheConfirmDialog() {
        QFETCH(QString, button);
        QFETCH(bool, answer);
        Stand stand;
        QmlViewContext context(stand.field(), &stand.appRouter);
        // The task starts running when it is called, so the dialog can open and be clicked before
        // the answer is awaited.
        QCoro::Task<bool> question =
            context.confirm({u"Hủy yêu cầu xóa tài khoản?"_s, u"Tài khoản đang chờ xóa."_s, u"Hủy yêu cầu xóa"_s, u"Để nguyên"_s});
        QVERIFY(clickDialogButton(stand, button));
        QCOMPARE(test::waitForTask(std::move(question)), answer);
    }

    void aViewThatGoesKeepsTheAccount() {
        Stand stand;
        QmlViewContext context(stand.field(), &stand.appRouter);
        QCoro::Task<bool> question = context.confirm({u"Hủy?"_s, u"Chờ xóa."_s, u"Hủy yêu cầu xóa"_s, u"Để nguyên"_s});
        // The dialog must exist before the page is destroyed, so that the question is really open.
        // It then has to end with false instead of waiting forever.
        QVERIFY(QTest::qWaitFor([&] { return stand.page->findChild<QQuickItem*>(u"kx-confirm"_s) != nullptr; }));
        stand.page.reset();
        QCOMPARE(test::waitForTask(std::move(question)), false);
    }
};

QTEST_MAIN(TestQmlViewContext)
#include "tst_qml_view_context.moc"

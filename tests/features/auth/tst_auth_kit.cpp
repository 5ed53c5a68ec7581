// The sign-in pages' kit: the page frame's footer, the back rule of a first page, the question picker's
// custom entry and the TV action bar's rows.

#include "app/app_router.h"
#include "toolkit/router/router.h"
#include "snippet_view.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::StringLiterals;

namespace {

QList<router::Route> testRoutes() {
    return {router::Route{.path = u"/"_s, .screen = u"HomeScreen"_s},
            router::Route{.path = u"/dang-nhap"_s, .screen = u"LoginScreen"_s}};
}

// The snippet shown at the given size, its root filling the window, with `router` in its scope.
test::SnippetOptions routedBy(router::Router& router, QSize size) {
    return {.size = size, .overrides = {{routerProvider.overrideWithValue(&router)}}, .rootFillsWindow = true};
}

const QByteArray kPage = R"(
import QtQuick
import Tavirelo
AuthPage {
    padding: 20
    gap: 10
    Rectangle { objectName: "first"; implicitHeight: 200; color: "#223027" }
    Rectangle { objectName: "second"; implicitHeight: 100; color: "#223027" }
    footer: Rectangle { objectName: "footer"; implicitHeight: 60; color: "#e9c04f" }
}
)";

const QByteArray kPicker = R"(
import QtQuick
import Tavirelo
QuestionPicker {
    property var picked: []
    width: 300
    questions: ["Tên thú cưng đầu tiên?", "Trường tiểu học của bạn?"]
    selected: -1
    onChanged: value => picked = picked.concat([value])
}
)";

const QByteArray kActions = R"(
import QtQuick
import Tavirelo
TvActions {
    Rectangle { objectName: "a"; implicitWidth: 300; implicitHeight: 56 }
    Rectangle { objectName: "b"; implicitWidth: 300; implicitHeight: 56 }
    Rectangle { objectName: "c"; implicitWidth: 200; implicitHeight: 40 }
}
)";

}  // namespace

class TestAuthKit : public QObject {
    Q_OBJECT

private slots:
    // Tall: the footer rests on the bottom edge (less the padding). Short: it follows the content one gap
    // below and the page scrolls to it.
    void pageFooterSitsAtTheBottomOrScrolls_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("footerTop");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("tall") << 800 << 800.0 - 20 - 60 << false;
        QTest::newRow("short") << 300 << 20.0 + 200 + 10 + 100 + 10 << true;
    }
    void pageFooterSitsAtTheBottomOrScrolls() {
        QFETCH(int, height);
        QFETCH(double, footerTop);
        QFETCH(bool, scrolls);
        router::Router router(testRoutes());
        test::SnippetView view(kPage, routedBy(router, {400, height}));
        QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
        QCOMPARE(view.rectOf(u"first"_s), QRectF(20, 20, 360, 200));
        QCOMPARE(view.rectOf(u"second"_s), QRectF(20, 230, 360, 100));
        QCOMPARE(view.rectOf(u"footer"_s), QRectF(20, footerTop, 360, 60));
        auto* flickable = view.root()->property("flickable").value<QQuickItem*>();
        const double contentHeight = flickable->property("contentHeight").toDouble();
        QCOMPARE(contentHeight > height, scrolls);
        QCOMPARE(contentHeight, std::max(double(height), footerTop + 60 + 20));
    }

    // A sign-in page with nothing beneath it goes home on Escape; with a page beneath, it goes back to it.
    void backLeavesTheFirstPageForHome() {
        router::Router router(testRoutes());
        test::SnippetView view(kPage, routedBy(router, {400, 600}));
        QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
        router.go(u"/dang-nhap"_s);
        view.root()->forceActiveFocus();
        QTest::keyClick(&view.window(), Qt::Key_Escape);
        QCOMPARE(router.location(), u"/"_s);
        QCOMPARE(router.pages().size(), 1);

        router.push(u"/dang-nhap"_s, QJSValue());
        QCOMPARE(router.pages().size(), 2);
        QTest::keyClick(&view.window(), Qt::Key_Escape);
        QCOMPARE(router.location(), u"/"_s);
        QCOMPARE(router.pages().size(), 1);
    }

    void pickerShowsAndGivesTheCustomQuestion() {
        router::Router router(testRoutes());
        test::SnippetView view(kPicker, routedBy(router, {400, 300}));
        QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
        QQuickItem* picker = view.root();
        QCOMPARE(picker->property("displayText").toString(), u"Tự đặt câu hỏi…"_s);
        QCOMPARE(picker->property("count").toInt(), 3);
        picker->setProperty("selected", 1);
        QCOMPARE(picker->property("displayText").toString(), u"Trường tiểu học của bạn?"_s);
        for (const int index : {0, 2}) QMetaObject::invokeMethod(picker, "activated", Q_ARG(int, index));
        QCOMPARE(picker->property("picked").toList(), QVariantList({0, -1}));
        // The chosen question stands inside the box's padding, clear of the arrow.
        const auto* shown = picker->property("contentItem").value<QQuickItem*>();
        QCOMPARE(shown->x(), 14.0);
        QCOMPARE(shown->x() + shown->width(), picker->width() - 14 - 26);
    }

    // 20 apart within a row, 16 between rows, each view at its own width.
    void actionsWrapWithTheirGaps_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QPointF>("second");
        QTest::addColumn<QPointF>("third");
        QTest::newRow("one row") << 840 << QPointF(320, 0) << QPointF(640, 0);
        QTest::newRow("two rows") << 620 << QPointF(320, 0) << QPointF(0, 72);
        QTest::newRow("second row") << 619 << QPointF(0, 72) << QPointF(320, 72);
    }
    void actionsWrapWithTheirGaps() {
        QFETCH(int, width);
        QFETCH(QPointF, second);
        QFETCH(QPointF, third);
        router::Router router(testRoutes());
        test::SnippetView view(kActions, routedBy(router, {width, 300}));
        QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
        QCOMPARE(view.rectOf(u"a"_s), QRectF(0, 0, 300, 56));
        QCOMPARE(view.rectOf(u"b"_s), QRectF(second, QSizeF(300, 56)));
        QCOMPARE(view.rectOf(u"c"_s), QRectF(third, QSizeF(200, 40)));
        QCOMPARE(view.root()->implicitHeight(), third.y() + (third.y() > second.y() ? 40.0 : 56.0));
    }
};

QTEST_MAIN(TestAuthKit)
#include "tst_auth_kit.moc"

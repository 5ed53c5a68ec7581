// The free catalogue's shared views: what each failure shows, the episode grid's rows, and the tappable
// wrapper without an action.

#include "snippet_view.h"
#include "visible_item.h"

#include <QtQuickTest/quicktest.h>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::StringLiterals;

namespace {

// Builds small QML snippets in a real window and checks what the shared views end up showing. The
// data-driven test puts an error map into the error view, reads the visible title and detail by
// object name, and clicks the retry button where one is expected. The other tests share the second
// snippet: one measures cell positions, the other sends focus and a key press. Handlers in the
// snippets raise a counter on the root item, which is how the C++ side sees that an action ran.
const QByteArray kErrorView = R"(
import QtQuick
import Tavirelo
Rectangle {
    property int retries: 0
    property alias view: view
    color: KxTheme.background
    FreeHdErrorView { id: view; anchors.fill: parent; retryAction: () => parent.retries++ }
}
)";

// Seven cells in five columns leave two in the second row, the case the width test needs. The two
// taps differ in whether they have an action, and only the live one can raise taps.
const QByteArray kGridAndTaps = R"(
import QtQuick
import Tavirelo
Column {
    property int taps: 0
    spacing: 8
    FreeHdEpisodeGrid {
        width: 500
        columns: 5
        Repeater {
            model: 7
            FreeHdEpisodeCell {
                required property int index
                objectName: "cell-" + index
                episode: ({ key: String(index + 1), name: String(index + 1) })
                highlighted: index === 2
                action: () => {}
            }
        }
    }
    FreeHdTap {
        objectName: "inert"
        label: "Không bấm"
        contentItem: Rectangle { implicitWidth: 80; implicitHeight: 30 }
    }
    FreeHdTap {
        objectName: "live"
        label: "Bấm"
        action: () => parent.taps++
        contentItem: Rectangle { implicitWidth: 80; implicitHeight: 30 }
    }
}
)";

// A missing or hidden item gives an empty string, so comparing with a non-empty text also proves
// that the item is visible.
QString textOf(QQuickItem* root, const QString& name) {
    QQuickItem* item = test::findVisibleItem(root, name);
    return item ? item->property("text").toString() : QString();
}

}  // namespace

// Each test builds its own view, so the retries and taps counters start at 0 every time, including
// for each data row.
class TestFreeHdViews : public QObject {
    Q_OBJECT

private slots:
    void whatAFailureShows_data() {
        QTest::addColumn<QVariant>("error");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<bool>("retry");
        const auto api = [](const QString& code, const QString& message, bool network = false) {
            return QVariant(QVariantMap{{u"code"_s, code}, {u"message"_s, message}, {u"isNetwork"_s, network}});
        };
        // The message equals the title here, so a fixed sentence is expected as the detail instead
        // of the same words twice.
        QTest::newRow("not found, its own title") << api(u"NOT_FOUND"_s, u"Không tìm thấy phim"_s)
                                                  << u"Không tìm thấy phim"_s << u"Phim có thể đã bị gỡ khỏi nguồn."_s << false;
        // The title follows the code; a message that differs from it becomes the detail.
        QTest::newRow("not found, another message") << api(u"NOT_FOUND"_s, u"Phim đã bị gỡ."_s)
                                                    << u"Không tìm thấy phim"_s << u"Phim đã bị gỡ."_s << false;
        QTest::newRow("episode not found") << api(u"EPISODE_NOT_FOUND"_s, u"Không tìm thấy tập phim"_s)
                                           << u"Không tìm thấy tập phim"_s << u"Phim có thể đã bị gỡ khỏi nguồn."_s << false;
        // For this code the service's message is expected in neither text.
        QTest::newRow("switched off") << api(u"HOAT_HINH_TAT"_s, u"Tạm đóng"_s)
                                      << u"Mục Hoạt hình Full HD đang tạm ẩn"_s << u"Vui lòng quay lại sau."_s << false;
        QTest::newRow("service failure") << api(u"SERVER_ERROR"_s, u"Máy chủ đang bận, thử lại sau ít phút."_s)
                                         << u"Không tải được dữ liệu"_s << u"Máy chủ đang bận, thử lại sau ít phút."_s << true;
        // Empty code and message, with no isNetwork key at all: the general texts and a retry
        // button are expected.
        QTest::newRow("not from the service") << QVariant(QVariantMap{{u"code"_s, u""_s}, {u"message"_s, u""_s}})
                                              << u"Không tải được dữ liệu"_s << u"Có lỗi xảy ra, thử lại sau."_s << true;
    }
    void whatAFailureShows() {
        QFETCH(QVariant, error);
        QFETCH(QString, title);
        QFETCH(QString, detail);
        QFETCH(bool, retry);
        test::SnippetView view(kErrorView, {.size = {480, 480}, .overrides = std::vector<ProviderOverride>{},
                                            .rootFillsWindow = true});
        // The error is set only after loading, through the root's alias, so the polish wait below
        // must come before the texts and the button's position are read.
        view.root()->property("view").value<QObject*>()->setProperty("error", error);
        QVERIFY(QQuickTest::qWaitForPolish(&view.window()));
        QQuickItem* content = view.window().contentItem();
        QCOMPARE(textOf(content, u"kx-state-title"_s), title);
        QCOMPARE(textOf(content, u"kx-state-detail"_s), detail);
        QCOMPARE(test::findVisibleItem(content, u"kx-retry"_s) != nullptr, retry);
        // Rows without a retry button end here; the lines below use the button without a null
        // check.
        if (!retry) return;
        QQuickItem* button = test::findVisibleItem(content, u"kx-retry"_s);
        QTest::mouseClick(&view.window(), Qt::LeftButton, {}, button->mapToScene(button->boundingRect().center()).toPoint());
        QTRY_COMPARE(view.root()->property("retries").toInt(), 1);
    }

    void aShortLastRowKeepsTheCellWidth() {
        test::SnippetView view(kGridAndTaps, {.size = {520, 300}, .overrides = std::vector<ProviderOverride>{}});
        QVERIFY(QQuickTest::qWaitForPolish(&view.window()));
        // An item that is not shown gives an empty rectangle, whose width of 0 fails the first
        // width comparison.
        const auto rect = [&view](const QString& name) {
            QQuickItem* item = view.findShown(name);
            return item ? item->mapRectToScene(item->boundingRect()) : QRectF();
        };
        const QRectF first = rect(u"cell-0"_s);
        const QRectF sixth = rect(u"cell-5"_s);
        const QRectF last = rect(u"cell-6"_s);
        // Five cells have four gaps of 8 between them: (500 - 32) / 5 = 93.6. Two cells stretched
        // over the last row would be 246 wide each.
        QCOMPARE(first.width(), (500.0 - 4 * 8) / 5);
        QCOMPARE(sixth.width(), first.width());
        QCOMPARE(last.width(), first.width());
        // Index 5 starts the second row, one gap below the first cell, and index 6 stands under
        // index 1.
        QCOMPARE(sixth.top(), first.bottom() + 8);
        QCOMPARE(sixth.left(), first.left());
        QCOMPARE(last.left(), rect(u"cell-1"_s).left());
        QCOMPARE(view.findShown(u"cell-0"_s)->property("label").toString(), u"Tập 1"_s);
    }

    void aTapWithoutActionTakesNoFocus() {
        test::SnippetView view(kGridAndTaps, {.size = {520, 300}, .overrides = std::vector<ProviderOverride>{}});
        QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
        QQuickItem* inert = view.find(u"inert"_s);
        QQuickItem* live = view.find(u"live"_s);
        // The same call succeeds on the live tap further down, so the refusal here comes from the
        // missing action and not from the window.
        inert->forceActiveFocus();
        QVERIFY(!inert->hasActiveFocus());
        const QObject* cursor = inert->findChild<QObject*>(u"kx-cursor"_s);
        QVERIFY(cursor && !cursor->property("enabled").toBool());  // the default cursor
        live->forceActiveFocus();
        QVERIFY(live->hasActiveFocus());
        // The key goes to the window and reaches the focused live tap, whose action raises taps to
        // 1.
        QTest::keyClick(&view.window(), Qt::Key_Return);
        QCOMPARE(view.root()->property("taps").toInt(), 1);
    }
};

// Supplies main(), which runs the private slots; the moc include is needed because the Q_OBJECT
// class is declared in a source file.
QTEST_MAIN(TestFreeHdViews)
#include "tst_free_hd_views.moc"

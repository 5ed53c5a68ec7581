// The TV display pieces: the canvas's scale rule, the QR box's code (read back from the drawn pixels),
// the status line's icon, the input tile's spoken name and activation, what a plugged-in keyboard types
// and where the initial focus goes.

#include "qr_reader.h"
#include "snippet_view.h"
#include "ui/tv/tv_keys.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::StringLiterals;

namespace {

// The named page is the test's handle on the scaling. Its visual parent is the item that carries
// the scale, which may differ from the root that fills the window.
const QByteArray kCanvas = R"(
import QtQuick
import Tavirelo
TvScaledCanvas { Rectangle { objectName: "page"; anchors.fill: parent; color: "#0a0f0c" } }
)";

// Builds the QR box snippet around one payload. The text is pasted unescaped into a QML string
// literal, so a double quote or a backslash in it would change or break the QML. An empty payload
// gives payload: "", the case in which the placeholder is expected.
QByteArray qrBox(const QString& payload) {
    return uR"(
import QtQuick
import Tavirelo
Rectangle {
    color: "#0a0f0c"
    TvQrBox {
        objectName: "box"; x: 30; y: 30; size: 340; payload: "%1"; label: "Mã đăng nhập"
        placeholder: Component { Text { objectName: "waiting"; text: "Đang tạo mã" } }
    }
}
)"_s.arg(payload).toUtf8();
}

// Starts with both busy and an icon set, so the test can clear one and then the other on the same
// item and watch which indicator wins.
const QByteArray kStatusLine = R"(
import QtQuick
import Tavirelo
TvStatusLine { text: "Đang chờ xác nhận"; busy: true; icon: KxIcons.alert }
)";

// The action increments the tile's own runs property, which lets a test count activations by
// reading the root item.
const QByteArray kInputTile = R"(
import QtQuick
import Tavirelo
TvInputTile {
    property int runs: 0
    x: 20; y: 20; width: 400
    label: "Email"; hint: "ban@vidu.vn"; action: () => runs++
}
)";

// The second button is focused before the wrapper looks; `empty` wraps nothing that can take the focus.
const QByteArray kInitialFocus = R"(
import QtQuick
import Tavirelo
FocusScope {
    focus: true
    KxTvButton { objectName: "outside"; label: "Ngoài"; action: () => {} }
    TvInitialFocus {
        objectName: "wrapper"; y: 80; width: 400; height: 100
        Row {
            KxTvButton { objectName: "first"; label: "Một"; action: () => {} }
            KxTvButton { objectName: "second"; label: "Hai"; action: () => {}; Component.onCompleted: forceActiveFocus() }
        }
    }
    TvInitialFocus { objectName: "empty"; y: 200; width: 400; height: 60; Text { text: "Không có gì" } }
}
)";

}  // namespace

// Tests of visual pieces build their own SnippetView and look items up by name, so no QML state
// passes from one test or data row to another. The key tests call the C++ functions directly and
// need no window. Qt Test runs a slot once for each row of the matching _data slot.
class TestTvPieces : public QObject {
    Q_OBJECT

private slots:
    void canvasScalesToTheHeight_data() {
        // Qt Test checks streamed values against the column types, which is why whole heights are
        // written as 720.0 and not 720.
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QSizeF>("canvas");
        QTest::newRow("720: as it is") << 720.0 << 1.0 << QSizeF(1280, 720);
        // 720.5 / 720 is about 1.0007, close enough to 1 to leave the scale alone. The canvas then
        // takes the full 720.5 as its height instead of being fixed at 720.
        QTest::newRow("720.5: within a thousandth") << 720.5 << 1.0 << QSizeF(1280, 720.5);
        // 1080 / 720 = 1.5, so the canvas is laid out at about 853.3 by 720 and scaled up to 1280
        // by 1080.
        QTest::newRow("1080: one and a half") << 1080.0 << 1.5 << QSizeF(1280 / 1.5, 720);
        // A zero height must not turn into a zero scale, which would leave no usable width: the
        // width stays 1280.
        QTest::newRow("no height: as it is") << 0.0 << 1.0 << QSizeF(1280, 0);
    }
    void canvasScalesToTheHeight() {
        QFETCH(double, height);
        QFETCH(double, scale);
        QFETCH(QSizeF, canvas);
        test::SnippetView view(kCanvas, {.size = {1280, height}, .rootFillsWindow = true});
        QQuickItem* page = view.find(u"page"_s);
        QQuickItem* area = page->parentItem();
        QCOMPARE(area->scale(), scale);
        QCOMPARE(area->size(), canvas);
        // Anchored at the top left and filling the space it was given.
        const QRectF onScreen = area->mapRectToItem(view.root(), area->boundingRect());
        QCOMPARE(onScreen.topLeft(), QPointF(0, 0));
        // Multiplying the size back by the scale can leave a rounding error, for example 1280 /
        // 1.5 * 1.5, hence the small tolerance.
        QVERIFY(qAbs(onScreen.width() - 1280) < 1e-6);
        QVERIFY(qAbs(onScreen.height() - height) < 1e-6);
    }

    // The code takes the box less 7 % on each side, and the pixels it draws read back as the payload.
    void qrBoxDrawsACodeThatReadsBack_data() {
        QTest::addColumn<QString>("payload");
        QTest::newRow("sign-in address") << u"https://127.0.0.1:8443/api/v1/tv?code=K7P2QX"_s;
        // Letters outside ASCII take several bytes each, so this row also checks that the text
        // encoding survives both drawing and reading.
        QTest::newRow("Vietnamese text") << u"Ủng hộ quỹ TAVIRELO – cảm ơn bạn"_s;
    }
    void qrBoxDrawsACodeThatReadsBack() {
        QFETCH(QString, payload);
        test::SnippetView view(qrBox(payload), {.size = {400, 400}, .rootFillsWindow = true});
        // The test reads pixels later, so the window has to be exposed before it is grabbed.
        QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
        QQuickItem* code = view.find(u"tv-qr"_s);
        QVERIFY(code->isVisible());
        // 7 % of the 340 box is 23.8, and 340 - 2 * 23.8 = 292.4. The same 23.8 is the expected
        // offset of the code inside the box.
        QCOMPARE(code->width(), 292.4);
        QCOMPARE(code->height(), 292.4);
        QVERIFY(code->property("encoded").toBool());
        QQuickItem* box = view.find(u"box"_s);
        const QRectF area = code->mapRectToItem(box, code->boundingRect());
        QCOMPARE(area.topLeft(), QPointF(23.8, 23.8));
        // With a payload the placeholder component is not merely hidden: no item is created from
        // it.
        QCOMPARE(view.find(u"waiting"_s), nullptr);
        const QImage shot = view.window().grabWindow();
        QVERIFY(!shot.isNull());
        // The box alone, as a camera would frame it: its own margin is the quiet zone.
        const QImage framed = shot.copy(box->mapRectToScene(box->boundingRect()).toAlignedRect());
        // An unreadable picture gives an empty optional, which differs from any payload, so a
        // failed read cannot pass as a match.
        QCOMPARE(test::readQrCode(framed), std::optional<QString>(payload));
    }

    void qrBoxWithoutPayloadShowsThePlaceholder() {
        test::SnippetView view(qrBox(QString()), {.size = {400, 400}, .rootFillsWindow = true});
        QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
        // The code item still exists without a payload and is only hidden, unlike the placeholder,
        // which is created on demand.
        QVERIFY(!view.find(u"tv-qr"_s)->isVisible());
        QQuickItem* waiting = view.find(u"waiting"_s);
        QVERIFY(waiting);
        QVERIFY(waiting->isVisible());
        // Reads the whole window, so a code drawn anywhere in it would fail the test.
        QCOMPARE(test::readQrCode(view.window().grabWindow()), std::nullopt);
    }

    void statusLineShowsItsIconEvenWhenBusy() {
        test::SnippetView view(kStatusLine, {.size = {400, 40}, .rootFillsWindow = true});
        QVERIFY(view.find(u"tv-status-icon"_s)->isVisible());
        QVERIFY(!view.find(u"tv-status-spinner"_s)->isVisible());
        // Without an icon the busy state decides, and the spinner takes the icon's place.
        view.root()->setProperty("icon", QString());
        QVERIFY(!view.find(u"tv-status-icon"_s)->isVisible());
        QVERIFY(view.find(u"tv-status-spinner"_s)->isVisible());
        // With neither busy nor an icon given, the icon item is shown again, so the line is not
        // left without an indicator.
        view.root()->setProperty("busy", false);
        QVERIFY(view.find(u"tv-status-icon"_s)->isVisible());
    }

    void inputTileIsReadByItsValue_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("empty") << QString() << u"Email, chưa nhập"_s;
        // A value of bullets stands for hidden text: it is announced only as entered, while the
        // tile still displays the bullets.
        QTest::newRow("hidden") << u"•••"_s << u"Email, đã nhập"_s;
        QTest::newRow("typed") << u"an@vidu.vn"_s << u"Email, an@vidu.vn"_s;
    }
    void inputTileIsReadByItsValue() {
        QFETCH(QString, value);
        QFETCH(QString, spoken);
        test::SnippetView view(kInputTile, {.size = {440, 200}, .rootFillsWindow = true});
        view.root()->setProperty("value", value);
        QCOMPARE(view.root()->property("semanticLabel").toString(), spoken);
        QCOMPARE(view.root()->implicitHeight(), 84.0);
        // An empty value falls back to the hint on screen, yet the spoken label says that nothing
        // was entered and leaves the hint out.
        QCOMPARE(view.find(u"tv-input-tile-value"_s)->property("text").toString(), value.isEmpty() ? u"ban@vidu.vn"_s : value);
    }

    void inputTileRunsOnlyWhenEnabled() {
        test::SnippetView view(kInputTile, {.size = {440, 200}, .rootFillsWindow = true});
        QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
        view.root()->forceActiveFocus();
        QTRY_VERIFY(view.root()->hasActiveFocus());
        // Taking the focus must not enlarge the tile.
        QCOMPARE(view.root()->scale(), 1.0);
        QTest::keyClick(&view.window(), Qt::Key_Return);
        QCOMPARE(view.root()->property("runs").toInt(), 1);
        view.root()->setEnabled(false);
        QTest::keyClick(&view.window(), Qt::Key_Return);
        // The point (100, 60) falls on the tile, so an enabled tile would be hit here. The count
        // staying at 1 covers both the key and the mouse.
        QTest::mouseClick(&view.window(), Qt::LeftButton, {}, {100, 60});
        QCOMPARE(view.root()->property("runs").toInt(), 1);
    }

    void hardwareKeysTypeOnlyNameCharacters_data() {
        // Event types and modifiers travel through the table as plain integers and are cast back
        // to their Qt types at the call.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("typed");  // empty: nothing
        QTest::addColumn<bool>("secret");
        // Shift does not block typing, and the character is passed on in its own case. The keypad
        // modifier is let through in the same way.
        QTest::newRow("capital kept") << int(QEvent::KeyPress) << u"K"_s << int(Qt::ShiftModifier) << u"K"_s << false;
        QTest::newRow("digit") << int(QEvent::KeyPress) << u"7"_s << 0 << u"7"_s << false;
        QTest::newRow("at sign") << int(QEvent::KeyPress) << u"@"_s << int(Qt::ShiftModifier) << u"@"_s << false;
        QTest::newRow("keypad dot") << int(QEvent::KeyPress) << u"."_s << int(Qt::KeypadModifier) << u"."_s << false;
        QTest::newRow("exclamation") << int(QEvent::KeyPress) << u"!"_s << int(Qt::ShiftModifier) << QString() << false;
        QTest::newRow("accented") << int(QEvent::KeyPress) << u"ă"_s << 0 << QString() << false;
        QTest::newRow("blank") << int(QEvent::KeyPress) << u" "_s << 0 << QString() << false;
        // The text is a plain "a", which would be accepted on its own, so it is the modifier that
        // causes the refusal here and in the next two rows.
        QTest::newRow("ctrl+a") << int(QEvent::KeyPress) << u"a"_s << int(Qt::ControlModifier) << QString() << false;
        QTest::newRow("alt+a") << int(QEvent::KeyPress) << u"a"_s << int(Qt::AltModifier) << QString() << false;
        QTest::newRow("meta+a") << int(QEvent::KeyPress) << u"a"_s << int(Qt::MetaModifier) << QString() << false;
        QTest::newRow("release") << int(QEvent::KeyRelease) << u"a"_s << 0 << QString() << false;
        // A secret takes "!" to "~": the space, accents and shortcuts stay out.
        QTest::newRow("secret exclamation") << int(QEvent::KeyPress) << u"!"_s << int(Qt::ShiftModifier) << u"!"_s << true;
        QTest::newRow("secret tilde") << int(QEvent::KeyPress) << u"~"_s << int(Qt::ShiftModifier) << u"~"_s << true;
        QTest::newRow("secret backslash") << int(QEvent::KeyPress) << u"\\"_s << 0 << u"\\"_s << true;
        QTest::newRow("secret blank") << int(QEvent::KeyPress) << u" "_s << 0 << QString() << true;
        // 0x7f comes directly after "~" (0x7e), just as the space (0x20) comes directly before "!"
        // (0x21). These two rows pin both ends of the accepted range.
        QTest::newRow("secret delete") << int(QEvent::KeyPress) << QString(QChar(0x7f)) << 0 << QString() << true;
        QTest::newRow("secret accented") << int(QEvent::KeyPress) << u"ă"_s << 0 << QString() << true;
        QTest::newRow("secret ctrl+a") << int(QEvent::KeyPress) << u"a"_s << int(Qt::ControlModifier) << QString() << true;
    }
    void hardwareKeysTypeOnlyNameCharacters() {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(QString, typed);
        QFETCH(bool, secret);
        const std::optional<QChar> got = ui::tvHardwareChar(QEvent::Type(type), text, Qt::KeyboardModifiers(modifiers), secret);
        // No character becomes an empty string, which matches the rows that expect nothing. An
        // accepted character gives a string of length one, so the two outcomes cannot be confused.
        QCOMPARE(got ? QString(*got) : QString(), typed);
    }

    // Qt reports a held key as further KeyPress events, so checking the event type and the key
    // covers repeats too.
    void backspaceCountsPressesAndRepeatsOnly() {
        QVERIFY(ui::tvHardwareBackspace(QEvent::KeyPress, Qt::Key_Backspace));
        QVERIFY(!ui::tvHardwareBackspace(QEvent::KeyRelease, Qt::Key_Backspace));
        QVERIFY(!ui::tvHardwareBackspace(QEvent::KeyPress, Qt::Key_Delete));
    }

    // The wrapper leaves a focus already inside it alone, and does nothing without a focusable item.
    void initialFocusKeepsAFocusedChild() {
        test::SnippetView view(kInitialFocus, {.size = {500, 300}, .rootFillsWindow = true});
        QTRY_COMPARE(view.window().activeFocusItem(), view.find(u"second"_s));
        // Rendering a frame and then processing events, several times over, gives a delayed focus
        // change the chance to happen before the check is repeated.
        for (int frame = 0; frame < 3; ++frame) {
            view.window().grabWindow();
            QCoreApplication::processEvents();
        }
        QCOMPARE(view.window().activeFocusItem(), view.find(u"second"_s));

        view.find<QQuickItem>(u"outside"_s)->forceActiveFocus();
        // Changes the wrapper's key while the focus is elsewhere. It holds only a Text, so the
        // focus must stay on the outside button.
        view.find<QQuickItem>(u"empty"_s)->setProperty("key", u"again"_s);
        view.window().grabWindow();
        QCoreApplication::processEvents();
        QCOMPARE(view.window().activeFocusItem(), view.find(u"outside"_s));
    }
};

// Supplies main(), which creates the application object before the test slots run, as the windows
// need one. The moc output is included below because the Q_OBJECT class is defined in a source
// file.
QTEST_MAIN(TestTvPieces)
#include "tst_tv_pieces.moc"

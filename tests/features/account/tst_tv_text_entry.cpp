// The TV on-screen keyboard on its own: what the keys, inserts, space, shift and a plugged-in keyboard add
// at and below the maximum length, the secret's dots and reveal, where the focus starts and how the arrows
// walk the groups to the confirm button, and what the entry answers on confirm, cancel and Back.

#include "snippet_view.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::StringLiterals;

namespace {

// `ask` opens the entry over the page; `result` is "pending" until it answers (null for none).
const QByteArray kPage = R"(
import QtQuick
import Tavirelo
Item {
    id: page
    property var result: "pending"
    function ask(text, maximumLength, options) {
        result = "pending"
        TvTextEntry.show(page, text, maximumLength, "Đổi tên thiết bị", options).then(answer => result = answer)
    }
}
)";

struct Entry {
    test::SnippetView view{kPage, {.size = {1280, 720}, .rootFillsWindow = true}};

    void ask(const QString& text, int maximumLength, const QVariantMap& options = {}) {
        QMetaObject::invokeMethod(view.root(), "ask", Q_ARG(QVariant, text), Q_ARG(QVariant, maximumLength),
                                  Q_ARG(QVariant, options));
        QTRY_VERIFY(view.findShown(u"tv-entry-save"_s));
    }
    QQuickItem* item(const QString& name) { return view.findShown(name); }
    void press(const QString& name) {
        QQuickItem* key = item(name);
        QVERIFY2(key, qPrintable(name));
        QMetaObject::invokeMethod(key, "activate");
    }
    QString shown() {
        QQuickItem* text = item(u"tv-entry-text"_s);
        return text ? text->property("text").toString() : u"(no entry)"_s;
    }
    QString focused() {
        QQuickItem* focus = view.window().activeFocusItem();
        return focus ? focus->objectName() : QString();
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}, bool repeat = false) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text, repeat);
        QCoreApplication::sendEvent(&view.window(), &press);
    }
    void typeHardware(const QString& text) {
        for (const QChar c : text) key(Qt::Key_unknown, Qt::NoModifier, QString(c));
    }
    QVariant result() { return view.root()->property("result"); }
};

}  // namespace

class TestTvTextEntry : public QObject {
    Q_OBJECT

private slots:
    // At the maximum nothing is added by any key; backspace still works, and then typing goes on.
    void atTheMaximumOnlyBackspaceWorks() {
        Entry entry;
        const QString full = QString(u"ă"_s).repeated(59) + u"😀"_s;  // 60 code points, 61 code units
        entry.ask(full, 60, {{u"inserts"_s, QStringList{u".com"_s}}, {u"secret"_s, true}});
        for (const QString& name : {u"tv-entry-key-a"_s, u"tv-entry-space"_s, u"tv-entry-insert-0"_s}) {
            entry.press(name);
            QVERIFY2(entry.shown() == QString(u"•"_s).repeated(60), qPrintable(name));  // one dot a code point
        }
        entry.typeHardware(u"z"_s);
        entry.press(u"tv-entry-reveal"_s);
        QCOMPARE(entry.shown(), full);
        entry.press(u"tv-entry-backspace"_s);
        QCOMPARE(entry.shown(), QString(u"ă"_s).repeated(59));
        entry.typeHardware(u"z"_s);
        QCOMPARE(entry.shown(), QString(u"ă"_s).repeated(59) + u"z"_s);
    }

    // A text given longer than the maximum stays whole; typing waits until it is below the maximum.
    void aLongerTextStaysWhole() {
        Entry entry;
        entry.ask(u"abcdef"_s, 4);
        entry.press(u"tv-entry-key-x"_s);
        QCOMPARE(entry.shown(), u"abcdef"_s);
        for (int i = 0; i < 3; ++i) entry.press(u"tv-entry-backspace"_s);
        entry.press(u"tv-entry-key-x"_s);
        QCOMPARE(entry.shown(), u"abcx"_s);
    }

    void anInsertAddsWhatFits() {
        Entry entry;
        entry.ask(u"ab"_s, 5, {{u"inserts"_s, QStringList{u"@gmail.com"_s}}});
        entry.press(u"tv-entry-insert-0"_s);
        QCOMPARE(entry.shown(), u"ab@gm"_s);
        entry.press(u"tv-entry-insert-0"_s);
        QCOMPARE(entry.shown(), u"ab@gm"_s);
    }

    // Shift holds for one letter; "Xóa hết" empties.
    void shiftHoldsOneLetter() {
        Entry entry;
        entry.ask(QString(), 60);
        entry.press(u"tv-entry-shift"_s);
        QCOMPARE(entry.item(u"tv-entry-key-a"_s)->property("label").toString(), u"A"_s);
        entry.press(u"tv-entry-key-a"_s);
        entry.press(u"tv-entry-key-b"_s);
        QCOMPARE(entry.shown(), u"Ab"_s);
        entry.press(u"tv-entry-clear"_s);
        QCOMPARE(entry.shown(), QString());
    }

    void spaces_data() {
        QTest::addColumn<bool>("secret");
        QTest::addColumn<QString>("expected");
        // A name starts with no space and has no two in a row; a password takes any.
        QTest::newRow("plain") << false << u"a b"_s;
        QTest::newRow("secret") << true << u"  a  b"_s;
    }
    void spaces() {
        QFETCH(bool, secret);
        QFETCH(QString, expected);
        Entry entry;
        entry.ask(QString(), 60, {{u"secret"_s, secret}});
        if (secret) entry.press(u"tv-entry-reveal"_s);
        for (const QString& name : {u"tv-entry-space"_s, u"tv-entry-space"_s, u"tv-entry-key-a"_s, u"tv-entry-space"_s,
                                    u"tv-entry-space"_s, u"tv-entry-key-b"_s})
            entry.press(name);
        QCOMPARE(entry.shown(), expected);
    }

    // A plugged-in keyboard: its space, a letter with a diacritic and Ctrl chords add nothing (the focused
    // key is not pressed either); Backspace, held down, deletes.
    void hardwareKeys() {
        Entry entry;
        entry.ask(u"xy"_s, 60);
        QTRY_COMPARE(entry.focused(), u"tv-entry-key-a"_s);
        entry.key(Qt::Key_Space, Qt::NoModifier, u" "_s);
        entry.typeHardware(u"ăé"_s);
        entry.key(Qt::Key_V, Qt::ControlModifier, u"v"_s);
        QCOMPARE(entry.shown(), u"xy"_s);
        entry.typeHardware(u"Q@"_s);
        QCOMPARE(entry.shown(), u"xyQ@"_s);
        entry.key(Qt::Key_Backspace);
        entry.key(Qt::Key_Backspace, Qt::NoModifier, {}, true);
        QCOMPARE(entry.shown(), u"xy"_s);
        QCOMPARE(entry.focused(), u"tv-entry-key-a"_s);
    }

    // A secret takes symbols from the keyboard, and shows one dot a code point until "Hiện".
    void aSecretShowsDots() {
        Entry entry;
        entry.ask(QString(), 200, {{u"secret"_s, true}, {u"confirmLabel"_s, u"Xong"_s}});
        QVERIFY(entry.item(u"tv-entry-key-`"_s));
        entry.typeHardware(u"p!~"_s);
        QCOMPARE(entry.shown(), u"•••"_s);
        QCOMPARE(entry.item(u"tv-entry-reveal"_s)->property("label").toString(), u"Hiện"_s);
        entry.press(u"tv-entry-reveal"_s);
        QCOMPARE(entry.shown(), u"p!~"_s);
        QCOMPARE(entry.item(u"tv-entry-reveal"_s)->property("label").toString(), u"Ẩn"_s);
        QCOMPARE(entry.item(u"tv-entry-save"_s)->property("label").toString(), u"Xong"_s);
    }

    // With suggestions the first chip has the focus and a chip replaces the text; the arrows walk down the
    // groups to the confirm button, which answers with the text.
    void suggestionsAndConfirm() {
        Entry entry;
        entry.ask(u"TV cũ"_s, 60, {{u"suggestions"_s, QStringList{u"Phòng khách"_s, u"Phòng ngủ"_s}}});
        QTRY_COMPARE(entry.focused(), u"tv-entry-suggest-0"_s);
        entry.key(Qt::Key_Right);
        QCOMPARE(entry.focused(), u"tv-entry-suggest-1"_s);
        entry.key(Qt::Key_Return);
        QCOMPARE(entry.shown(), u"Phòng ngủ"_s);
        entry.key(Qt::Key_Down);
        QCOMPARE(entry.focused().left(13), u"tv-entry-key-"_s);
        for (int line = 0; line < 3; ++line) entry.key(Qt::Key_Down);
        QCOMPARE(entry.focused().left(13), u"tv-entry-key-"_s);
        entry.key(Qt::Key_Down);
        entry.key(Qt::Key_Down);
        entry.key(Qt::Key_Left);
        QCOMPARE(entry.focused(), u"tv-entry-save"_s);
        entry.key(Qt::Key_Right);
        QCOMPARE(entry.focused(), u"tv-entry-cancel"_s);
        entry.key(Qt::Key_Left);
        entry.key(Qt::Key_Return);
        QTRY_COMPARE(entry.result().toString(), u"Phòng ngủ"_s);
        QTRY_VERIFY(!entry.item(u"tv-entry-save"_s));
    }

    void cancelAndBackAnswerNothing_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("Hủy") << 0;
        QTest::newRow("Back") << int(Qt::Key_Back);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }
    void cancelAndBackAnswerNothing() {
        QFETCH(int, how);
        Entry entry;
        entry.ask(u"abc"_s, 60);
        QTRY_COMPARE(entry.focused(), u"tv-entry-key-a"_s);
        entry.press(u"tv-entry-key-d"_s);
        if (how == 0) entry.press(u"tv-entry-cancel"_s);
        else entry.key(how);
        QTRY_VERIFY(entry.result().isNull());
        QTRY_VERIFY(!entry.item(u"tv-entry-save"_s));
    }

    // A page that takes the focus after the entry opened (as a late initial focus does) loses it again.
    void theEntryKeepsTheFocus() {
        Entry entry;
        entry.ask(QString(), 60);
        QTRY_COMPARE(entry.focused(), u"tv-entry-key-a"_s);
        entry.view.root()->forceActiveFocus();
        QTRY_VERIFY(entry.view.window().activeFocusItem() &&
                    entry.view.window().activeFocusItem()->objectName().startsWith(u"tv-entry-"_s));
        entry.typeHardware(u"k"_s);
        QCOMPARE(entry.shown(), u"k"_s);
    }

    void keysAreSpokenByName() {
        Entry entry;
        entry.ask(QString(), 60, {{u"secret"_s, true}});
        const QList<std::pair<QString, QString>> spoken{{u"."_s, u"dấu chấm"_s}, {u","_s, u"dấu phẩy"_s},
                                                        {u"-"_s, u"gạch ngang"_s}, {u"_"_s, u"gạch dưới"_s},
                                                        {u"@"_s, u"a còng"_s}, {u"/"_s, u"gạch chéo"_s},
                                                        {u"\\"_s, u"gạch chéo ngược"_s}, {u"q"_s, u"q"_s}};
        for (const auto& [key, name] : spoken)
            QCOMPARE(entry.item(u"tv-entry-key-"_s + key)->property("semanticLabel").toString(), name);
    }
};

QTEST_MAIN(TestTvTextEntry)
#include "tst_tv_text_entry.moc"

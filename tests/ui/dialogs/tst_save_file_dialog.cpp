// The save question over a window, with Qt Quick's own file dialog where the platform has none: the name
// offered, closed without a place (no path) and accepted (the chosen path).

#include "shown_file_dialog.h"
#include "task_wait.h"
#include "ui/dialogs/save_file_dialog.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::Literals::StringLiterals;

namespace {

// Asks the save question over a real window and answers it by invoking the dialog's own methods.
// Each test waits for the window to be exposed, starts the coroutine and keeps its task, waits for
// the dialog to appear, rejects or accepts it, and then waits for the answer the coroutine stores.
struct Stand {
    QQuickWindow window;
    ui::SaveLocationPicker pick;
    // The outer optional is empty until the picker finishes; the inner one is empty when no place
    // was chosen.
    std::optional<std::optional<QString>> answer;
    // Declared last, so it is destroyed before the answer, picker and window the coroutine uses.
    QCoro::Task<> asking;

    Stand() {
        window.resize(900, 700);
        window.show();
        pick = ui::quickSaveLocationPicker(&window);
    }
    QCoro::Task<> ask() {
        // The request lives in the coroutine's frame, so it stays valid while the picker is
        // awaited.
        const ui::SaveFileRequest request{u"tavirelo-qr-TVR1.png"_s, u"Ảnh PNG"_s, {u"png"_s}};
        answer = co_await pick(request);
    }
};

}  // namespace

class TestSaveFileDialog : public QObject {
    Q_OBJECT

private slots:
    void closedWithoutAPlaceGivesNone() {
        Stand stand;
        QVERIFY(QTest::qWaitForWindowExposed(&stand.window));
        stand.asking = stand.ask();
        QTRY_VERIFY(test::shownFileDialog(stand.window.contentItem()));
        QObject* dialog = test::shownFileDialog(stand.window.contentItem());
        auto* name = dialog->findChild<QObject*>(u"fileNameTextField"_s);
        QVERIFY(name);
        QCOMPARE(name->property("text").toString(), u"tavirelo-qr-TVR1.png"_s);
        QVERIFY(QMetaObject::invokeMethod(dialog, "reject"));
        QTRY_VERIFY(stand.answer.has_value());
        QCOMPARE(*stand.answer, std::nullopt);
    }

    void acceptedGivesThePath() {
        Stand stand;
        QVERIFY(QTest::qWaitForWindowExposed(&stand.window));
        stand.asking = stand.ask();
        QTRY_VERIFY(test::shownFileDialog(stand.window.contentItem()));
        QVERIFY(QMetaObject::invokeMethod(test::shownFileDialog(stand.window.contentItem()), "accept"));
        QTRY_VERIFY(stand.answer.has_value());
        // The outer optional only says the question ended; this checks that a path came with it.
        QVERIFY(stand.answer->has_value());
        QVERIFY2(stand.answer->value().endsWith(u"tavirelo-qr-TVR1.png"_s), qPrintable(stand.answer->value()));
        QVERIFY(QFileInfo(stand.answer->value()).isAbsolute());
    }
};

QTEST_MAIN(TestSaveFileDialog)
#include "tst_save_file_dialog.moc"

// The avatar's file question over a window, with Qt Quick's own file dialog where the platform has none: the
// picture types offered, closed without a file (none) and a chosen file read whole.

#include "avatar_pictures.h"
#include "features/account/profile/avatar_image.h"
#include "shown_file_dialog.h"
#include "task_wait.h"

#include <QtCore/QTemporaryDir>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::account::profile;
using namespace Qt::StringLiterals;

namespace {

// Whether a view inside the dialog shows the text (its buttons).
bool labelled(QObject* dialog, const QString& text) {
    // The search follows QObject parentage through every level and does not ask whether a match is
    // visible.
    const QList<QObject*> children = dialog->findChildren<QObject*>();
    return std::any_of(children.cbegin(), children.cend(), [&](QObject* child) { return child->property("text").toString() == text; });
}

// The picker is given the window's address, so the window is declared first and outlives it.
struct Stand {
    QQuickWindow window;
    FileAvatarPicker picker{&window};
    // The outer optional is empty until pick() has finished; the inner one is empty when it
    // finished without a picture. A test therefore waits on the outer and then checks the inner.
    std::optional<std::optional<PickedImage>> answer;
    QCoro::Task<> asking;

    Stand() {
        window.resize(900, 700);
        window.show();
    }
    QCoro::Task<> ask() { answer = co_await picker.pick(); }
    QObject* dialog() { return test::shownFileDialog(window.contentItem()); }
};

}  // namespace

class TestAvatarPicker : public QObject {
    Q_OBJECT

private slots:
    void closedGivesNone() {
        Stand stand;
        QVERIFY(QTest::qWaitForWindowExposed(&stand.window));
        // The task is kept, not waited for, so the test can go on to operate the dialog while
        // pick() is pending. The QTRY macros run the event loop that lets it finish.
        stand.asking = stand.ask();
        QTRY_VERIFY(stand.dialog());
        QCOMPARE(stand.dialog()->property("nameFilters").toStringList(),
                 QStringList{u"Ảnh JPEG, PNG, WebP (*.jpg *.jpeg *.png *.webp)"_s});
        QVERIFY(labelled(stand.dialog(), u"Chọn ảnh"_s));
        // The dialog is known here only as a QObject, so its method is called by name.
        QVERIFY(QMetaObject::invokeMethod(stand.dialog(), "reject"));
        QTRY_VERIFY(stand.answer.has_value());
        QVERIFY(!stand.answer->has_value());
    }

    void chosenFileIsRead() {
        QTemporaryDir dir;
        const QByteArray picture = test::encoded(test::plainImage(40, 30), "JPEG");
        QFile file(dir.filePath(u"anh.jpg"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(picture);
        // Closing writes out the buffered bytes before the picker reads the file.
        file.close();
        Stand stand;
        QVERIFY(QTest::qWaitForWindowExposed(&stand.window));
        stand.asking = stand.ask();
        QTRY_VERIFY(stand.dialog());
        // Setting the property takes the place of a user's selection and must come before accept.
        stand.dialog()->setProperty("selectedFile", QUrl::fromLocalFile(file.fileName()));
        QVERIFY(QMetaObject::invokeMethod(stand.dialog(), "accept"));
        QTRY_VERIFY(stand.answer.has_value());
        QVERIFY(stand.answer->has_value());
        // The bytes must equal the JPEG as written, so picking neither decodes nor converts it.
        QCOMPARE(stand.answer->value().bytes, picture);
    }
};

QTEST_MAIN(TestAvatarPicker)
#include "tst_avatar_picker.moc"

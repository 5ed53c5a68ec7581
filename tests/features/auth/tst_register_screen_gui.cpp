// The registration page in a real window: screenshots of the desktop form (with a question of one's own
// and the messages of an empty submission), the phone form and the TV layout's page.

#include "login_screen_stand.h"
#include "screenshot.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::LoginScreenStand;

Q_DECLARE_METATYPE(tavirelo::layout::DeviceKind)

class TestRegisterScreenGui : public QObject {
    Q_OBJECT

private slots:
    void screenshots_data() {
        QTest::addColumn<layout::DeviceKind>("kind");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("ownQuestion");
        QTest::addColumn<QString>("name");
        QTest::newRow("desktop") << layout::DeviceKind::desktop << QSize(1280, 900) << true << u"register_desktop"_s;
        QTest::newRow("desktop 840") << layout::DeviceKind::desktop << QSize(840, 720) << false << u"register_desktop_840"_s;
        QTest::newRow("phone") << layout::DeviceKind::handheld << QSize(400, 1100) << false << u"register_phone"_s;
        QTest::newRow("tv") << layout::DeviceKind::tv << QSize(1280, 720) << false << u"register_tv"_s;
    }
    void screenshots() {
        QFETCH(layout::DeviceKind, kind);
        QFETCH(QSize, size);
        QFETCH(bool, ownQuestion);
        QFETCH(QString, name);
        LoginScreenStand stand(kind);
        stand.open(u"/dang-ky"_s, size);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        if (kind != layout::DeviceKind::tv) {
            QQuickItem* picker = stand.find(u"auth-question-picker"_s);
            QTRY_COMPARE(picker->property("count").toInt(), 9);
            if (ownQuestion) QMetaObject::invokeMethod(picker, "activated", Q_ARG(int, 8));
            stand.type(u"name"_s, u"Minh Anh"_s);
            stand.click(u"auth-submit"_s);
            QVERIFY(!stand.fieldError(u"email"_s).isEmpty());
        }
        QTest::qWait(300);  // the logo picture and the fonts settle
        QVERIFY(!test::saveScreenshot(stand.view.get(), name).isEmpty());
    }
};

QTEST_MAIN(TestRegisterScreenGui)
#include "tst_register_screen_gui.moc"

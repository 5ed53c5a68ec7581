// Screenshots of the settings page: desktop and phone with a signed-in viewer and downloads offered, the
// option picker on phone, and the TV view.

#include "screenshot.h"
#include "settings_screen_stand.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::SettingsScreenStand;

// Lets the enum travel in a QVariant, as the "kind" data column and its QFETCH need. The macro has
// to stand outside any namespace.
Q_DECLARE_METATYPE(tavirelo::layout::DeviceKind)

class TestSettingsScreenGui : public QObject {
    Q_OBJECT

private slots:
    void screenshots_data() {
        QTest::addColumn<layout::DeviceKind>("kind");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("name");
        // Desktop and phone use tall windows so that one picture takes in much more of the page
        // than a usual screen would.
        QTest::newRow("desktop") << layout::DeviceKind::desktop << QSize(1280, 1700) << u"settings_desktop"_s;
        QTest::newRow("phone") << layout::DeviceKind::handheld << QSize(400, 1900) << u"settings_phone"_s;
        QTest::newRow("tv") << layout::DeviceKind::tv << QSize(1280, 720) << u"settings_tv"_s;
    }
    void screenshots() {
        QFETCH(layout::DeviceKind, kind);
        QFETCH(QSize, size);
        QFETCH(QString, name);
        SettingsScreenStand stand(kind);
        // Downloads and a signed-in account bring in the two groups that depend on configuration
        // and session, so the pictures include them.
        stand.config.features.offline = true;
        stand.session.signedInEarlier(stand.session.s.newAccount());
        stand.openSettings(size);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        // Each layout has its own sign of being ready: the TV view's first row holds the focus,
        // while the others wait until the service's preferences have made the switches usable.
        if (kind == layout::DeviceKind::tv) {
            QTRY_VERIFY(stand.find(u"tv-setting-audio"_s) && stand.find(u"tv-setting-audio"_s)->hasActiveFocus());
        } else {
            QTRY_VERIFY(stand.find(u"settings-pref-reply"_s) && stand.find(u"settings-pref-reply"_s)->isEnabled());
        }
        QTest::qWait(300);  // the fonts settle
        // An empty result means that no picture was saved. Nothing is compared with a reference
        // image, so the test passes on any look.
        QVERIFY(!test::saveScreenshot(stand.view.get(), name).isEmpty());
    }

    void optionPickerOnPhone() {
        SettingsScreenStand stand(layout::DeviceKind::handheld);
        stand.openSettings({400, 820});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"setting-defaultQuality"_s));
        stand.click(u"setting-defaultQuality"_s);
        // The option with index 4 shows that the list is filled; its slide is waited for
        // separately.
        QTRY_VERIFY(stand.find(u"settings-option-4"_s));
        QTest::qWait(500);  // the sheet has slid in
        QVERIFY(!test::saveScreenshot(stand.view.get(), u"settings_phone_picker"_s).isEmpty());
    }

    // Nothing is stored, so the row shows "0 B", and a click on it still opens the question. The
    // test stops there and confirms nothing.
    void meteredUsageResetQuestion() {
        SettingsScreenStand stand;
        stand.openSettings({1280, 960});  // the row is shown without scrolling
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_COMPARE(stand.rowValue(u"setting-metered-usage"_s), u"0 B"_s);
        stand.click(u"setting-metered-usage"_s);
        QTRY_VERIFY(stand.find(u"kx-confirm"_s));
        QTest::qWait(500);  // the dialog has faded in
        QVERIFY(!test::saveScreenshot(stand.view.get(), u"settings_metered_reset"_s).isEmpty());
    }
};

QTEST_MAIN(TestSettingsScreenGui)
#include "tst_settings_screen_gui.moc"

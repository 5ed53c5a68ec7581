// The settings page in the routed application against the local stand-in, with the settings on a real
// database file: which groups show for the session and the configuration, the option picker, the retry of
// preferences that did not load, the notices of a refused notification preference and of a setting that could
// not be stored, the subtitles switch over the stored subtitle style, and the TV view's rows.

#include "core/player/desktop_hdr_platform.h"
#include "core/player/subtitle_style_store.h"
#include "core/realtime/system_notifications.h"
#include "fake_system_notifier.h"
#include "features/auth/terms_link.h"
#include "core/netquality/monthly_data_usage.h"
#include "features/settings/settings_actions.h"
#include "refused_writes.h"
#include "data/story/story_providers.h"
#include "settings_screen_stand.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using settings::SettingsActions;
using settings::settingKeys::autoplayNext;
using settings::settingKeys::defaultQuality;
using settings::settingKeys::matchFrameRate;
using test::SettingsScreenStand;

namespace {

// Tall enough that every group shows without scrolling.
const QSize kDesktop{1280, 1700};

// Walks the item tree depth first. QQuickItem's isVisible() is false below a hidden parent too, so
// a hidden item ends its whole branch with 0. The item is dereferenced at once and must not be
// null.
int visibleDividers(QQuickItem* item) {
    if (!item->isVisible()) return 0;
    int count = item->objectName() == u"settings-divider"_s ? 1 : 0;
    for (QQuickItem* child : item->childItems()) count += visibleDividers(child);
    return count;
}

// Matches the whole string, not a part of it, and stops at the first hit. An item without a text
// property reads as an empty string, so asking for an empty text would match the first visible
// item of that sort; callers pass real wording.
bool hasVisibleText(QQuickItem* item, const QString& text) {
    if (!item->isVisible()) return false;
    if (item->property("text").toString() == text) return true;
    for (QQuickItem* child : item->childItems()) {
        if (hasVisibleText(child, text)) return true;
    }
    return false;
}

// A host whose display answers as told.
class FixedDisplayPlatform final : public player::DesktopHdrPlatform {
public:
    explicit FixedDisplayPlatform(player::DesktopHdrDisplayInfo display) : display_(display) {}
    bool supported() const override { return true; }
    QCoro::Task<player::DesktopHdrDisplayInfo> displayInfo() override { co_return display_; }
    // With no co_return in its body this is a plain function: the exception leaves at the call
    // itself, not when a returned task is awaited.
    QCoro::Task<std::unique_ptr<player::NativeVideoSurface>> createSurface() override {
        throw Exception(u"Không tạo được cửa sổ hình."_s);
    }

private:
    player::DesktopHdrDisplayInfo display_;
};

}  // namespace

// Each test builds its own stand and so starts from its own database and session. Overrides,
// configuration, stored values and an earlier sign-in are put in place before openSettings where
// the page must see them from the start. After that the page answers asynchronously, so the checks
// poll with QTRY macros, and a check that something is absent first waits for something that is
// present.
class TestSettingsScreen : public QObject {
    Q_OBJECT

private slots:
    void notificationsShowOnlyWhileSignedIn() {
        SettingsScreenStand stand;
        const QString email = stand.session.s.newAccount();
        stand.openSettings(kDesktop);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        // Waiting for the group at hand proves the page is built; only then does the missing
        // notifications group mean that it is hidden and not merely late.
        QTRY_VERIFY(stand.find(u"settings-group-other"_s));
        QCOMPARE(stand.find(u"settings-group-notifications"_s), nullptr);

        // The sign-in goes through the page's own scope while the page is open, so the group has
        // to appear without reopening the settings.
        test::waitForTask(stand.scope->notifier(auth::sessionControllerProvider)->login(email, test::AuthStand::kPassword));
        QTRY_VERIFY(stand.find(u"settings-group-notifications"_s));
        // The service's preferences arrive; the switches are usable from then on.
        QTRY_VERIFY(stand.find(u"settings-pref-reply"_s)->isEnabled());
        QVERIFY(stand.find(u"setting-systemNotifications"_s));
    }

    void downloadsFollowTheConfiguration_data() {
        QTest::addColumn<bool>("offline");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    void downloadsFollowTheConfiguration() {
        QFETCH(bool, offline);
        SettingsScreenStand stand;
        // The flag is set before openSettings so that the page is built with it.
        stand.config.features.offline = offline;
        stand.openSettings(kDesktop);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"settings-group-other"_s));
        // One comparison covers both rows: the group must exist with the flag on and be absent
        // with it off. The location row is read only in the first case, since it belongs to the
        // group.
        QCOMPARE(stand.find(u"settings-group-downloads"_s) != nullptr, offline);
        if (offline) QCOMPARE(stand.rowValue(u"setting-download-location"_s), u"Mặc định"_s);
    }

    // A card of one row draws no divider, one of three rows two; the true-HDR row is absent off Windows.
    void cardsDivideTheirShownRows() {
        SettingsScreenStand stand;
        stand.openSettings(kDesktop);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"settings-group-player"_s));
        // The count is taken once, without polling, which is why the group is waited for first.
        // Dividers sit between shown rows, so n rows give n - 1: one row gives 0, three give 2.
        QCOMPARE(visibleDividers(stand.find(u"settings-group-player"_s)), 0);
        QCOMPARE(visibleDividers(stand.find(u"settings-group-metered"_s)), 2);
        QCOMPARE(stand.find(u"setting-trueHdr"_s), nullptr);
        QVERIFY(stand.find(u"setting-audioPassthrough"_s));
    }

    // Where the host has an HDR output the row shows; turned on, its hint reads the window's display.
    void trueHdrHintReadsTheDisplay_data() {
        QTest::addColumn<bool>("on");
        QTest::addColumn<player::DesktopHdrDisplayInfo>("display");
        QTest::addColumn<QString>("hint");
        // The designated initializers name just the fields that matter for a case; the others keep
        // the defaults of the struct.
        const player::DesktopHdrDisplayInfo hdr{.found = true, .hdrActive = true, .bitsPerColor = 10};
        const player::DesktopHdrDisplayInfo sdr{.found = true, .bitsPerColor = 8};
        const player::DesktopHdrDisplayInfo unread{.error = u"GetDesc1 failed"_s};
        // The display reports active HDR here although the setting is off, so the expected hint
        // can only come from the setting. This separates it from the last row, which has the same
        // display.
        QTest::newRow("off") << false << hdr << u"Đang tắt: phim HDR luôn hạ về SDR"_s;
        QTest::newRow("unread") << true << unread << u"Không đọc được màn hình, phát như SDR"_s;
        QTest::newRow("hdr off") << true << sdr
                                 << u"Màn hình chưa bật HDR (Cài đặt Windows > Hiển thị > Dùng HDR), phát như SDR"_s;
        QTest::newRow("hdr on") << true << hdr << u"Màn hình đang bật HDR: phim HDR xuất HDR10 thật"_s;
    }
    void trueHdrHintReadsTheDisplay() {
        QFETCH(bool, on);
        QFETCH(player::DesktopHdrDisplayInfo, display);
        QFETCH(QString, hint);
        SettingsScreenStand stand;
        FixedDisplayPlatform platform(display);
        stand.extraOverrides.push_back(player::desktopHdrPlatformProvider.overrideWithValue(&platform));
        // Only the off case writes a value. The other cases store nothing and so also depend on
        // the setting being on by default.
        if (!on) test::waitForTask(stand.session.database.setValue(settings::settingKeys::trueHdr.storageKey(), u"false"_s));
        stand.openSettings(kDesktop);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"setting-trueHdr"_s));
        // The display is read through a coroutine, so the hint may change after the row appears;
        // the lookup and the property are evaluated again on each try.
        QTRY_COMPARE(stand.find(u"setting-trueHdr"_s)->property("hint").toString(), hint);
    }

    // The picker shows the values in order; a choice is stored, a dismissal changes nothing.
    void optionPickerStoresTheChoice() {
        SettingsScreenStand stand;
        stand.openSettings(kDesktop);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        // Nothing is stored yet, so this label is the one shown for the default quality.
        QTRY_COMPARE(stand.rowValue(u"setting-defaultQuality"_s), u"Tự động"_s);

        stand.click(u"setting-defaultQuality"_s);
        // Options are numbered from 0, so finding number 4 means that at least five are offered.
        QTRY_VERIFY(stand.find(u"settings-option-4"_s));
        QTest::keyClick(stand.view.get(), Qt::Key_Escape);
        // The picker must be gone before the database is read; otherwise the check could run
        // before the dismissal has been handled.
        QTRY_COMPARE(stand.find(u"settings-option-0"_s), nullptr);
        QCOMPARE(stand.stored(defaultQuality), std::nullopt);

        stand.click(u"setting-defaultQuality"_s);
        QTRY_VERIFY(stand.find(u"settings-option-2"_s));
        // The third option has the index 2. The row shows its label while the database keeps the
        // short value "hq", so the two checks cover the label and the stored form separately.
        stand.click(u"settings-option-2"_s);
        QTRY_COMPARE(stand.rowValue(u"setting-defaultQuality"_s), u"Chất lượng cao (HQ)"_s);
        QTRY_COMPARE(stand.stored(defaultQuality), std::optional<QString>(u"hq"_s));
    }

    // Without the voice list the picker offers the default voice alone, marked.
    void storyVoicePickerWithoutTheVoiceList() {
        SettingsScreenStand stand;
        // The fault is in place before the page opens, so the page's request for the voices meets
        // it.
        stand.session.s.server.addFault({{"path", u"/api/v1/stories/voices"_s}, {"method", "GET"},
                                         {"kind", "status"}, {"status", 500}});
        stand.openSettings(kDesktop);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_COMPARE(stand.rowValue(u"setting-story-voice"_s), u"Mặc định"_s);
        stand.click(u"setting-story-voice"_s);
        QTRY_VERIFY(stand.find(u"settings-option-0"_s));
        // Option 0 has already been found, so the missing option 1 shows that the list ends there
        // and is not still being filled.
        QCOMPARE(stand.find(u"settings-option-1"_s), nullptr);
        QVERIFY(stand.find(u"settings-option-0"_s)->property("selected").toBool());
    }

    // A chosen voice is stored and the row names it.
    void storyVoicePickerStoresTheChoice() {
        SettingsScreenStand stand;
        stand.openSettings(kDesktop);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        // Two waits are needed: the first for the service's three voices, the second for the row
        // to hold them. A click before the second could open a picker with the default voice
        // alone.
        QCOMPARE(test::waitForTask(stand.scope->future(storyVoicesProvider)).size(), 3);
        QTRY_VERIFY(stand.find(u"setting-story-voice"_s)->property("voices").toList().size() == 3);
        stand.click(u"setting-story-voice"_s);
        QTRY_VERIFY(stand.find(u"settings-option-2"_s));
        QVERIFY(stand.find(u"settings-option-0"_s)->property("selected").toBool());
        // Option 0 is the default voice, so option 2 is the second of the service's voices. Its
        // name goes to the row and its id to the database.
        stand.click(u"settings-option-2"_s);
        QTRY_COMPARE(stand.rowValue(u"setting-story-voice"_s), u"Thu Hà"_s);
        // The value below is read once without polling, so pending database work has to finish
        // first.
        stand.settleDatabase();
        QCOMPARE(test::waitForTask(stand.session.database.getValue(StoryPrefsX::kPreferredVoiceKey)), std::optional(u"bac-nu"_s));
    }

    // The launcher is replaced by one that records each address and reports success, so no browser
    // opens. The expected address is the configured base with the page's path appended, which
    // shows that the base's own "/api" part is kept.
    void termsRowOpensTheTermsInTheBrowser() {
        SettingsScreenStand stand;
        QStringList opened;
        stand.extraOverrides.push_back(auth::termsUrlLauncherProvider.overrideWithValue(
            links::UrlLauncher([&opened](QUrl url) -> QCoro::Task<bool> {
                opened << url.toString();
                co_return true;
            })));
        stand.config.apiBase = u"https://api.tavirelo.vn/api"_s;
        stand.openSettings(kDesktop);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"setting-terms"_s));
        stand.click(u"setting-terms"_s);
        QTRY_COMPARE(opened, QStringList{u"https://api.tavirelo.vn/api/dieu-khoan"_s});
    }

    // The service refuses the change: the switch returns and the page says so.
    void refusedPreferenceShowsItsNotice() {
        SettingsScreenStand stand;
        // The session exists before the page opens, because the notification switches show only to
        // a signed-in viewer.
        stand.session.signedInEarlier(stand.session.s.newAccount());
        stand.openSettings(kDesktop);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        // The switch may be missing or still disabled while the preferences load. The first lookup
        // guards the second against null, and the click below needs an enabled switch.
        QTRY_VERIFY(stand.find(u"settings-pref-reply"_s) && stand.find(u"settings-pref-reply"_s)->isEnabled());
        // The value is taken from the switch instead of being assumed, so the test holds whatever
        // a new account starts with.
        const bool before = stand.switchValue(u"settings-pref-reply"_s);
        // The fault names PATCH alone and comes after the load, so the preferences arrive normally
        // and just the change is refused.
        stand.session.s.server.addFault({{"path", SettingsScreenStand::kPrefsPath}, {"method", "PATCH"},
                                         {"kind", "status"}, {"status", 500}});
        stand.click(u"settings-pref-reply"_s);
        QTRY_COMPARE_WITH_TIMEOUT(stand.notice(), SettingsActions::preferenceFailedNotice(), 10000);
        // The wait above compares with the shared notice function; this pins the wording itself,
        // so a changed text is noticed here.
        QCOMPARE(stand.notice(), u"Không lưu được. Kiểm tra mạng rồi thử lại."_s);
        // Read once, so the switch must already be back by the time the notice shows.
        QCOMPARE(stand.switchValue(u"settings-pref-reply"_s), before);
    }

    // Preferences that could not be loaded leave only the retry row; "Thử lại" asks the service again.
    void unloadedPreferencesOfferARetry() {
        SettingsScreenStand stand;
        stand.session.signedInEarlier(stand.session.s.newAccount());
        // With "times" at 1 only the first GET fails, so the retry further down reaches a service
        // that answers.
        stand.session.s.server.addFault({{"path", SettingsScreenStand::kPrefsPath}, {"method", "GET"},
                                         {"kind", "status"}, {"status", 500}, {"times", 1}});
        stand.openSettings(kDesktop);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY_WITH_TIMEOUT(stand.find(u"settings-prefs-retry"_s), 10000);
        QCOMPARE(stand.rowValue(u"settings-prefs-retry"_s), u"Thử lại"_s);
        // Neither a preference switch nor the system notifications switch may stand beside the
        // retry row.
        QCOMPARE(stand.find(u"settings-pref-reply"_s), nullptr);
        QCOMPARE(stand.find(u"setting-systemNotifications"_s), nullptr);

        stand.click(u"settings-prefs-retry"_s);
        // A successful retry swaps the rows: the switches come, usable, and the retry row goes.
        QTRY_VERIFY_WITH_TIMEOUT(stand.find(u"settings-pref-reply"_s) && stand.find(u"settings-pref-reply"_s)->isEnabled(), 10000);
        QCOMPARE(stand.find(u"settings-prefs-retry"_s), nullptr);
    }

    // The count of this month shows in decimal units; "Đặt lại" after the question removes it, a dismissal
    // keeps it.
    void meteredUsageResetsAfterConfirming() {
        SettingsScreenStand stand;
        // The record carries the current month, because the row shows the count of this month.
        const QString month = QDate::currentDate().toString(u"yyyy-MM"_s);
        const QString key = netquality::MonthlyDataUsage::kStorageKey;
        const QString record = uR"({"month":"%1","bytes":2360000000})"_s.arg(month);
        test::waitForTask(stand.session.database.setValue(key, record));
        stand.openSettings(kDesktop);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        // 2,360,000,000 bytes divided by 1,000,000,000 is 2.36, rounded to one decimal and written
        // with a comma as 2,4. Binary units would give about 2,2, so the figure tells the two
        // apart.
        QTRY_COMPARE(stand.rowValue(u"setting-metered-usage"_s), u"2,4 GB"_s);
        QCOMPARE(stand.find(u"setting-metered-usage"_s)->property("hint").toString(), u"Bấm để đặt lại số đếm"_s);

        stand.click(u"setting-metered-usage"_s);
        QTRY_VERIFY(stand.find(u"kx-cancel"_s));
        stand.click(u"kx-cancel"_s);
        QTRY_COMPARE(stand.find(u"kx-cancel"_s), nullptr);
        // The stored record must equal the written one character for character; a dismissal may
        // not even rewrite it.
        QCOMPARE(test::waitForTask(stand.session.database.getValue(key)), std::optional(record));

        stand.click(u"setting-metered-usage"_s);
        QTRY_VERIFY(stand.find(u"kx-confirm"_s));
        // The search starts at the window's content item because the question is not part of the
        // row that opened it.
        QVERIFY(hasVisibleText(stand.view->contentItem(), u"Đặt lại số đếm dữ liệu?"_s));
        QVERIFY(hasVisibleText(stand.view->contentItem(), u"Số dữ liệu di động đã dùng tháng này về 0 GB."_s));
        stand.click(u"kx-confirm"_s);
        QTRY_COMPARE(stand.rowValue(u"setting-metered-usage"_s), u"0 B"_s);
        // Confirming removes the record altogether and does not store one with zero bytes; the row
        // shows a missing record as "0 B".
        QCOMPARE(test::waitForTask(stand.session.database.getValue(key)), std::nullopt);
    }

    // The disk refuses the setting: the page says so; the switch keeps its new value for this run.
    void unstoredSettingShowsItsNotice() {
        SettingsScreenStand stand;
        stand.openSettings(kDesktop);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"setting-autoplayNext"_s));
        // Writes are refused only after the page has opened, and just for this key, so loading is
        // undisturbed and the click is the first write to fail.
        test::refuseWritesOf(stand.databaseFile(), autoplayNext.storageKey());
        QVERIFY(stand.switchValue(u"setting-autoplayNext"_s));
        stand.click(u"setting-autoplayNext"_s);
        QTRY_COMPARE(stand.notice(), SettingsActions::writeFailedNotice());
        // The published value and the stored one part here: the switch is off for this run, while
        // the database still holds nothing for the key.
        QVERIFY(!stand.switchValue(u"setting-autoplayNext"_s));
        QCOMPARE(stand.stored(autoplayNext), std::nullopt);
    }

    // Turning system notifications on asks the system; a refusal leaves the switch on and says where to allow
    // them. Turning them off asks nothing.
    void systemNotificationsAskWhenTurnedOn_data() {
        QTest::addColumn<bool>("granted");
        QTest::addColumn<QString>("notice");
        // A granted request expects an empty notice, a refused one the text that says where to
        // allow notifications. The switch and the stored value must come out the same in both.
        QTest::newRow("granted") << true << QString();
        QTest::newRow("refused") << false << SettingsActions::notificationsRefusedNotice();
    }
    void systemNotificationsAskWhenTurnedOn() {
        QFETCH(bool, granted);
        QFETCH(QString, notice);
        SettingsScreenStand stand;
        test::FakeSystemNotifier notifier;
        notifier.granted = granted;
        // A reference, so that the checks below read the counter as it stands then and not a copy
        // taken now.
        const int& asked = notifier.permissionRequests;
        stand.extraOverrides.push_back(realtime::systemNotifierPlatformProvider.overrideWithValue(&notifier));
        // The row belongs to the notifications group, which needs a signed-in viewer.
        stand.session.signedInEarlier(stand.session.s.newAccount());
        stand.openSettings(kDesktop);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY_WITH_TIMEOUT(stand.find(u"setting-systemNotifications"_s), 10000);
        QVERIFY(stand.switchValue(u"setting-systemNotifications"_s));

        stand.click(u"setting-systemNotifications"_s);
        // The stored "false" marks the end of the first click's work; only after it does a count
        // of 0 show that turning off asked nothing.
        QTRY_COMPARE(stand.stored(settings::settingKeys::systemNotifications), std::optional(u"false"_s));
        QCOMPARE(asked, 0);
        stand.click(u"setting-systemNotifications"_s);
        QTRY_COMPARE(asked, 1);
        QTRY_COMPARE(stand.notice(), notice);
        QVERIFY(stand.switchValue(u"setting-systemNotifications"_s));
        QCOMPARE(stand.stored(settings::settingKeys::systemNotifications), std::optional(u"true"_s));
        // The asking is recorded under its own key, apart from the setting, and for a refusal as
        // well as for a grant.
        QCOMPARE(test::waitForTask(stand.session.database.getValue(u"notify.system.permissionAsked.v1"_s)), std::optional(u"1"_s));
    }

    // The switch shows and flips the stored style's visibility and keeps the rest of the viewer's look.
    void subtitlesSwitchFlipsTheStoredStyle_data() {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<double>("fontSize");
        // An empty optional stores nothing, so this row pins the defaults: subtitles shown, at
        // size 72.
        QTest::newRow("nothing stored: the default, on") << std::optional<QString>() << true << 72.0;
        // Both values differ from the defaults. A flip that started from a default style would
        // turn 90 back into 72 and fail.
        QTest::newRow("hidden, larger") << std::optional<QString>(u"{\"show\":false,\"fontSize\":90}"_s) << false << 90.0;
    }
    void subtitlesSwitchFlipsTheStoredStyle() {
        QFETCH(std::optional<QString>, stored);
        QFETCH(bool, shown);
        QFETCH(double, fontSize);
        SettingsScreenStand stand;
        if (stored) test::waitForTask(stand.session.database.setValue(player::SubtitleStyleStore::kKey, *stored));
        stand.openSettings(kDesktop);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"setting-subtitlesShown"_s));
        // The stored style may load after the row appears, so the switch is polled before it is
        // clicked; the flip must start from the loaded value.
        QTRY_COMPARE(stand.switchValue(u"setting-subtitlesShown"_s), shown);
        stand.click(u"setting-subtitlesShown"_s);
        QTRY_COMPARE(stand.switchValue(u"setting-subtitlesShown"_s), !shown);
        // A new store object reads the style back from the database, so this checks what was
        // written and not what the page's scope holds. The scope's own value is checked next.
        QTRY_COMPARE(test::waitForTask(player::SubtitleStyleStore(stand.session.database).load()).show, !shown);
        const player::SubtitleStyle now = test::waitForTask(stand.scope->future(player::subtitleStyleProvider));
        QCOMPARE(now.fontSize, fontSize);
        // Once the database work is done, an empty notice means that no failure was reported;
        // checked earlier, it could just be too soon.
        stand.settleDatabase();
        QCOMPARE(stand.notice(), QString());
    }

    // Left at the first quality shows the last, right at the last the first; the frame-rate row shows on
    // with nothing stored and its first flip stores off; releasing a key does nothing.
    void tvRowsStepAndWrap() {
        SettingsScreenStand stand(layout::DeviceKind::tv);
        stand.openSettings({1280, 720});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        // The first row takes the focus by itself, and the key presses below count from there.
        QTRY_VERIFY(stand.find(u"tv-setting-audio"_s) && stand.find(u"tv-setting-audio"_s)->hasActiveFocus());

        QTest::keyClick(stand.view.get(), Qt::Key_Down);
        // The pointer is kept through the following steps, so changing a value must update this
        // row and not replace it.
        QQuickItem* quality = stand.find(u"tv-setting-quality"_s);
        QTRY_VERIFY(quality->hasActiveFocus());
        QCOMPARE(quality->property("value").toString(), u"Tự động"_s);
        QTest::keyClick(stand.view.get(), Qt::Key_Left);
        QTRY_COMPARE(quality->property("value").toString(), u"Dolby Vision"_s);
        QTest::keyClick(stand.view.get(), Qt::Key_Right);
        QTRY_COMPARE(quality->property("value").toString(), u"Tự động"_s);
        // Stepping back to the default stores "auto" explicitly; the key is not removed.
        QTRY_COMPARE(stand.stored(defaultQuality), std::optional<QString>(u"auto"_s));
        // keyClick sends a press and a release. This lone release must not step again, or each
        // press of the remote would move the value twice.
        QTest::keyRelease(stand.view.get(), Qt::Key_Right);
        QCOMPARE(quality->property("value").toString(), u"Tự động"_s);

        QQuickItem* frameRate = stand.find(u"tv-setting-framerate"_s);
        QCOMPARE(frameRate->property("value").toString(), u"Bật"_s);
        // The focus is set directly, so the test does not depend on how many rows lie between
        // quality and frame rate.
        frameRate->forceActiveFocus();
        QTest::keyClick(stand.view.get(), Qt::Key_Return);
        QTRY_COMPARE(frameRate->property("value").toString(), u"Tắt"_s);
        QTRY_COMPARE(stand.stored(matchFrameRate), std::optional<QString>(u"false"_s));
    }
};

// The tests open real windows and send input to them, so they need a GUI application and not just
// the core one.
QTEST_MAIN(TestSettingsScreen)
#include "tst_settings_screen.moc"

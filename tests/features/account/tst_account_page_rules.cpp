// The account pages' pure rules: the VIP card's states, dates in the viewer's zone, initials, the two
// sets of device texts and their orders, history texts, how links open, device names, the test of a server
// without renaming, and the licence registry.

#include "core/network/api_exception.h"
#include "data/format/formatting.h"
#include "features/account/account_logic.h"
#include "features/account/devices/devices_logic.h"
#include "features/account/devices/devices_providers.h"
#include "features/account/licenses/account_licenses.h"
#include "features/library/library_rules.h"

#include <QtTest/QtTest>

#include <ctime>

using namespace tavirelo;
using namespace tavirelo::account;
using namespace Qt::StringLiterals;

namespace {

// Checks the account feature's plain functions by calling them directly, with no window and no
// server. Tests with many cases come in pairs: a slot ending in _data fills a table, and the slot
// of the same name runs once per row and compares the result with that row's expected columns. The
// small builders above the class make devices, id lists and local times for the ordering and date
// checks. The local zone is fixed before the first test, and the expected day texts depend on it.
auth::AuthDevice device(const QString& id, std::optional<QDateTime> lastSeen = std::nullopt,
                        std::optional<QDateTime> created = std::nullopt, bool current = false) {
    auth::AuthDevice d;
    d.id = id;
    d.type = u"desktop"_s;
    d.lastSeenAt = lastSeen;
    d.createdAt = created;
    d.current = current;
    return d;
}

// Reduces a sorted list to its ids, so that an order is checked with one comparison and a failure
// shows the ids.
QStringList ids(const QList<auth::AuthDevice>& devices) {
    QStringList list;
    for (const auth::AuthDevice& d : devices) list << d.id;
    return list;
}

// A QDateTime built from a date and a time alone is in local time, so the instant depends on the
// zone set in initTestCase. Callers convert with toUTC() before passing it on.
QDateTime local(int y, int m, int d, int h, int min) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

}  // namespace

class TestAccountPageRules : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this slot before the others. The zone is UTC+7 with no daylight saving, so a
    // time from 17:00 UTC on already belongs to the next local day.
    void initTestCase() {
        qputenv("TZ", "Asia/Ho_Chi_Minh");
        // The C library may have cached the old zone; tzset makes it read TZ again.
        tzset();
    }

    // The rows cross three situations (VIP, never bought, lapsed) with payments on and off. An
    // empty note column means that the card carries no note.
    void vipCard_data() {
        QTest::addColumn<bool>("isVip");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<qint64>("daysLeft");
        QTest::addColumn<QDateTime>("expiresAt");
        QTest::addColumn<bool>("payments");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<VipAction>("action");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("headline");
        // 23:30 UTC on 1 March is 06:30 on 2 March in UTC+7, hence "02/03/2025", day first, in the
        // rows below.
        const QDateTime expiry(QDate(2025, 3, 1), QTime(23, 30), Qt::UTC);
        // The admin state outranks the VIP state: the 12 days and the expiry appear nowhere, and
        // payments being off adds no note, unlike in the other rows with payments off.
        QTest::newRow("admin and VIP, payments off") << true << true << qint64(12) << expiry << false << u"Quản trị viên"_s
                                                     << u"Xem mọi phim, không giới hạn hạn dùng"_s << VipAction::none << QString()
                                                     << u"VIP · quản trị viên"_s;
        // A negative day count is shown as 0 while the viewer still counts as VIP.
        QTest::newRow("active, days below zero") << true << false << qint64(-3) << expiry << true << u"Còn 0 ngày"_s
                                                 << u"Hết hạn 02/03/2025"_s << VipAction::renew << QString() << u"VIP · còn 0 ngày"_s;
        QTest::newRow("active without expiry") << true << false << qint64(5) << QDateTime() << true << u"Còn 5 ngày"_s
                                               << QString() << VipAction::renew << QString() << u"VIP · còn 5 ngày"_s;
        // With payments off the renew action becomes none and the note takes its place; status and
        // detail stay as they are with payments on.
        QTest::newRow("active, payments off") << true << false << qint64(5) << expiry << false << u"Còn 5 ngày"_s
                                              << u"Hết hạn 02/03/2025"_s << VipAction::none << u"Mua VIP trong app sắp mở"_s
                                              << u"VIP · còn 5 ngày"_s;
        // Never bought and lapsed both have isVip false and 0 days. The expiry alone tells them
        // apart: null here, a date in the lapsed rows.
        QTest::newRow("never bought") << false << false << qint64(0) << QDateTime() << true << u"Chưa có VIP"_s
                                      << u"Mua VIP để xem phim 4K và tải về xem offline"_s << VipAction::buy << QString()
                                      << u"VIP · chưa có VIP"_s;
        QTest::newRow("never bought, payments off") << false << false << qint64(0) << QDateTime() << false << u"Chưa có VIP"_s
                                                    << u"Mua VIP để xem phim 4K và tải về xem offline"_s << VipAction::none
                                                    << u"Mua VIP trong app sắp mở"_s << u"VIP · chưa có VIP"_s;
        QTest::newRow("lapsed") << false << false << qint64(0) << expiry << true << u"Đã hết hạn"_s
                                << u"Hết hạn 02/03/2025"_s << VipAction::buy << QString() << u"VIP · đã hết hạn"_s;
        QTest::newRow("lapsed, payments off") << false << false << qint64(0) << expiry << false << u"Đã hết hạn"_s
                                              << u"Hết hạn 02/03/2025"_s << VipAction::none << u"Mua VIP trong app sắp mở"_s
                                              << u"VIP · đã hết hạn"_s;
    }
    // Builds the status from the row's inputs and checks the whole card. The title is the same in
    // all rows, so it has no column.
    void vipCard() {
        QFETCH(bool, isVip);
        QFETCH(bool, admin);
        QFETCH(qint64, daysLeft);
        QFETCH(QDateTime, expiresAt);
        QFETCH(bool, payments);
        VipStatus vip;
        vip.isVip = isVip;
        vip.isSuperadmin = admin;
        vip.daysLeft = daysLeft;
        vip.expiresAt = expiresAt;
        const VipCardModel card = vipCardModel(vip, payments);
        QCOMPARE(card.title, u"VIP"_s);
        QTEST(card.status, "status");
        QTEST(card.detail, "detail");
        QTEST(card.action, "action");
        // value_or turns a missing note into an empty string, because the column holds a plain
        // QString.
        QTEST(card.note.value_or(QString()), "note");
        // The headline is "VIP · " and the status with its first letter in lower case: "Chưa có
        // VIP" gives "VIP · chưa có VIP", where the later capitals stay.
        QTEST(card.desktopHeadline(), "headline");
    }

    // 23:30 UTC is already the next day in the viewer's zone.
    void datesAreLocal() {
        QCOMPARE(formatDateVi(QDateTime(QDate(2025, 3, 1), QTime(23, 30), Qt::UTC)), u"02/03/2025"_s);
    }

    void initials_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("initials");
        // The first and the last word count: "nguyễn văn an" gives N and A, not N and V, and both
        // are put in upper case.
        QTest::newRow("two words and more") << u"nguyễn văn an"_s << u"x@y.vn"_s << u"NA"_s;
        QTest::newRow("one word with an accent") << u"Ánh"_s << QString() << u"Á"_s;
        // A name of blanks counts as no name, so the e-mail's first letter is used.
        QTest::newRow("blank name, e-mail") << u"   "_s << u"an@tavirelo.vn"_s << u"A"_s;
        // U+1D400 takes two UTF-16 units in a QString. Taking one QChar would leave half a pair,
        // which is not a valid character.
        QTest::newRow("surrogate pair kept whole") << u"\U0001D400bc"_s << QString() << u"\U0001D400"_s;
        QTest::newRow("nothing") << QString() << QString() << u"?"_s;
    }
    void initials() {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QTEST(accountInitials(name, email), "initials");
    }

    // The account page's titles: a label from type and platform, then " · " and the trimmed name
    // if one is left.
    void accountDeviceTitles_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::newRow("LG TV with blanks") << u"tv"_s << u"webos"_s << u" Phòng khách "_s << u"TV LG · Phòng khách"_s;
        QTest::newRow("unknown type") << u"watch"_s << QString() << QString() << u"Thiết bị"_s;
        // On this page a desktop that is not macOS is labelled Windows; devicesPageMeta expects
        // the neutral "Máy tính" from the devices page for the same pair.
        QTest::newRow("desktop of another system") << u"desktop"_s << u"linux"_s << QString() << u"Windows"_s;
        QTest::newRow("Mac") << u"desktop"_s << u"macos"_s << u"MacBook"_s << u"macOS · MacBook"_s;
        // A name of blanks leaves the label alone, without a trailing separator.
        QTest::newRow("other TV") << u"tv"_s << u"androidtv"_s << u"  "_s << u"Android TV"_s;
    }
    void accountDeviceTitles() {
        QFETCH(QString, type);
        QFETCH(QString, platform);
        QFETCH(QString, name);
        auth::AuthDevice d;
        d.type = type;
        d.platform = platform;
        d.name = name;
        QTEST(account::deviceTitle(d), "title");
    }

    // The account page orders by the current flag and the last use only; devices never seen come last.
    void accountDevicesOrder() {
        // One instant serves for building the devices and for their texts, so the offsets stay
        // exact however long the test runs.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // "me" was last used nine days ago, before "old" with three, and still comes first because
        // its current flag outranks the time.
        const QList<auth::AuthDevice> sorted =
            account::sortDevices({device(u"never"_s), device(u"old"_s, now.addDays(-3)), device(u"me"_s, now.addDays(-9), {}, true),
                                  device(u"recent"_s, now.addSecs(-60))});
        QCOMPARE(ids(sorted), (QStringList{u"me"_s, u"recent"_s, u"old"_s, u"never"_s}));
        QCOMPARE(account::deviceMeta(sorted[0], now), u"Đang dùng"_s);
        QCOMPARE(account::deviceMeta(sorted[3], now), u"Chưa rõ lần dùng cuối"_s);
        // Just the opening words are compared, since the rest depends on the time at which the
        // test runs.
        QVERIFY(account::deviceMeta(sorted[1], now).startsWith(u"Xem lần cuối "_s));
    }

    // Expected titles and remaining times; the movie is "Tàu Ma" in all rows.
    void historyTexts_data() {
        QTest::addColumn<QString>("episode");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("meta");
        // 1200 − 1190 leaves 10 seconds, shown as 1 minute, so an unfinished episode doesn't read
        // "0 phút".
        QTest::newRow("ten seconds left") << u"Tập cuối"_s << qint64(1190) << qint64(1200) << false << u"Tàu Ma · Tập cuối"_s << u"Còn 1 phút"_s;
        // A title of digits alone gets "Tập " in front, while "Tập cuối" above is kept as it is.
        // 1500 seconds are 25 minutes.
        QTest::newRow("number alone") << u"07"_s << qint64(0) << qint64(1500) << false << u"Tàu Ma · Tập 07"_s << u"Còn 25 phút"_s;
        // The completed flag outranks the position: 3 of 1200 seconds still reads as watched to
        // the end.
        QTest::newRow("completed") << QString() << qint64(3) << qint64(1200) << true << u"Tàu Ma"_s << u"Đã xem hết"_s;
        // A position beyond the duration counts as finished even without the flag, so no negative
        // remainder is shown.
        QTest::newRow("past the end") << QString() << qint64(1300) << qint64(1200) << false << u"Tàu Ma"_s << u"Đã xem hết"_s;
        // With no duration there is no remainder to work out, and the text is empty. A blank
        // episode title adds nothing to the movie's title.
        QTest::newRow("no duration, never watched") << u"  "_s << qint64(0) << qint64(0) << false << u"Tàu Ma"_s << QString();
    }
    void historyTexts() {
        QFETCH(QString, episode);
        QFETCH(qint64, position);
        QFETCH(qint64, duration);
        QFETCH(bool, completed);
        HistoryItem item;
        item.movie.title = u"Tàu Ma"_s;
        item.episode.title = episode;
        item.positionSec = position;
        item.durationSec = duration;
        item.completed = completed;
        QTEST(library::historyTitle(item), "title");
        QTEST(historyMeta(item, QDateTime::currentDateTimeUtc()), "meta");
    }

    // True means that the link takes the place of the current location, so there is no way back to
    // the account page by popping; false means that it is pushed above it.
    void linksThatReplace() {
        QVERIFY(accountOpenReplaces(u"/da-tai"_s));
        QVERIFY(accountOpenReplaces(u"/tu-bao-cac"_s));
        QVERIFY(!accountOpenReplaces(u"/ho-so"_s));
    }

    // This machine first, then by the last use with createdAt standing in; undated devices last, in order.
    void devicesPageOrder() {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // The second argument names this machine; no device here has its current flag set. "row"
        // leads although it was used 30 days ago, and "a" and "b", with no date at all, keep the
        // order they came in.
        const QList<auth::AuthDevice> sorted = devices::sortDevices(
            {device(u"a"_s), device(u"b"_s), device(u"created"_s, {}, now.addDays(-1)), device(u"seen"_s, now.addSecs(-5)),
             device(u"row"_s, now.addDays(-30))},
            u"row"_s);
        QCOMPARE(ids(sorted), (QStringList{u"row"_s, u"seen"_s, u"created"_s, u"a"_s, u"b"_s}));
    }

    // The rows are read against a "now" of 10 May 2026, 00:01 local time.
    void lastSeen_data() {
        QTest::addColumn<QDateTime>("seen");
        QTest::addColumn<QString>("text");
        // Two minutes before "now", yet yesterday: calendar days count, not spans of 24 hours.
        QTest::newRow("yesterday 23:59") << local(2026, 5, 9, 23, 59) << u"hôm qua"_s;
        QTest::newRow("earlier today") << local(2026, 5, 10, 0, 0) << u"hôm nay"_s;
        // A time ahead of this clock, as from a device whose clock runs fast, reads as today
        // instead of a negative number of days.
        QTest::newRow("in the future") << local(2026, 5, 12, 8, 0) << u"hôm nay"_s;
        QTest::newRow("six days") << local(2026, 5, 4, 10, 0) << u"6 ngày trước"_s;
        QTest::newRow("eight days") << local(2026, 5, 2, 10, 0) << u"02/05/2026"_s;
    }
    void lastSeen() {
        QFETCH(QDateTime, seen);
        const QDateTime now = local(2026, 5, 10, 0, 1);
        // Both times go in as UTC, so the function must compare local days. 23:59 and 00:01 local
        // are 16:59 and 17:01 UTC on the same 9 May; comparing UTC dates would give "hôm nay"
        // instead of "hôm qua".
        QTEST(devices::lastSeenText(seen.toUTC(), now.toUTC()), "text");
    }

    // The second argument of deviceMeta says whether the row is this machine: then the text is
    // "Đang dùng" with the trimmed version, otherwise the last use.
    void devicesPageMeta() {
        auth::AuthDevice current = device(u"me"_s);
        current.appVersion = u" 2.3.0 "_s;
        QCOMPARE(devices::deviceMeta(current, true, QDateTime::currentDateTimeUtc()), u"Đang dùng · bản 2.3.0"_s);
        auth::AuthDevice other = device(u"tv"_s, local(2026, 5, 9, 23, 59).toUTC());
        QCOMPARE(devices::deviceMeta(other, false, local(2026, 5, 10, 0, 1).toUTC()), u"Xem lần cuối hôm qua"_s);
        // The limit passed in appears in the second rule, so the text follows the number given.
        QVERIFY(devices::deviceRules(2)[1].startsWith(u"Mỗi lúc chỉ xem được trên 2 thiết bị."_s));
        QCOMPARE(devices::deviceTypeLabel(u"desktop"_s, u"linux"_s), u"Máy tính"_s);
    }

    // An empty error column means that the name is accepted. Length is counted in code points,
    // with 60 still allowed.
    void deviceNames_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("blanks only") << u"   \t "_s << u"Tên thiết bị không được để trống"_s;
        // 60 letters typed, each with a separate combining accent: 120 code points.
        QTest::newRow("combining accents") << QString(u"a\u0301"_s).repeated(60) << u"Tên thiết bị tối đa 60 ký tự"_s;
        // A zero-width space can't be seen, so two names could look alike and differ; it is
        // refused, not stripped.
        QTest::newRow("zero-width space") << u"TV\u200Bkhách"_s << u"Tên thiết bị có ký tự không hợp lệ"_s;
        QTest::newRow("angle bracket") << u"<b>TV</b>"_s << u"Tên thiết bị có ký tự không hợp lệ"_s;
        QTest::newRow("60 letters with accents") << QString(u"á"_s).repeated(60) << QString();
        // 60 of these letters are 120 UTF-16 units, so a check on QString::size() would refuse
        // them.
        QTest::newRow("astral letters count once") << QString(u"\U0001D400"_s).repeated(60) << QString();
    }
    void deviceNames() {
        QFETCH(QString, text);
        QTEST(devices::validateDeviceName(text).value_or(QString()), "error");
    }

    void namesAreNormalised() {
        // Blanks at the ends go, and a run of blanks, tabs or line breaks inside becomes one
        // space.
        QCOMPARE(devices::normalizeDeviceName(u"  TV \t  phòng\nkhách "_s), u"TV phòng khách"_s);
    }

    // Tells "the server has no such call" from "this call failed". A wrong true would turn
    // renaming off for the run.
    void renameUnsupported_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("unsupported");
        QTest::newRow("405") << 405 << u"BAD_RESPONSE"_s << true;
        // The code decides for a 404: BAD_RESPONSE marks an answer without the service's own
        // error, whereas NOT_FOUND in the next row is the service saying that the device is gone.
        QTest::newRow("bare 404") << 404 << u"BAD_RESPONSE"_s << true;
        QTest::newRow("service NOT_FOUND") << 404 << u"NOT_FOUND"_s << false;
        QTest::newRow("server error") << 500 << u"SERVER_ERROR"_s << false;
    }
    void renameUnsupported() {
        QFETCH(int, status);
        QFETCH(QString, code);
        const auto failure = std::make_exception_ptr(network::ApiException(code, u"x"_s, status));
        QTEST(devices::isDeviceRenameUnsupported(failure), "unsupported");
        // An exception of another type has no status to look at; it gives false and must not
        // escape from the check.
        QVERIFY(!devices::isDeviceRenameUnsupported(std::make_exception_ptr(std::runtime_error("x"))));
    }

    // However often the page opens, each package is listed once; the fonts' licences are read from the
    // embedded files.
    void licencesRegisterOnce() {
        // The second call stands for opening the page again; the list below must not grow from it.
        registerAccountLicenses();
        registerAccountLicenses();
        const QList<LicensePackage> packages = LicenseRegistry::packages();
        QStringList names;
        for (const LicensePackage& package : packages) names << package.name;
        // The order is part of the check, and the lookups by index below rely on it: 2 is FFmpeg,
        // 8 is Be Vietnam Pro, the last is Noto Serif.
        QCOMPARE(names, (QStringList{u"Qt 6"_s, u"libmpv"_s, u"FFmpeg"_s, u"libass"_s, u"SQLite"_s, u"OpenSSL 3"_s,
                                     u"QCoro"_s, u"libqrencode"_s, u"Be Vietnam Pro"_s, u"Noto Serif"_s}));
        for (const LicensePackage& package : packages) QCOMPARE(package.licenses.size(), 1);
        const QStringList font = packages[8].licenses.first();
        QVERIFY(font.first().startsWith(u"Copyright 2021 The Be Vietnam Pro Project Authors"_s));
        // A licence is a list of paragraphs; joining them with spaces finds the heading even where
        // it is split between two.
        QVERIFY(font.join(u' ').contains(u"SIL OPEN FONT LICENSE Version 1.1"_s));
        const QStringList serif = packages.last().licenses.first();
        QVERIFY(serif.first().startsWith(u"Copyright "_s) && serif.first().contains(u"Google"_s));
        QVERIFY(serif.join(u' ').contains(u"SIL OPEN FONT LICENSE Version 1.1"_s));
        const QStringList ffmpeg = packages[2].licenses.first();
        QVERIFY(ffmpeg.last().startsWith(u"Toàn văn giấy phép: "_s));
        QCOMPARE(ffmpeg.last().count(u'\n'), 2);  // the three reference lines, one paragraph
    }
};

// Lets a QVariant hold VipAction, as the action column needs. The macro must stand outside all
// namespaces, so the type is written in full.
Q_DECLARE_METATYPE(tavirelo::account::VipAction)

QTEST_GUILESS_MAIN(TestAccountPageRules)
#include "tst_account_page_rules.moc"

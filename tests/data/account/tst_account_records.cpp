// The account readers and the user, VIP and title-reference records: every JSON value gives a record.

#include "data/account/account_json.h"
#include "data/account/app_user.h"
#include "data/account/movie_ref.h"
#include "data/account/vip_status.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtTest/QtTest>

#include <limits>

using namespace tavirelo;
using namespace tavirelo::account_json;

namespace {

// One JSON value written as text, decoded as the service's answers are.
QJsonValue json(const char* text) {
    // The brackets make a bare value such as 42 or "x" an array of one, since fromJson expects an
    // array or object at the top level. Text that fails to parse gives an empty array, so at(0) is
    // then an undefined value.
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

// Text that is no JSON object gives an empty object rather than an error, so a typo in a literal
// shows up as absent fields.
QJsonObject object(const char* text) {
    return json(text).toObject();
}

// Looking up an absent key gives an undefined value, which Qt keeps apart from JSON null. Rows
// named "missing" use it beside the null rows.
const QJsonValue kMissing = QJsonObject().value(QStringLiteral("nothing"));

}  // namespace

// Qt Test runs a slot once for each row filled in by the slot of the same name ending in _data,
// and QFETCH picks the columns by name. The column names and types must therefore agree in both
// slots.
class TestAccountRecords : public QObject {
    Q_OBJECT
private slots:
    void strOfEveryKind_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("expected");
        // The blanks at both ends must survive, as text is passed through without trimming.
        QTest::newRow("text unchanged") << json("\" Tập 5 \"") << QStringLiteral(" Tập 5 ");
        QTest::newRow("integer") << json("42") << QStringLiteral("42");
        QTest::newRow("fraction") << json("1.5") << QStringLiteral("1.5");
        QTest::newRow("whole double is an integer in JSON") << QJsonValue(2.0) << QStringLiteral("2");
        // Exponent form begins at 1e21; 1e20 in the next row is still written out in full.
        QTest::newRow("large double") << json("1e21") << QStringLiteral("1e+21");
        // 1e20 is above the 64-bit integer limit of about 9.2e18, so it stays a double and gets
        // ".0", while 2.0 above becomes plain "2".
        QTest::newRow("below 21 digits") << QJsonValue(1e20) << QStringLiteral("100000000000000000000.0");
        QTest::newRow("small") << QJsonValue(0.000001) << QStringLiteral("0.000001");
        // Small numbers switch to exponent form too: 0.000001 is still plain, 1.5e-7 is not.
        QTest::newRow("tiny") << QJsonValue(1.5e-7) << QStringLiteral("1.5e-7");
        QTest::newRow("negative") << QJsonValue(-12.25) << QStringLiteral("-12.25");
        QTest::newRow("true") << json("true") << QStringLiteral("fallback");
        QTest::newRow("null") << json("null") << QStringLiteral("fallback");
        QTest::newRow("map") << json("{}") << QStringLiteral("fallback");
        QTest::newRow("missing") << kMissing << QStringLiteral("fallback");
        // JSON has no notation for infinity, so the value is built directly instead of being
        // parsed.
        QTest::newRow("not finite") << QJsonValue(std::numeric_limits<double>::infinity()) << QStringLiteral("fallback");
    }
    void strOfEveryKind() {
        QFETCH(QJsonValue, value);
        QFETCH(QString, expected);
        QCOMPARE(jStr(value, QStringLiteral("fallback")), expected);
    }

    // Stricter than jStr: the number 5 gives none here, where jStr would give "5", and empty text
    // counts as none.
    void strOrNullTakesOnlyNonEmptyText() {
        QCOMPARE(jStrOrNull(json("\"c1\"")), std::optional<QString>(QStringLiteral("c1")));
        QCOMPARE(jStrOrNull(json("\"\"")), std::nullopt);
        QCOMPARE(jStrOrNull(json("5")), std::nullopt);
        QCOMPARE(jStrOrNull(kMissing), std::nullopt);
    }

    void intOfEveryKind_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<qint64>("expected");  // 9 is the fallback given
        QTest::newRow("integer") << json("42") << qint64(42);
        QTest::newRow("fraction truncated") << json("7.9") << qint64(7);
        // Truncation drops the fraction, so -1.5 becomes -1; rounding down would give -2.
        QTest::newRow("negative toward zero") << json("-1.5") << qint64(-1);
        QTest::newRow("text") << json("\"12\"") << qint64(12);
        QTest::newRow("text with blanks") << json("\"  -3 \"") << qint64(-3);
        // Text must hold a whole number. "1.5" gives the fallback although the JSON number 7.9
        // above is truncated to 7.
        QTest::newRow("text fraction") << json("\"1.5\"") << qint64(9);
        QTest::newRow("text no number") << json("\"abc\"") << qint64(9);
        // 1e300 is a valid double but far outside qint64. Converting such a value, or NaN, to an
        // integer is undefined in C++, so the range has to be checked before the cast.
        QTest::newRow("beyond 64 bits") << json("1e300") << qint64(9);
        QTest::newRow("not finite") << QJsonValue(std::numeric_limits<double>::quiet_NaN()) << qint64(9);
        QTest::newRow("bool") << json("true") << qint64(9);
        QTest::newRow("null") << json("null") << qint64(9);
    }
    void intOfEveryKind() {
        QFETCH(QJsonValue, value);
        QFETCH(qint64, expected);
        // The fallback 9 differs from every number the other rows expect, so a row that wrongly
        // falls back cannot pass.
        QCOMPARE(jInt(value, 9), expected);
    }

    void doubleListAndMapReaders() {
        // Without a fallback argument, text that is no number and a boolean both give 0.0.
        QCOMPARE(jDouble(json("\"2.5\"")), 2.5);
        QCOMPARE(jDouble(json("\"hai\"")), 0.0);
        QCOMPARE(jDouble(json("3")), 3.0);
        QCOMPARE(jDouble(json("true")), 0.0);

        // Entries that are no maps are dropped and the rest keep their order: of four entries, the
        // maps with n = 1 and n = 2 remain.
        const QList<QJsonObject> maps = jList(json("[{\"n\":1}, 5, \"x\", {\"n\":2}]"));
        QCOMPARE(maps.size(), 2);
        QCOMPARE(maps.at(0).value(QStringLiteral("n")).toInt(), 1);
        QCOMPARE(maps.at(1).value(QStringLiteral("n")).toInt(), 2);
        QVERIFY(jList(json("{\"n\":1}")).isEmpty());

        // jMap gives an empty map for a wrong kind, so it cannot tell [1] from {}. jMapOrNull can:
        // none for the first, a map for the second.
        QVERIFY(jMap(json("[1]")).isEmpty());
        QVERIFY(!jMapOrNull(json("[1]")));
        QVERIFY(jMapOrNull(json("{}")));
    }

    void dateRule_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QDateTime>("expected");
        // The first four rows name this one moment; 10:00 at +07:00 is 03:00 UTC.
        const QDateTime utc(QDate(2025, 6, 15), QTime(3, 0), Qt::UTC);
        QTest::newRow("zulu") << json("\"2025-06-15T03:00:00Z\"") << utc;
        QTest::newRow("offset") << json("\"2025-06-15T10:00:00+07:00\"") << utc;
        QTest::newRow("microseconds") << json("\"2025-06-15T03:00:00.000000Z\"") << utc;
        QTest::newRow("space") << json("\"2025-06-15 03:00:00Z\"") << utc;
        // Text without a zone is read in the machine's local time, so the moment it names depends
        // on where the test runs.
        QTest::newRow("no zone is local") << json("\"2025-06-15T03:00:00\"")
                                          << QDateTime(QDate(2025, 6, 15), QTime(3, 0), Qt::LocalTime);
        QTest::newRow("not a date") << json("\"hôm qua\"") << QDateTime();
        // Only text is read as a date; a number gives an invalid QDateTime.
        QTest::newRow("number") << json("1718420400000") << QDateTime();
        QTest::newRow("missing") << kMissing << QDateTime();
    }
    void dateRule() {
        QFETCH(QJsonValue, value);
        QFETCH(QDateTime, expected);
        const QDateTime read = jDate(value);
        QCOMPARE(read, expected);
        // QDateTime compares moments, so a result in another time spec could still be equal. The
        // spec is checked separately to tell UTC from local results.
        if (expected.isValid()) QCOMPARE(read.timeSpec(), expected.timeSpec());
    }

    void userReadsOnlyValuesOfTheirOwnKind() {
        // An array, null and bare text all give the default user instead of an error.
        for (const char* odd : {"[1, 2]", "null", "\"Khang\""}) {
            QCOMPARE(AppUser::fromJson(json(odd)), AppUser());
        }
        // One object read by strict and lenient readers. AppUser refuses the numeric id and the
        // text "12", leaving an empty id and 0, but truncates 35.9 to 35. MovieRef turns the same
        // id into "42", and jInt reads the same text as 12.
        const QJsonObject numeric = object(R"({"id": 42, "name": "Khang", "tuvi": "12", "linhthach": 35.9})");
        const AppUser user = AppUser::fromJson(numeric);
        QCOMPARE(user.id, QString());
        QCOMPARE(user.name, QStringLiteral("Khang"));
        QCOMPARE(user.tuvi, qint64(0));
        QCOMPARE(user.linhthach, qint64(35));
        QCOMPARE(MovieRef::fromJson(numeric).id, QStringLiteral("42"));
        QCOMPARE(jInt(numeric.value(QStringLiteral("tuvi"))), qint64(12));
    }

    void userRoundTripAndCopy() {
        // The values are matched to the members by position, so reordering the fields of AppUser
        // would shift them here.
        const AppUser user{QStringLiteral("65f1c2a9e4b0a1d2c3f40001"), QStringLiteral("Trần Minh Khang"),
                           QStringLiteral("minhkhang.tran@tavirelo.test"), QStringLiteral("https://anh.vn/a.png"), 1280, 350};
        QCOMPARE(AppUser::fromJson(user.toJson()), user);
        // Equal users must hash equally, or lookups in QHash and QSet would miss them.
        QCOMPARE(qHash(AppUser::fromJson(user.toJson())), qHash(user));

        // Only the two named fields are set. copyWith keeps the user's own value for each field
        // left out, which the checks on avatar, id and linhthach confirm.
        const AppUser renamed = user.copyWith({.name = QStringLiteral("Khang"), .tuvi = 1300});
        QCOMPARE(renamed.name, QStringLiteral("Khang"));
        QCOMPARE(renamed.tuvi, qint64(1300));
        QCOMPARE(renamed.avatar, user.avatar);
        QCOMPARE(renamed.id, user.id);
        QCOMPARE(renamed.linhthach, user.linhthach);
        QVERIFY(renamed != user);
    }

    void vipNumbers_data() {
        QTest::addColumn<QJsonValue>("daysLeft");
        QTest::addColumn<qint64>("expectedDays");
        QTest::addColumn<QJsonValue>("months");
        QTest::addColumn<int>("expectedMonths");  // 0 stands for none
        QTest::newRow("2.9 and 6.0") << json("2.9") << qint64(2) << QJsonValue(6.0) << 6;
        // Both numbers are truncated toward zero: -1.5 gives -1 day and 12.7 gives 12 months.
        QTest::newRow("-1.5 and 12.7") << json("-1.5") << qint64(-1) << json("12.7") << 12;
        // Text gives 0 days, unlike jInt, which would read the "3". The month count 3 is a proper
        // number and still gives none; among the rows only 6 and 12 are kept.
        QTest::newRow("text and 3") << json("\"3\"") << qint64(0) << json("3") << 0;
        QTest::newRow("missing and text") << kMissing << qint64(0) << json("\"6\"") << 0;
    }
    void vipNumbers() {
        QFETCH(QJsonValue, daysLeft);
        QFETCH(qint64, expectedDays);
        QFETCH(QJsonValue, months);
        QFETCH(int, expectedMonths);
        // Inserting an undefined value into a QJsonObject leaves the key out, so the kMissing row
        // really tests an object without daysLeft.
        const VipStatus status = VipStatus::fromJson(
            QJsonObject{{QStringLiteral("isVip"), true}, {QStringLiteral("daysLeft"), daysLeft}, {QStringLiteral("lastPlanMonths"), months}});
        QCOMPARE(status.daysLeft, expectedDays);
        QCOMPARE(status.lastPlanMonths, expectedMonths ? std::optional<int>(expectedMonths) : std::nullopt);
    }

    void vipFlagsMustBeBooleans() {
        QCOMPARE(VipStatus::fromJson(json("[]")), VipStatus::notVip());
        // Neither the text "true" nor the number 1 counts as true, so a malformed answer cannot
        // grant VIP or superadmin.
        const VipStatus status = VipStatus::fromJson(object(R"({"isVip": "true", "isSuperadmin": 1})"));
        QVERIFY(!status.isVip);
        QVERIFY(!status.isSuperadmin);
    }

    void reminderStageIsExact() {
        // Stage names are matched exactly: "D7" has the wrong case and "d14" is unknown. Only the
        // stage is lost; the key and the banner flag of the same reminder are still read.
        for (const char* stage : {"D7", "d14"}) {
            const VipReminder reminder = VipReminder::fromJson(
                QJsonObject{{QStringLiteral("stage"), QLatin1String(stage)}, {QStringLiteral("key"), QStringLiteral("vip-1-d7")},
                            {QStringLiteral("showBanner"), true}});
            QVERIFY(!reminder.stage);
            QCOMPARE(reminder.key, std::optional<QString>(QStringLiteral("vip-1-d7")));
            QVERIFY(reminder.showBanner);
        }
        // A known stage survives beside odd fields: the empty key becomes none and the number 1
        // does not switch the banner on.
        const VipReminder expired = VipReminder::fromJson(object(R"({"stage": "expired", "key": "", "showBanner": 1})"));
        QCOMPARE(expired.stage, std::optional(VipReminderStage::expired));
        QVERIFY(!expired.key);
        QVERIFY(!expired.showBanner);
    }

    void vipStatusRoundTrip_data() {
        QTest::addColumn<QJsonObject>("answer");
        // 10:00:00.250 at +07:00 must come back as 03:00:00.250Z, so the milliseconds have to
        // survive the change to UTC.
        QTest::newRow("full") << object(R"({"isVip": true, "isSuperadmin": false, "expiresAt": "2025-07-01T10:00:00.250+07:00",
            "daysLeft": 3, "reminder": {"stage": "d3", "key": "vip-42-d3", "showBanner": true}, "lastPlanMonths": 6})");
        QTest::newRow("nothing optional") << object(R"({"isVip": false, "expiresAt": null, "lastPlanMonths": null})");
    }
    void vipStatusRoundTrip() {
        QFETCH(QJsonObject, answer);
        const VipStatus status = VipStatus::fromJson(answer);
        const QJsonObject cached = status.toJson();
        // The second reading is compared with the first record, not with the answer, because
        // toJson writes a normal form, for example dates in UTC.
        QCOMPARE(VipStatus::fromJson(cached), status);
        QCOMPARE(qHash(VipStatus::fromJson(cached)), qHash(status));
        if (status.expiresAt.isValid()) {
            QCOMPARE(status.expiresAt.timeSpec(), Qt::UTC);
            QCOMPARE(cached.value(QStringLiteral("expiresAt")).toString(), QStringLiteral("2025-07-01T03:00:00.250Z"));
            QCOMPARE(cached.value(QStringLiteral("reminder")).toObject().value(QStringLiteral("stage")).toString(), QStringLiteral("d3"));
        } else {
            // isNull is false for an absent key, so these checks require toJson to write an
            // explicit null for each empty value.
            QVERIFY(cached.value(QStringLiteral("expiresAt")).isNull());
            QVERIFY(cached.value(QStringLiteral("lastPlanMonths")).isNull());
            QVERIFY(cached.value(QStringLiteral("reminder")).toObject().value(QStringLiteral("key")).isNull());
        }
    }

    // For a value that is no object, fromJson gives the default reference and tryFromJson gives
    // none. Inside an object the number 5 still becomes the text "5".
    void movieRefOfAnyValue() {
        QCOMPARE(MovieRef::fromJson(json("7")), MovieRef());
        QVERIFY(!MovieRef::tryFromJson(json("\"dau-pha\"")));
        const std::optional<MovieRef> ref = MovieRef::tryFromJson(
            object(R"({"id": "dc47", "alias": "dau-pha-thuong-khung", "title": "Đấu Phá Thương Khung", "poster": 5})"));
        QVERIFY(ref);
        QCOMPARE(ref->alias, QStringLiteral("dau-pha-thuong-khung"));
        QCOMPARE(ref->poster, QStringLiteral("5"));
    }

    void gadgetsShowNoneAsNull() {
        // The answer has no lastPlanMonths and no stage. Read through the meta-object, as QML
        // does, both must be null variants and not 0 or a first enum value.
        const VipStatus status = VipStatus::fromJson(object(R"({"isVip": true, "reminder": {"key": "k"}})"));
        const QMetaObject& meta = VipStatus::staticMetaObject;
        QVERIFY(meta.property(meta.indexOfProperty("lastPlanMonths")).readOnGadget(&status).isNull());
        // The nested reminder arrives as a VipReminder inside the variant, so its own properties
        // can be read in turn.
        const QVariant reminder = meta.property(meta.indexOfProperty("reminder")).readOnGadget(&status);
        QCOMPARE(reminder.value<VipReminder>().key, std::optional<QString>(QStringLiteral("k")));
        const QMetaObject& reminderMeta = VipReminder::staticMetaObject;
        QVERIFY(reminderMeta.property(reminderMeta.indexOfProperty("stage")).readOnGadget(&status.reminder).isNull());
    }
};

// Runs on a QCoreApplication without a GUI. The .moc include below is needed because the Q_OBJECT
// class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestAccountRecords)
#include "tst_account_records.moc"

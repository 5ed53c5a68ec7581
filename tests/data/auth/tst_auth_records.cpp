// Reading the authentication answers: the device-limit refusal's devices, string lists, the sign-in and
// /auth/me records.

#include "data/auth/auth_records.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::auth;
using network::ApiException;

namespace {

// A literal that does not parse gives a null document and so an empty object: a slip in a test's
// JSON shows up as missing fields, not as a parse error.
QJsonObject object(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

QJsonArray array(const char* json) {
    return QJsonDocument::fromJson(json).array();
}

// Both parts travel in the details: one fixed existingDevice and the list under test. Keeping the
// first constant shows that it is read apart from whatever the list holds.
ApiException deviceLimitRefusal(const QJsonArray& devices) {
    return ApiException(QStringLiteral("DEVICE_LIMIT"), QStringLiteral("Đã đủ thiết bị."), 409,
                        {{QStringLiteral("existingDevice"), QJsonObject{{QStringLiteral("type"), QStringLiteral("desktop")},
                                                                      {QStringLiteral("name"), QStringLiteral("Laptop")},
                                                                      {QStringLiteral("lastSeenAt"), QStringLiteral("2024-05-01T10:00:00+07:00")}}},
                         {QStringLiteral("devices"), devices}});
}

}  // namespace

// Each test feeds hand-written JSON to a reader and checks what becomes of wrong types, blanks and
// missing fields. No server or event loop takes part, so a failure here points at the reading
// itself.
class TestAuthRecords : public QObject {
    Q_OBJECT

private slots:
    // Of the first ten rows a, b, c, i and j stay. Dropped are d (unknown kind), e (no type), f
    // (capital letter, so the match is exact), g (numeric type) and the bare string "h". Rows k
    // and l have known kinds but stand eleventh and twelfth.
    void deviceLimitListsKnownKindsOfTheFirstTen_data() {
        QTest::addColumn<QJsonArray>("devices");
        QTest::addColumn<QStringList>("names");
        // Twelve rows: the last two lie beyond the ten that are looked at.
        QTest::newRow("twelve") << array(R"([{"type":"desktop","name":"a"},{"type":"phone","name":"b"},{"type":"tv","name":"c"},
            {"type":"watch","name":"d"},{"name":"e"},{"type":"Desktop","name":"f"},{"type":3,"name":"g"},"h",
            {"type":"phone","name":"i"},{"type":"tv","name":"j"},{"type":"desktop","name":"k"},{"type":"phone","name":"l"}])")
                                << QStringList{"a", "b", "c", "i", "j"};
        QTest::newRow("not an array") << QJsonArray() << QStringList();
    }
    void deviceLimitListsKnownKindsOfTheFirstTen() {
        QFETCH(QJsonArray, devices);
        QFETCH(QStringList, names);
        const DeviceLimitException limit(deviceLimitRefusal(devices));
        QStringList read;
        for (const ExistingDevice& device : limit.devices) read.append(device.name);
        QCOMPARE(read, names);
        QCOMPARE(limit.code(), QStringLiteral("DEVICE_LIMIT"));
        QCOMPARE(limit.statusCode(), std::optional<int>(409));
        QCOMPARE(limit.message(), QStringLiteral("Đã đủ thiết bị."));
        QCOMPARE(limit.existingDevice.name, QStringLiteral("Laptop"));
        // The answer says 10:00 at +07:00, which is 03:00 UTC on the same day.
        QCOMPARE(limit.existingDevice.lastSeenAt, std::optional(QDateTime(QDate(2024, 5, 1), QTime(3, 0), Qt::UTC)));
    }

    void stringListsKeepNonBlankStringsUntrimmed() {
        // Blanks count only for deciding whether a string is kept: "  " and "" go, as do the
        // number and null, while the question keeps the blanks at its ends.
        QCOMPARE(readStringList(array(R"(["  ", 7, " Tên thú cưng? ", null, ""])")), QStringList{" Tên thú cưng? "});
        // A lone string is not taken as a list of one.
        QCOMPARE(readStringList(QJsonValue(QStringLiteral("Tên thú cưng?"))), QStringList());
    }

    void aSignInAnswerWithoutTokensIsRefused() {
        try {
            AuthSession::fromJson(object(R"({"accessToken":"at","user":{"id":"u1"}})"));
            QFAIL("an answer without a refresh token was taken");
        } catch (const ApiException& error) {
            QCOMPARE(error.code(), QStringLiteral("BAD_RESPONSE"));
            QCOMPARE(error.message(), QStringLiteral("Phản hồi đăng nhập không hợp lệ."));
            // The failure arises while reading the body, so there is no HTTP status to report.
            QCOMPARE(error.statusCode(), std::nullopt);
            QVERIFY(error.error().isEmpty());
        }
        const AuthSession session = AuthSession::fromJson(object(R"({"accessToken":"at","refreshToken":"rt",
            "device":{"id":"6652c0de0000000000000001","type":"desktop","name":"PC"},"user":{"id":"u1"},
            "needsSecurityQuestion":true,"mustChangePassword":"true"})"));
        QCOMPARE(session.tokens.accessToken, QStringLiteral("at"));
        // Comparing the whole object also shows that fields the answer lacked are left out when
        // the device is written back.
        QCOMPARE(session.device.toJson(), object(R"({"id":"6652c0de0000000000000001","type":"desktop","name":"PC"})"));
        QVERIFY(session.needsSecurityQuestion);
        QVERIFY(!session.mustChangePassword);  // only the JSON value true
    }

    void meResultTakesNonEmptyDeviceTexts_data() {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<std::optional<QString>>("rowId");
        QTest::addColumn<std::optional<QString>>("type");
        QTest::newRow("both") << object(R"({"device":{"id":"abc","type":"tv"}})") << std::optional<QString>("abc")
                              << std::optional<QString>("tv");
        // An empty id and a numeric type both read as absent, so callers need to test only for
        // nullopt.
        QTest::newRow("empty and number") << object(R"({"device":{"id":"","type":5}})") << std::optional<QString>()
                                          << std::optional<QString>();
        QTest::newRow("not an object") << object(R"({"device":"abc"})") << std::optional<QString>() << std::optional<QString>();
    }
    void meResultTakesNonEmptyDeviceTexts() {
        QFETCH(QJsonObject, answer);
        QFETCH(std::optional<QString>, rowId);
        QFETCH(std::optional<QString>, type);
        const MeResult me = MeResult::fromJson(answer);
        QCOMPARE(me.deviceRowId, rowId);
        QCOMPARE(me.deviceType, type);
    }

    void deviceRowsAndCounts() {
        const AuthDevice device = AuthDevice::fromJson(object(R"({"id":"r1","type":"phone","lastSeenAt":"2024-05-01T10:00:00+07:00",
            "createdAt":"hôm qua","current":1,"name":null})"));
        QCOMPARE(device.lastSeenAt, std::optional(QDateTime(QDate(2024, 5, 1), QTime(3, 0), Qt::UTC)));
        // QDateTime equality compares instants, so the check above would also pass for a value
        // kept at +07:00; this one pins the stored form to UTC.
        QCOMPARE(device.lastSeenAt->timeSpec(), Qt::UTC);
        // Text that is no date gives no value and leaves the rest of the row readable.
        QCOMPARE(device.createdAt, std::nullopt);
        QVERIFY(!device.current);
        QCOMPARE(device.name, QString());
        // The fraction is cut off, not rounded (2.9 gives 2), and a number written as a string
        // counts as 0.
        QCOMPARE(ChangePasswordResult::fromJson(object(R"({"otherDevicesSignedOut":2.9})")).otherDevicesSignedOut, 2);
        QCOMPARE(ChangePasswordResult::fromJson(object(R"({"otherDevicesSignedOut":"3"})")).otherDevicesSignedOut, 0);
        // An empty question means that none is set, the same as a missing one.
        QCOMPARE(SecurityQuestionInfo::fromJson(object(R"({"question":""})")).question, std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestAuthRecords)
#include "tst_auth_records.moc"

// Reading a configuration payload: required keys, base addresses, optional sections and their defaults.

#include "core/config/app_config.h"
#include "core/config/https_urls.h"
#include "core/config/json_text.h"

#include <QtTest/QtTest>

using namespace tavirelo::config;

namespace {

// A payload from JSON text, through the same reader the verifier uses.
QJsonObject payloadFrom(const QByteArray& members) {
    // The three required keys are always valid here, so a test only writes the members it is
    // about. With no members the comma is left out too, since a trailing comma is not JSON.
    const QByteArray text = "{\"v\":1,\"issuedAt\":\"2025-03-01T00:00:00Z\",\"expiresAt\":\"2025-03-02T00:00:00Z\""
        + (members.isEmpty() ? QByteArray() : ',' + members) + '}';
    // A typing error in a test's JSON ends the run here, so it cannot pass for a rejection by the
    // code under test.
    const std::optional<QJsonValue> parsed = parseJson(text);
    if (!parsed)
        qFatal("test payload is not JSON: %s", text.constData());
    return parsed->toObject();
}

// Turns both outcomes into text that fits one table column. Only ConfigRejectedException is
// caught; another exception leaves the function and fails the test.
QString rejectionOf(const QJsonObject& payload) {
    try {
        AppConfig::fromPayload(payload);
        return QStringLiteral("accepted");
    } catch (const ConfigRejectedException& rejection) {
        return rejection.toString();
    }
}

}  // namespace

// Each slot ending in _data fills the table for the slot named without that ending, which Qt Test
// then runs once per row.
class TestAppConfig : public QObject {
    Q_OBJECT

private slots:
    // The expected texts carry the reason and the key, so a row also fails when its payload is
    // refused on account of the wrong key.
    void rejects_data() {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("outcome");
        const QString v = QStringLiteral("ConfigRejectedException(badPayload: v)");
        const QString times = QStringLiteral("ConfigRejectedException(badPayload: issuedAt/expiresAt)");
        const QString apiBase = QStringLiteral("ConfigRejectedException(insecureUrl: apiBase)");
        const QString accepted = QStringLiteral("accepted");

        QTest::newRow("v 1") << QByteArray("{\"v\":1,\"issuedAt\":\"2025-03-01T00:00:00Z\",\"expiresAt\":\"2025-03-02T00:00:00Z\"}") << accepted;
        // The 24 digits do not fit in 64 bits, yet the value is a whole number above zero and must
        // pass.
        QTest::newRow("v a large integer") << QByteArray("{\"v\":123456789012345678901234,\"issuedAt\":\"2025-03-01T00:00:00Z\",\"expiresAt\":\"2025-03-02T00:00:00Z\"}") << accepted;
        // 1.0 and 1e0 equal 1 but are refused: the rule looks at how the number is spelled in the
        // JSON text, not only at its value.
        for (const char* version : {"0", "-1", "1.5", "\"1\"", "1.0", "1e0", "null", "true"}) {
            QTest::addRow("v %s", version)
                << "{\"v\":" + QByteArray(version) + ",\"issuedAt\":\"2025-03-01T00:00:00Z\",\"expiresAt\":\"2025-03-02T00:00:00Z\"}" << v;
        }
        QTest::newRow("v missing") << QByteArray("{\"issuedAt\":\"2025-03-01T00:00:00Z\",\"expiresAt\":\"2025-03-02T00:00:00Z\"}") << v;
        // Both the version and the times are wrong here. The outcome names v, which fixes the
        // order of the checks.
        QTest::newRow("v checked first") << QByteArray("{\"v\":0}") << v;
        QTest::newRow("issuedAt without a zone") << QByteArray("{\"v\":1,\"issuedAt\":\"2025-03-01T00:00:00\",\"expiresAt\":\"2025-03-02T00:00:00Z\"}") << times;
        QTest::newRow("expiresAt a number") << QByteArray("{\"v\":1,\"issuedAt\":\"2025-03-01T00:00:00Z\",\"expiresAt\":1740873600}") << times;
        // 07:00 at +07:00 is 00:00 UTC, the same instant as expiresAt. The times are compared as
        // instants, and a lifetime of zero is refused.
        QTest::newRow("equal times") << QByteArray("{\"v\":1,\"issuedAt\":\"2025-03-01T07:00:00+07:00\",\"expiresAt\":\"2025-03-01T00:00:00Z\"}") << times;
        QTest::newRow("expiresAt before issuedAt") << QByteArray("{\"v\":1,\"issuedAt\":\"2025-03-02T00:00:00Z\",\"expiresAt\":\"2025-03-01T00:00:00Z\"}") << times;
        QTest::newRow("not a date") << QByteArray("{\"v\":1,\"issuedAt\":\"hôm qua\",\"expiresAt\":\"2025-03-01T00:00:00Z\"}") << times;

        // Puts a valid version and valid times before the member, so that nothing but the member
        // decides the outcome.
        const auto member = [](const char* name, const char* json, const QString& outcome) {
            QTest::newRow(name) << QByteArray("{\"v\":1,\"issuedAt\":\"2025-03-01T00:00:00Z\",\"expiresAt\":\"2025-03-02T00:00:00Z\",")
                    + json + '}' << outcome;
        };
        member("apiBase http", "\"apiBase\":\"http://api.example.vn\"", apiBase);
        member("apiBase with user info", "\"apiBase\":\"https://me@api.example.vn\"", apiBase);
        member("apiBase with a query", "\"apiBase\":\"https://api.example.vn/?a=1\"", apiBase);
        member("apiBase with a fragment", "\"apiBase\":\"https://api.example.vn/#a\"", apiBase);
        member("apiBase with whitespace inside", "\"apiBase\":\"https://api.example.vn/a b\"", apiBase);
        member("apiBase without a host", "\"apiBase\":\"https:///api\"", apiBase);
        member("apiBase a number", "\"apiBase\":7", apiBase);
        // Null counts as an absent address and is accepted, while the number in the row above is
        // refused as an insecure one.
        member("apiBase null", "\"apiBase\":null", accepted);
        // A value that is not a list is a bad payload; a list with a bad entry, as in the next
        // row, is an insecure address.
        member("fallbackApiBases a text", "\"fallbackApiBases\":\"https://a.example.vn\"",
               QStringLiteral("ConfigRejectedException(badPayload: fallbackApiBases)"));
        member("fallbackApiBases with a number", "\"fallbackApiBases\":[\"https://a.example.vn\",1]",
               QStringLiteral("ConfigRejectedException(insecureUrl: fallbackApiBases)"));
        // Only five fallbacks are kept, as normalisesBases shows, but the http address stands
        // seventh and still rejects the payload. The entries must therefore be checked before the
        // list is cut.
        member("fallbackApiBases with http past the fifth", "\"fallbackApiBases\":[\"https://a.vn\",\"https://b.vn\","
               "\"https://c.vn\",\"https://d.vn\",\"https://e.vn\",\"https://f.vn\",\"http://g.vn\"]",
               QStringLiteral("ConfigRejectedException(insecureUrl: fallbackApiBases)"));
        member("fallbackApiBases null", "\"fallbackApiBases\":null", accepted);
        // Optional sections of the wrong type never cost the whole payload; they are read as
        // absent or fall back to their defaults.
        member("broken optional sections", "\"pusher\":1,\"limits\":[],\"features\":\"x\",\"announcement\":{},\"support\":true",
               accepted);
    }

    void rejects() {
        QFETCH(QByteArray, payload);
        QFETCH(QString, outcome);
        const std::optional<QJsonValue> parsed = parseJson(payload);
        // The reader also accepts bare numbers and texts, and toObject() would turn those into an
        // empty object. Without this check such a row would be refused for its missing v and could
        // pass for the wrong reason.
        QVERIFY(parsed && parsed->isObject());
        QCOMPARE(rejectionOf(parsed->toObject()), outcome);
    }

    void readsTimesAsUtc() {
        const AppConfig config = AppConfig::fromPayload(parseJson(
            "{\"v\":1,\"issuedAt\":\"2025-03-01T07:00:00+07:00\",\"expiresAt\":\"2025-03-01T00:00:00.500Z\"}")->toObject());
        // 07:00 at +07:00 becomes 00:00 UTC. Comparing two QDateTime values compares instants
        // only, so the next line checks the time specification separately.
        QCOMPARE(config.issuedAt, QDateTime(QDate(2025, 3, 1), QTime(0, 0), Qt::UTC));
        QCOMPARE(config.issuedAt.timeSpec(), Qt::UTC);
        QCOMPARE(config.expiresAt, QDateTime(QDate(2025, 3, 1), QTime(0, 0, 0, 500), Qt::UTC));
        // With no tolerance the configuration is still valid one millisecond before expiresAt and
        // expired at exactly that instant. The second argument extends the validity: 299 seconds
        // late is accepted with a tolerance of 300.
        QVERIFY(!config.isExpiredAt(config.expiresAt.addMSecs(-1), std::chrono::milliseconds(0)));
        QVERIFY(config.isExpiredAt(config.expiresAt, std::chrono::milliseconds(0)));
        QVERIFY(!config.isExpiredAt(config.expiresAt.addSecs(299), std::chrono::seconds(300)));
    }

    // apiBase is trimmed, its scheme and host go to lower case, and port 443 and the closing
    // slashes are dropped. Of the eight fallbacks, the first then equals apiBase and the third
    // equals the second, so both go. Six remain and the last, g, is cut. The limit of five thus
    // counts the addresses kept, not the entries read: f is the seventh entry and stays.
    void normalisesBases() {
        const AppConfig config = AppConfig::fromPayload(payloadFrom(
            "\"apiBase\":\" HTTPS://API.Example.VN:443/api/// \","
            "\"fallbackApiBases\":[\"https://api.example.vn/api\",\"https://b.example.vn/\",\"https://B.example.vn\","
            "\"https://c.example.vn:8443/v\",\"https://[::1]:443/\",\"https://e.example.vn\",\"https://f.example.vn\","
            "\"https://g.example.vn\"]"));
        QCOMPARE(config.apiBase, std::optional<QString>(QStringLiteral("https://api.example.vn/api")));
        QCOMPARE(config.fallbackApiBases,
                 QStringList({"https://b.example.vn", "https://c.example.vn:8443/v", "https://[::1]",
                              "https://e.example.vn", "https://f.example.vn"}));
        QCOMPARE(AppConfig::fromPayload(payloadFrom({})).apiBase, std::nullopt);
    }

    // An empty `parsed` means the address is refused.
    void staticSourceAddresses_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("parsed");
        QTest::newRow("a query is allowed") << " https://raw.example.com/cfg.json?ref=main " << "https://raw.example.com/cfg.json?ref=main";
        // Unlike an API base, this address keeps its port 443, its double slash and its closing
        // slash; only the host goes to lower case. The row above keeps a query, which an API base
        // may not have.
        QTest::newRow("kept as it stands") << "https://Host.example:443//x/" << "https://host.example:443//x/";
        QTest::newRow("http") << "http://host.example/x" << QString();
        QTest::newRow("a fragment") << "https://host.example/x#y" << QString();
        QTest::newRow("user info") << "https://a:b@host.example/x" << QString();
        QTest::newRow("whitespace inside") << "https://host.example/a\tb" << QString();
        QTest::newRow("empty") << "  " << QString();
    }

    void staticSourceAddresses() {
        QFETCH(QString, text);
        QFETCH(QString, parsed);
        const std::optional<QUrl> url = parseHttpsUrl(text);
        // A refused address becomes an empty text, so one column covers both outcomes.
        QCOMPARE(url ? url->toString(QUrl::FullyEncoded) : QString(), parsed);
    }

    void realtimeSettings_data() {
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<bool>("hasPusher");
        QTest::addColumn<QString>("channelPrefix");
        QTest::addColumn<QString>("authPath");
        QTest::addColumn<bool>("realtime");
        QTest::newRow("valid") << QByteArray("\"pusher\":{\"key\":\" k1 \",\"cluster\":\"ap1\",\"channelPrefix\":\"private-u=;\","
                                             "\"authPath\":\"/api/v2/auth\"},\"features\":{\"realtime\":true}")
                               << true << "private-u=;" << "/api/v2/auth" << true;
        // The switch is on in the payload, but realtime reads false: without a usable pusher
        // section there is nothing to connect to, so the switch alone is not enough.
        QTest::newRow("cluster in capitals") << QByteArray("\"pusher\":{\"key\":\"k1\",\"cluster\":\"AP1\"},\"features\":{\"realtime\":true}")
                                             << false << QString() << QString() << false;
        // The C++ literal yields the JSON escape \n, so the cluster really ends in a line feed. A
        // pattern closed with $ would match before that last character and let it through.
        QTest::newRow("cluster with a line feed") << QByteArray("\"pusher\":{\"key\":\"k1\",\"cluster\":\"ap1\\n\"}")
                                                  << false << QString() << QString() << false;
        QTest::newRow("blank key") << QByteArray("\"pusher\":{\"key\":\"  \",\"cluster\":\"ap1\"}") << false << QString() << QString() << false;
        // A bad channel prefix or path costs only that field, which takes its default, and the
        // section stays. A path starting with // would be resolved as another host, so it does not
        // count as a path. Realtime is off because the payload has no features.
        QTest::newRow("bad prefix and a path with //") << QByteArray("\"pusher\":{\"key\":\"k\",\"cluster\":\"a-1\",\"channelPrefix\":\"a b\","
                                                                     "\"authPath\":\"//evil.example/x\"}")
                                                       << true << "private-user-" << "/api/v1/pusher/auth" << false;
        QTest::newRow("realtime switch off") << QByteArray("\"pusher\":{\"key\":\"k\",\"cluster\":\"a\"},\"features\":{\"realtime\":false}")
                                             << true << "private-user-" << "/api/v1/pusher/auth" << false;
    }

    void realtimeSettings() {
        QFETCH(QByteArray, members);
        QFETCH(bool, hasPusher);
        const AppConfig config = AppConfig::fromPayload(payloadFrom(members));
        QCOMPARE(config.pusher.has_value(), hasPusher);
        QTEST(config.features.realtime, "realtime");
        // The pusher section may only be read when the row expects one. The comparison above has
        // already ended the slot if the section is missing against expectation.
        if (hasPusher) {
            QVERIFY(!config.pusher->key.startsWith(' ') && !config.pusher->key.endsWith(' '));
            QTEST(config.pusher->channelPrefix, "channelPrefix");
            QTEST(config.pusher->authPath, "authPath");
        }
    }

    void pusherEventsKeepOnlyTexts() {
        // The number and the null are skipped without spoiling the section, and the two texts keep
        // their order.
        const AppConfig config = AppConfig::fromPayload(
            payloadFrom("\"pusher\":{\"key\":\"k\",\"cluster\":\"a\",\"events\":[\"movie.new\",1,null,\"notify\"]}"));
        QCOMPARE(config.pusher->events, QStringList({"movie.new", "notify"}));
    }

    void limitsTakeWholeNumbersInRange_data() {
        QTest::addColumn<QByteArray>("limits");
        QTest::addColumn<QList<int>>("expected");  // maxDevices, maxStreams, heartbeatSec, sessionAliveSec
        QTest::newRow("absent") << QByteArray() << QList<int>{3, 1, 30, 90};
        QTest::newRow("not an object") << QByteArray("\"limits\":[5]") << QList<int>{3, 1, 30, 90};
        // Takes both ends that the table shows as allowed: 1 for the heartbeat and 86400 for the
        // session. The next row goes past them with 0 and 90000 and gets the defaults 30 and 90.
        QTest::newRow("in range") << QByteArray("\"limits\":{\"maxDevices\":5,\"maxStreams\":2,\"heartbeatSec\":1,\"sessionAliveSec\":86400}")
                                  << QList<int>{5, 2, 1, 86400};
        QTest::newRow("out of range") << QByteArray("\"limits\":{\"heartbeatSec\":0,\"sessionAliveSec\":90000,\"maxDevices\":-2}")
                                      << QList<int>{3, 1, 30, 90};
        // 2.0 and 1e1 are whole in value but not in spelling, so they are refused like 1.0 for the
        // version. A number inside a text is not converted either.
        QTest::newRow("not whole numbers") << QByteArray("\"limits\":{\"maxDevices\":\"5\",\"maxStreams\":2.0,\"heartbeatSec\":1e1,"
                                                         "\"sessionAliveSec\":60.5}")
                                           << QList<int>{3, 1, 30, 90};
    }

    void limitsTakeWholeNumbersInRange() {
        QFETCH(QByteArray, limits);
        QFETCH(QList<int>, expected);
        const ConfigLimits read = AppConfig::fromPayload(payloadFrom(limits)).limits;
        // The extra parentheses keep the macro from taking the commas inside the braces as
        // separators of its arguments.
        QCOMPARE((QList<int>{read.maxDevices, read.maxStreams, read.heartbeatSec, read.sessionAliveSec}), expected);
    }

    void featuresReadOnlyBooleans() {
        const ConfigFeatures features = AppConfig::fromPayload(payloadFrom(
            "\"features\":{\"offline\":\"true\",\"shop\":true,\"tvLogin\":false,\"comments\":1,\"freeHls\":true,"
            "\"tlsPinning\":false}")).features;
        QCOMPARE(features.offline, false);
        QCOMPARE(features.shop, true);
        QCOMPARE(features.tvLogin, false);
        QCOMPARE(features.comments, false);
        // The payload does not mention this switch, so true is its default. The text given for
        // offline and the number for comments read as false.
        QCOMPARE(features.hoatHinh, true);
        QCOMPARE(features.flag(QStringLiteral("freeHls")), true);
        // The second argument is the answer for a switch the payload does not set. Here the
        // payload says false, and that wins over the default true.
        QCOMPARE(features.flag(QStringLiteral("tlsPinning"), true), false);
        QCOMPARE(features.flag(QStringLiteral("offline"), true), true);  // a text is no switch
        // Only real booleans are collected, so offline and comments are missing from the keys.
        QCOMPARE(features.all.keys(), QStringList({"freeHls", "shop", "tlsPinning", "tvLogin"}));

        const ConfigFeatures defaults = AppConfig::fromPayload(payloadFrom({})).features;
        QCOMPARE(defaults.flag(QStringLiteral("tlsPinning"), true), true);
        QCOMPARE(defaults.tvLogin && defaults.hoatHinh && !defaults.payments, true);
    }

    void announcement() {
        // The title arrives as a space and 81 letters, and 80 letters must remain. Cutting before
        // trimming would leave the space and 79 letters, which trim to 79.
        const QString title81 = QString(81, QLatin1Char('T'));
        const QByteArray members = "\"announcement\":{\"id\":\"tet-2025\",\"level\":\"WARNING\",\"title\":\" " + title81.toUtf8()
            + "\",\"message\":\"Bảo trì lúc 2 giờ\",\"dismissible\":0,\"url\":\"https://tavirelo.vn/tin:8443\"}";
        const ConfigAnnouncement read = *AppConfig::fromPayload(payloadFrom(members)).announcement;
        QCOMPARE(read.id, QStringLiteral("tet-2025"));
        // Levels are matched in lower case only, so WARNING falls back to info.
        QCOMPARE(read.level, AnnouncementLevel::info);
        QCOMPARE(read.title, title81.left(80));
        QCOMPARE(read.message, QStringLiteral("Bảo trì lúc 2 giờ"));
        // 0 is not a boolean, so the default true stands.
        QCOMPARE(read.dismissible, true);
        // The :8443 here belongs to the path, not to the host, so the link is kept. In the second
        // announcement it is a real port; that link is dropped while the announcement itself
        // stays.
        QCOMPARE(read.url, std::optional<QString>(QStringLiteral("https://tavirelo.vn/tin:8443")));

        const ConfigAnnouncement warning = *AppConfig::fromPayload(payloadFrom(
            "\"announcement\":{\"id\":\"a\",\"level\":\"warning\",\"title\":\"t\",\"message\":\"m\",\"dismissible\":false,"
            "\"url\":\"https://tavirelo.vn:8443/tin\"}")).announcement;
        QCOMPARE(warning.level, AnnouncementLevel::warning);
        QCOMPARE(warning.dismissible, false);
        QCOMPARE(warning.url, std::nullopt);

        // An id starting with a hyphen, a blank title and a missing message each drop the whole
        // announcement. The payload is still accepted, or fromPayload would throw here.
        for (const char* broken : {"\"announcement\":{\"id\":\"-a\",\"title\":\"t\",\"message\":\"m\"}",
                                   "\"announcement\":{\"id\":\"a\",\"title\":\" \",\"message\":\"m\"}",
                                   "\"announcement\":{\"id\":\"a\",\"title\":\"t\"}"})
            QCOMPARE(AppConfig::fromPayload(payloadFrom(broken)).announcement, std::nullopt);
    }

    void externalLinks_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("link");
        QTest::newRow("query and fragment kept") << QJsonValue("https://zalo.me/g/abc?ref=app#top") << "https://zalo.me/g/abc?ref=app#top";
        QTest::newRow("port 443 written out without it") << QJsonValue(" https://Facebook.com:443/tavirelo ") << "https://facebook.com/tavirelo";
        QTest::newRow("port 8443 dropped") << QJsonValue("https://zalo.me:8443/g") << QString();
        QTest::newRow("http dropped") << QJsonValue("http://zalo.me/g") << QString();
        QTest::newRow("user info dropped") << QJsonValue("https://u@zalo.me/g") << QString();
        // The part before the letters has 16 characters, so 485 letters make 501 and 484 make 500.
        // The 500-character row also starts with a space and is still kept, so the length is
        // counted after trimming.
        QTest::newRow("501 characters dropped") << QJsonValue("https://zalo.me/" + QString(485, 'a')) << QString();
        QTest::newRow("500 characters kept") << QJsonValue(" https://zalo.me/" + QString(484, 'a')) << "https://zalo.me/" + QString(484, 'a');
        QTest::newRow("not text") << QJsonValue(5) << QString();
    }

    void externalLinks() {
        QFETCH(QJsonValue, value);
        QFETCH(QString, link);
        QCOMPARE(cleanExternalHttpsUrl(value).value_or(QString()), link);
        // Sends the same value through the support section, which must give the same link as the
        // direct call.
        const QJsonObject support{{QStringLiteral("facebook"), value}};
        QCOMPARE(ConfigSupport::fromJson(support).facebook.value_or(QString()), link);
    }

    void jsonReaderTakesOneValue_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("parses");
        QTest::newRow("a bare number") << QByteArray(" 7 ") << true;
        QTest::newRow("a bare text") << QByteArray("\"x\"") << true;
        QTest::newRow("two values") << QByteArray("1,2") << false;
        QTest::newRow("nothing") << QByteArray("") << false;
        // Set between one pair of brackets, this text would read [1],[2], with each bracket
        // matched, but it is not one value.
        QTest::newRow("brackets that would close the wrapper") << QByteArray("1],[2") << false;
        QTest::newRow("a stray closing bracket") << QByteArray("{}]") << false;
        // The JSON text holds an escaped quote, after which the string goes on. A scan for numbers
        // that took this quote for the end would treat 2.0 as a number.
        QTest::newRow("a number inside a text stays text") << QByteArray("{\"a\":\"1.5\\\"2.0\"}") << true;
    }

    void jsonReaderTakesOneValue() {
        QFETCH(QByteArray, text);
        QFETCH(bool, parses);
        QCOMPARE(parseJson(text).has_value(), parses);
        // Only the last row starts this way. Its content is compared as well, since a changed text
        // could still parse.
        if (text.startsWith("{\"a\""))
            QCOMPARE(parseJson(text)->toObject().value("a").toString(), QStringLiteral("1.5\"2.0"));
    }
};

QTEST_GUILESS_MAIN(TestAppConfig)
#include "tst_app_config.moc"

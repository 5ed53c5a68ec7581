// Where the configuration is looked for: the build settings read into lists, and the order of addresses.

#include "core/config/app_env.h"
#include "core/config/config_repository.h"
#include "core/network/http_client.h"
#include "memory_config_cache.h"
#include "toolkit/async/clock.h"

#include <QtTest/QtTest>

using namespace tavirelo::config;

namespace {

// Checks, without any network traffic, how build setting texts become lists and keys, and in which
// order a repository lines up its addresses. This helper fills the repository with a bare client,
// a memory cache and a verifier without keys, which is enough because the tests call nothing but
// candidates() on it. Each row of ordersCandidates_data gives the origin, bootstrap bases, static
// sources and an optional baseline, and the test compares the resulting list as a whole, so order
// and repeats both count.
std::shared_ptr<ConfigRepository> repository(const QString& origin, const QStringList& bootstrap,
                                             const QStringList& sources) {
    return std::make_shared<ConfigRepository>(std::make_shared<tavirelo::network::HttpClient>(),
                                              std::make_shared<tavirelo::test::MemoryConfigCache>(),
                                              ConfigVerifier({}), origin, bootstrap, sources,
                                              tavirelo::SystemClock::instance());
}

// Sets the two fields that contribute addresses; the rest of the configuration keeps its defaults.
AppConfig baseline(const std::optional<QString>& apiBase, const QStringList& fallbacks) {
    AppConfig config;
    config.apiBase = apiBase;
    config.fallbackApiBases = fallbacks;
    return config;
}

}  // namespace

class TestConfigSources : public QObject {
    Q_OBJECT

private slots:
    void readsBuildSettingTexts() {
        // Entries are trimmed, and empty ones and those that are not https are dropped. A path
        // such as /api stays part of the base.
        QCOMPARE(parseBootstrapFallbackApiBases(" https://a.vn/api , http://b.vn,,https://c.vn ,ftp://d"),
                 QStringList({"https://a.vn/api", "https://c.vn"}));
        QCOMPARE(parseBootstrapFallbackApiBases(""), QStringList());
        // Unlike the bootstrap list, this one keeps http entries; candidates() leaves them out
        // later.
        QCOMPARE(parseStaticConfigUrls(" https://raw.example/cfg.json , ,http://x "),
                 QStringList({"https://raw.example/cfg.json", "http://x"}));
        QCOMPARE(parseStaticConfigUrls(" , "), QStringList());

        const QByteArray key(32, '\x07');
        const QString encoded = QString::fromLatin1(key.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
        // Two of five entries survive. "nokey" has no colon, the third has an empty id, and "***"
        // does not decode. "AAAA" decodes to 3 bytes and is kept, because the parser does not
        // check key lengths.
        const QHash<QString, QByteArray> keys =
            parseConfigKeys(" 0123456789abcdef:" + encoded + " ,nokey,:" + encoded + ",bad:***,short:AAAA");
        QCOMPARE(keys.value(QStringLiteral("0123456789abcdef")), key);
        QCOMPARE(keys.value(QStringLiteral("short")).size(), 3);  // left for the verifier to drop
        QCOMPARE(keys.size(), 2);

        const AppEnv env = AppEnv::fromBuildSettings();
        QVERIFY(env.apiOrigin.startsWith(QLatin1String("https://")));
        // Counts the keys the verifier accepts, so a build setting with a key of the wrong size
        // would fail here although the parser let it through.
        QCOMPARE(ConfigVerifier(env.configKeys).keyCount(), 1);
    }

    void ordersCandidates_data() {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QStringList>("bootstrap");
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<bool>("hasBaseline");
        QTest::addColumn<QString>("apiBase");
        QTest::addColumn<QStringList>("fallbacks");
        QTest::addColumn<QStringList>("expected");

        const QStringList sources{"https://raw.example/tavirelo/config.signed.json?ref=main",
                                  "http://web.example/config/config.signed.json",
                                  "https://web.example/config/config.signed.json"};
        QTest::newRow("no baseline")
            << "https://api.tavirelo.vn" << QStringList{"https://b1.example", "https://b2.example/api/"} << sources
            << false << QString() << QStringList()
            << QStringList{"https://api.tavirelo.vn/api/v1/config", "https://b1.example/api/v1/config",
                           "https://b2.example/api/api/v1/config",
                           "https://raw.example/tavirelo/config.signed.json?ref=main",
                           "https://web.example/config/config.signed.json"};
        QTest::newRow("baseline first, repeats once")
            << "https://API.tavirelo.vn:443/" << QStringList{"https://f1.example", "https://b1.example"} << QStringList()
            << true << "https://edge.tavirelo.vn" << QStringList{"https://f1.example", "https://api.tavirelo.vn"}
            << QStringList{"https://edge.tavirelo.vn/api/v1/config", "https://api.tavirelo.vn/api/v1/config",
                           "https://f1.example/api/v1/config", "https://b1.example/api/v1/config"};
        // A missing apiBase leaves no gap: the origin moves to the front and the fallbacks still
        // follow it.
        QTest::newRow("baseline without apiBase")
            << "https://api.tavirelo.vn" << QStringList() << QStringList() << true << QString()
            << QStringList{"https://f1.example"}
            << QStringList{"https://api.tavirelo.vn/api/v1/config", "https://f1.example/api/v1/config"};
        QTest::newRow("an origin that is no https base is skipped")
            << "http://api.tavirelo.vn" << QStringList() << QStringList{"https://web.example/c.json"} << false
            << QString() << QStringList() << QStringList{"https://web.example/c.json"};
        QTest::newRow("nothing to try") << "" << QStringList() << QStringList{"http://web.example/c.json"} << false
                                        << QString() << QStringList() << QStringList();
    }

    void ordersCandidates() {
        QFETCH(QString, origin);
        QFETCH(QStringList, bootstrap);
        QFETCH(QStringList, sources);
        QFETCH(bool, hasBaseline);
        QFETCH(QString, apiBase);
        QFETCH(QStringList, fallbacks);
        // A null text in the row stands for a baseline without apiBase. QString() is null, whereas
        // an empty literal would not be.
        const std::optional<AppConfig> known = hasBaseline
            ? std::optional<AppConfig>(baseline(apiBase.isNull() ? std::nullopt : std::optional<QString>(apiBase), fallbacks))
            : std::nullopt;
        QTEST(repository(origin, bootstrap, sources)->candidates(known), "expected");
    }
};

QTEST_GUILESS_MAIN(TestConfigSources)
#include "tst_config_sources.moc"

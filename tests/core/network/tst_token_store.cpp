#include "core/network/token_store.h"
#include "memory_secure_store.h"
#include "task_wait.h"

using namespace tavirelo;
using namespace tavirelo::network;
using tavirelo::test::MemorySecureStore;
using tavirelo::test::waitForTask;

namespace {

const QDateTime kNow(QDate(2025, 1, 31), QTime(8, 0), Qt::UTC);

TokenPair pair(const QString& access = "at_1", const QString& refresh = "rt_1") {
    return {access, refresh, kNow.addSecs(900), kNow.addDays(30)};
}

struct Fixture {
    std::shared_ptr<MemorySecureStore> secure = std::make_shared<MemorySecureStore>();
    std::unique_ptr<TokenStore> store = std::make_unique<TokenStore>(*secure);
    std::unique_ptr<QSignalSpy> signedOut = std::make_unique<QSignalSpy>(store.get(), &TokenStore::signedOut);

    // Lets queued sign-out reports arrive.
    int reports() {
        QCoreApplication::processEvents();
        return int(signedOut->size());
    }
};

}  // namespace

class TstTokenStore : public QObject {
    Q_OBJECT

private slots:
    void expiringSoonWithinThirtySeconds_data() {
        QTest::addColumn<std::optional<QDateTime>>("expiresAt");
        QTest::addColumn<bool>("soon");
        QTest::newRow("30 s ahead") << std::optional(kNow.addSecs(30)) << true;
        QTest::newRow("31 s ahead") << std::optional(kNow.addSecs(31)) << false;
        QTest::newRow("past") << std::optional(kNow.addSecs(-5)) << true;
        QTest::newRow("unknown") << std::optional<QDateTime>() << false;
    }
    void expiringSoonWithinThirtySeconds() {
        QFETCH(std::optional<QDateTime>, expiresAt);
        QFETCH(bool, soon);
        QCOMPARE((TokenPair{"a", "r", expiresAt, {}}.accessExpiringSoon(kNow)), soon);
    }

    void readsPairsLeniently_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<std::optional<QDateTime>>("accessExpiresAt");
        QTest::newRow("UTC") << QJsonObject{{"accessToken", "a"},
                                            {"refreshToken", "r"},
                                            {"accessExpiresAt", "2025-01-31T08:00:00.000Z"}}
                             << true << std::optional(kNow);
        QTest::newRow("offset") << QJsonObject{{"accessToken", "a"},
                                               {"refreshToken", "r"},
                                               {"accessExpiresAt", "2025-01-31T15:00:00+07:00"}}
                                << true << std::optional(kNow);
        QTest::newRow("no zone is local time")
            << QJsonObject{{"accessToken", "a"}, {"refreshToken", "r"}, {"accessExpiresAt", "2025-01-31T08:00:00"}}
            << true << std::optional(QDateTime(QDate(2025, 1, 31), QTime(8, 0), Qt::LocalTime));
        QTest::newRow("expiry not a text")
            << QJsonObject{{"accessToken", "a"}, {"refreshToken", "r"}, {"accessExpiresAt", 1738310400}} << true
            << std::optional<QDateTime>();
        QTest::newRow("expiry garbage") << QJsonObject{{"accessToken", "a"},
                                                       {"refreshToken", "r"},
                                                       {"accessExpiresAt", "tomorrow"}}
                                        << true << std::optional<QDateTime>();
        QTest::newRow("empty refresh token")
            << QJsonObject{{"accessToken", "a"}, {"refreshToken", ""}} << false << std::optional<QDateTime>();
        QTest::newRow("token not a text")
            << QJsonObject{{"accessToken", 1}, {"refreshToken", "r"}} << false << std::optional<QDateTime>();
    }
    void readsPairsLeniently() {
        QFETCH(QJsonObject, json);
        QFETCH(bool, valid);
        QFETCH(std::optional<QDateTime>, accessExpiresAt);
        const auto read = TokenPair::fromApi(json);
        QCOMPARE(read.has_value(), valid);
        if (read) QCOMPARE(read->accessExpiresAt, accessExpiresAt);
    }

    void roundTripThroughARestartKeepsUtcInstants() {
        Fixture first;
        TokenPair saved{"at_1", "rt_1", QDateTime::fromString("2025-01-31T15:00:00.250+07:00", Qt::ISODateWithMs),
                        std::nullopt};
        waitForTask(first.store->save(saved));
        const QJsonObject stored =
            QJsonDocument::fromJson(first.secure->values.value(TokenStore::kStorageKey).toUtf8()).object();
        QCOMPARE(stored.value("accessExpiresAt").toString(), QStringLiteral("2025-01-31T08:00:00.250Z"));
        QVERIFY(stored.value("refreshExpiresAt").isNull());

        TokenStore restarted(*first.secure);
        QVERIFY(!restarted.current());
        const auto loaded = waitForTask(restarted.load());
        QVERIFY(loaded);
        QCOMPARE(loaded->accessToken, saved.accessToken);
        QCOMPARE(loaded->accessExpiresAt->toMSecsSinceEpoch(), saved.accessExpiresAt->toMSecsSinceEpoch());
        QCOMPARE(loaded->accessExpiresAt->timeSpec(), Qt::UTC);
        QCOMPARE(restarted.current(), loaded);
    }

    void unreadableStoredValueReadsAsSignedOutAndStays_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("not JSON") << "{oops";
        QTest::newRow("not an object") << "[1]";
        QTest::newRow("empty refresh token") << R"({"accessToken":"a","refreshToken":""})";
    }
    void unreadableStoredValueReadsAsSignedOutAndStays() {
        QFETCH(QString, stored);
        Fixture f;
        f.secure->values.insert(TokenStore::kStorageKey, stored);
        QVERIFY(!waitForTask(f.store->load()));
        QCOMPARE(f.secure->values.value(TokenStore::kStorageKey), stored);
    }

    void loadReadsTheStoreOnceAndRetriesAfterAFailure() {
        Fixture f;
        f.secure->failReads = true;
        QVERIFY_THROWS_EXCEPTION(storage::SecureStoreException, waitForTask(f.store->load()));
        f.secure->failReads = false;
        QVERIFY(!waitForTask(f.store->load()));
        QVERIFY(!waitForTask(f.store->load()));
        QCOMPARE(f.secure->reads, 2);
    }

    void aSaveDuringTheFirstLoadWins() {
        Fixture f;
        f.secure->values.insert(TokenStore::kStorageKey, QJsonDocument(pair("at_old", "rt_old").toJson()).toJson());
        f.secure->readGate = Latch();
        auto loading = f.store->load();
        waitForTask(f.store->save(pair("at_new", "rt_new")));  // signed in right after start
        f.secure->readGate->open();
        const auto loaded = waitForTask(std::move(loading));
        QCOMPARE(loaded->accessToken, QStringLiteral("at_new"));
        QCOMPARE(f.store->current()->accessToken, QStringLiteral("at_new"));
    }

    void clearReportsTheReasonOnlyWhenAPairWasHeld() {
        Fixture f;
        f.secure->values.insert(TokenStore::kStorageKey, "{oops");
        waitForTask(f.store->clear(SignOutReason::revoked));
        QVERIFY(!f.secure->values.contains(TokenStore::kStorageKey));
        QCOMPARE(f.reports(), 0);

        waitForTask(f.store->save(pair()));
        waitForTask(f.store->clear());
        QCOMPARE(f.reports(), 0);

        waitForTask(f.store->save(pair()));
        waitForTask(f.store->clear(SignOutReason::locked));
        QCOMPARE(f.reports(), 1);
        QCOMPARE(toString(f.signedOut->first().first().value<SignOutReason>()), toString(SignOutReason::locked));
        QCOMPARE(toString(SignOutReason::locked), QStringLiteral("SignOutReason.locked"));
    }

    void aFailedDeleteStillReportsTheSignOut() {
        Fixture f;
        waitForTask(f.store->save(pair()));
        f.secure->failRemoves = true;
        QVERIFY_THROWS_EXCEPTION(storage::SecureStoreException, waitForTask(f.store->clear(SignOutReason::revoked)));
        QVERIFY(!f.store->current());
        QCOMPARE(f.reports(), 1);
    }

    void clearIfCurrentComparesTheHeldPair_data() {
        QTest::addColumn<std::optional<QString>>("access");
        QTest::addColumn<std::optional<QString>>("refresh");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("same access") << std::optional<QString>("at_1") << std::optional<QString>() << true;
        QTest::newRow("same refresh") << std::optional<QString>() << std::optional<QString>("rt_1") << true;
        QTest::newRow("other access") << std::optional<QString>("at_0") << std::optional<QString>() << false;
        QTest::newRow("other refresh") << std::optional<QString>("at_1") << std::optional<QString>("rt_0") << false;
    }
    void clearIfCurrentComparesTheHeldPair() {
        QFETCH(std::optional<QString>, access);
        QFETCH(std::optional<QString>, refresh);
        QFETCH(bool, cleared);
        Fixture f;
        waitForTask(f.store->save(pair()));
        QCOMPARE(waitForTask(f.store->clearIfCurrent(access, refresh, SignOutReason::revoked)), cleared);
        QCOMPARE(f.store->current().has_value(), !cleared);
        QCOMPARE(f.secure->values.contains(TokenStore::kStorageKey), !cleared);
        QCOMPARE(f.reports(), cleared ? 1 : 0);
    }

    void disposedStoreReportsNothing() {
        Fixture f;
        waitForTask(f.store->save(pair()));
        f.store->dispose();
        waitForTask(f.store->clear(SignOutReason::revoked));
        QCOMPARE(f.reports(), 0);
    }
};

QTEST_GUILESS_MAIN(TstTokenStore)
#include "tst_token_store.moc"

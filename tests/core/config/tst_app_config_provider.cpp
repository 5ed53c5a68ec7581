// The current configuration: the stored copy at once, background refreshes that never remove it, retries
// that keep the failure in view, and one fetch in flight that later callers join.

#include "config_signer.h"
#include "core/config/app_config_provider.h"
#include "core/config/config_http_client.h"
#include "memory_config_cache.h"
#include "scripted_transport.h"
#include "toolkit/async/virtual_clock.h"

#include <QCoro/QCoroTask>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::config;
using tavirelo::test::ConfigSigner;

namespace {

using State = AsyncValue<LoadedConfig>;

// A repository with one address, answered by a scripted transport, over a cache in memory.
struct Fixture {
    // Members are built in this order and destroyed in reverse. The repository needs the clock,
    // signer, transport and cache, and the scope needs the repository, so the order must stay.
    VirtualClock clock;
    ConfigSigner signer;
    std::shared_ptr<test::ScriptedTransport> transport = std::make_shared<test::ScriptedTransport>();
    std::shared_ptr<test::MemoryConfigCache> cache = std::make_shared<test::MemoryConfigCache>();
    std::shared_ptr<ConfigRepository> repository = std::make_shared<ConfigRepository>(
        makeConfigHttpClient("TAVIRELO/test", network::CancelToken(), transport), cache,
        ConfigVerifier(signer.keyTable()), QStringLiteral("https://api.tavirelo.test"), QStringList(), QStringList(),
        clock);
    ProviderScope scope{configRepositoryProvider.overrideWithValue(repository)};

    // An envelope issued `hoursAgo` hours before the clock's now, valid for a week.
    QByteArray envelopeIssued(int hoursAgo) const {
        // The issue time is replaced before signing, because the signature covers the final bytes.
        // Ed25519 gives the same signature for the same key and message, so a second call with the
        // same hours and an unmoved clock returns the identical envelope; tests compare the cache
        // with such a second copy.
        QJsonObject payload = ConfigSigner::payload(clock.nowUtc(), 7 * 86400);
        payload[QStringLiteral("issuedAt")] = issuedAt(hoursAgo).toString(Qt::ISODate);
        return signer.envelope(payload).toUtf8();
    }
    QDateTime issuedAt(int hoursAgo) const { return clock.nowUtc().addSecs(-3600 * hoursAgo); }

    State state() { return scope.read(appConfigProvider); }
    AppConfigNotifier* notifier() { return scope.notifier(appConfigProvider); }

    // Lets queued work run: the scope's propagation, the transport's answers reaching their awaiters.
    void settle() {
        // Handling one event can queue the next, so a single turn may not be enough. The flush
        // comes last to pass on what those turns changed.
        for (int turn = 0; turn < 20; ++turn)
            QCoreApplication::processEvents();
        scope.flush();
    }
};

// Empty when the state holds no error, so a comparison cannot mistake a missing error for a
// message.
QString errorText(const State& state) {
    return state.hasError() ? describeError(state.error()) : QString();
}

}  // namespace

class TestAppConfigProvider : public QObject {
    Q_OBJECT

private slots:
    void storedCopyShowsAtOnceAndAFailedRefreshKeepsIt() {
        Fixture f;
        f.cache->stored = QString::fromUtf8(f.envelopeIssued(3));
        QList<State> seen;
        auto subscription = f.scope.listen(appConfigProvider, [&](const State& next) { seen.append(next); });

        // This first read already has the value, with no turn of the event loop and no answer from
        // the transport.
        const State first = f.state();
        QVERIFY(first.hasValue() && !first.isLoading());
        QCOMPARE(first.value().config.issuedAt, f.issuedAt(3));

        QVERIFY(f.transport->waitForPending(1));  // the background refresh, from a later turn
        f.transport->answerNext(503);
        f.settle();
        QVERIFY(f.state() == first);
        QVERIFY(seen.isEmpty());  // watchers saw no loading and no failure

        QCoro::Task<bool> refreshed = f.notifier()->refresh();
        // The request must have reached the transport before it can be answered.
        QVERIFY(f.transport->waitForPending(1));
        QVERIFY(f.state().hasValue() && !f.state().isLoading());  // the value stays in view meanwhile
        f.transport->answerNext(200, f.envelopeIssued(1));
        QVERIFY(QCoro::waitFor(refreshed));
        QCOMPARE(f.state().value().config.issuedAt, f.issuedAt(1));
        // The fetched envelope has replaced the stored one as text, unchanged.
        QCOMPARE(f.cache->stored, QString::fromUtf8(f.envelopeIssued(1)));
    }

    void firstLoadFailureThenRetriesKeepTheErrorAndShareOneFetch() {
        Fixture f;
        QVERIFY(f.state().isLoading() && !f.state().hasValue() && !f.state().hasError());
        QVERIFY(f.transport->waitForPending(1));
        f.transport->failNext();
        f.settle();
        const State failed = f.state();
        QVERIFY(failed.hasError() && !failed.isLoading());
        QVERIFY(errorText(failed).startsWith(
            QStringLiteral("ConfigUnavailableException(https://api.tavirelo.test/api/v1/config: GET")));

        // Both calls start before an answer exists, so the second must join the fetch of the
        // first.
        QCoro::Task<bool> retry = f.notifier()->refresh();
        QCoro::Task<bool> secondRetry = f.notifier()->refresh();
        QVERIFY(f.transport->waitForPending(1));
        f.settle();
        QCOMPARE(f.transport->pending.size(), 1);
        QCOMPARE(f.transport->requests.size(), 2);  // the first load and one fetch for both retries
        const State retrying = f.state();
        // Loading and error hold together here, so a view can keep the old message while the retry
        // runs.
        QVERIFY(retrying.isLoading() && retrying.hasError() && !retrying.hasValue());
        QCOMPARE(errorText(retrying), errorText(failed));

        f.transport->answerNext(200, f.envelopeIssued(1));
        QVERIFY(QCoro::waitFor(retry));
        QVERIFY(QCoro::waitFor(secondRetry));
        QVERIFY(f.state().hasValue() && !f.state().isLoading() && !f.state().hasError());
        QCOMPARE(f.transport->requests.size(), 2);
    }

    void aFailedRetryShowsTheNewFailure() {
        Fixture f;
        QVERIFY(f.state().isLoading());
        QVERIFY(f.transport->waitForPending(1));
        f.transport->failNext();
        f.settle();
        QCoro::Task<bool> retry = f.notifier()->refresh();
        QVERIFY(f.transport->waitForPending(1));
        // The first failure came from the transport and this one from a status. Finding 304 in the
        // text therefore proves that the new error replaced the old one. A 304 brings no envelope,
        // so it counts as a failure.
        f.transport->answerNext(304);
        QCOMPARE(QCoro::waitFor(retry), false);
        QVERIFY(f.state().hasError() && !f.state().isLoading());
        QVERIFY(errorText(f.state()).contains(QStringLiteral("304")));
    }

    void aRebuildDropsTheResultOfARefreshInFlight() {
        Fixture f;
        f.cache->stored = QString::fromUtf8(f.envelopeIssued(3));
        auto watcher = f.scope.listen(appConfigProvider, [](const State&) {});
        QVERIFY(f.state().hasValue());
        QVERIFY(f.transport->waitForPending(1));
        QCoro::Task<bool> refreshed = f.notifier()->refresh();  // joins the background refresh

        // Rebuilds the provider while the fetch is still unanswered.
        f.scope.invalidate(appConfigProvider);
        f.scope.flush();
        f.settle();
        QCOMPARE(f.transport->pending.size(), 1);  // the rebuild's own background refresh joined it too
        f.transport->answerNext(200, f.envelopeIssued(1));
        // The answer was good, yet the refresh started before the rebuild reports false: its
        // result no longer belongs to the current state. False therefore does not always mean that
        // the fetch failed.
        QCOMPARE(QCoro::waitFor(refreshed), false);
        f.settle();
        QCOMPARE(f.state().value().config.issuedAt, f.issuedAt(1));  // taken by the rebuilt notifier
    }

    // With no address, no fallback, no static source and an empty cache, the first read ends in an
    // error without waiting for the event loop. The parentheses in the message stay empty because
    // no attempt was made that could be listed.
    void nothingToTryFailsAtOnce() {
        VirtualClock clock;
        auto repository = std::make_shared<ConfigRepository>(
            makeConfigHttpClient("TAVIRELO/test", network::CancelToken(), std::make_shared<test::ScriptedTransport>()),
            std::make_shared<test::MemoryConfigCache>(), ConfigVerifier({}), QString(), QStringList(), QStringList(),
            clock);
        ProviderScope scope{configRepositoryProvider.overrideWithValue(repository)};
        const State state = scope.read(appConfigProvider);
        QVERIFY(state.hasError() && !state.isLoading());
        QCOMPARE(describeError(state.error()), QStringLiteral("ConfigUnavailableException()"));
    }
};

// Runs with an event loop but without a window system, which the coroutines need and the tests
// otherwise do not.
QTEST_GUILESS_MAIN(TestAppConfigProvider)
#include "tst_app_config_provider.moc"

// Requests through the API client's whole chain (base address, authentication step with its token store,
// pinned TLS, JSON decoding and unwrapping) beside a bare QNetworkAccessManager sending the same signed-in
// GET with the same headers and trust, against the local stand-in in the same run: 100 requests at once,
// repeated in rounds, giving requests per second and the mean time from start to answer of one request.

#include "core/network/api_client.h"
#include "core/network/certificate_pinning.h"
#include "devserver.h"
#include "memory_secure_store.h"
#include "task_wait.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>

#include <cstdio>

using namespace tavirelo;
using namespace tavirelo::network;
using tavirelo::test::DevServer;

namespace {

// Sends rounds of requests along two paths and adds up their figures. measure makes a Round,
// counts each request in with started, launches it through the given callable and waits in the
// round's event loop. throughClient and bare both report back through ended, and the last report
// ends that loop. main alternates the two paths over three passes, so each printed Figures covers
// 3 x 20 x 100 = 6,000 requests.
constexpr int kConcurrent = 100;
constexpr int kRounds = 20;
const QString kPath = QStringLiteral("/auth/me");
const QByteArray kUserAgent = "TAVIRELO/1.0.59 (windows; Windows 10.0.22631)";

struct Figures {
    // Wall time of whole measure calls. Requests overlap, so latencyNs can be far larger: 100
    // requests of 10 ms each in one 10 ms round give 1,000 ms of latency but 10 ms here, which
    // prints as 10,000 requests/s and 10 ms mean latency.
    qint64 totalNs = 0;
    qint64 latencyNs = 0;  // summed over requests
    int requests = 0;
    int failures = 0;

    // Divides by totalNs and requests, so at least one measure must have run first.
    void print(const char* name) const {
        std::printf("%-28s %8.0f requests/s   %8.2f ms mean latency   %d failed\n", name,
                    requests * 1e9 / double(totalNs), latencyNs / 1e6 / requests, failures);
    }
};

// One round: kConcurrent requests started together; returns when all have ended.
class Round {
public:
    void started() { ++open_; }
    void ended(qint64 latencyNs, bool ok, Figures& figures) {
        figures.latencyNs += latencyNs;
        ++figures.requests;
        if (!ok) ++figures.failures;
        // A quit before exec has no effect, which is why wait looks at the count first.
        if (--open_ == 0) loop_.quit();
    }
    void wait() {
        // If every request has already ended while being started, no later call would quit the
        // loop and exec would never return.
        if (open_ > 0) loop_.exec();
    }

private:
    int open_ = 0;
    QEventLoop loop_;
};

// Holds references across its suspension, so round and figures must outlive it; measure ensures
// this for the round by waiting until each request has reported.
QCoro::Task<> throughClient(ApiClient& api, Round& round, Figures& figures) {
    QElapsedTimer timer;
    timer.start();
    bool ok = true;
    try {
        QCoro::Task<QJsonObject> call = api.get(kPath);
        co_await std::move(call);
    } catch (const ApiException&) {
        // A failed request must still reach ended, or the round's count would stay above zero and
        // wait would hang.
        ok = false;
    }
    round.ended(timer.nsecsElapsed(), ok, figures);
}

void bare(QNetworkAccessManager& manager, const QNetworkRequest& request, Round& round, Figures& figures) {
    // Shared with the lambda, which runs after this function has returned.
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    QNetworkReply* reply = manager.get(request);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, timer, &round, &figures] {
        // Reads the body too, and counts an empty one as a failure.
        const bool ok = reply->error() == QNetworkReply::NoError && !reply->readAll().isEmpty();
        // The reply is still emitting its signal here, so it can't be deleted directly.
        reply->deleteLater();
        round.ended(timer->nsecsElapsed(), ok, figures);
    });
}

template <typename Start>
void measure(Figures& figures, Start start) {
    QElapsedTimer total;
    total.start();
    for (int r = 0; r < kRounds; ++r) {
        Round round;
        for (int i = 0; i < kConcurrent; ++i) {
            // Counted before the start, so that a request ending at once can't bring the count
            // below zero.
            round.started();
            start(round);
        }
        round.wait();
    }
    figures.totalNs += total.nsecsElapsed();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("TAVIRELO_BINARY_DIR")) qputenv("TAVIRELO_BINARY_DIR", TAVIRELO_BENCH_BINARY_DIR);
    DevServer server;
    if (!server.isRunning()) {
        std::fprintf(stderr, "stand-in did not start: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    const QJsonObject minted = server.mintTokens(DevServer::vipUserId, {{"deviceId", "Zq4uTn8RbWc2Hk7P"}});
    const TokenPair pair = *TokenPair::fromApi(minted);

    tavirelo::test::MemorySecureStore secure;
    auto tokens = std::make_shared<TokenStore>(secure);
    // Saved before the first request, so the client's authentication step finds the pair in the
    // store.
    tavirelo::test::waitForTask(tokens->save(pair));
    const QString base = server.httpsBase().toString();
    ApiClient api([base] { return base; }, "Zq4uTn8RbWc2Hk7P", tokens, QString::fromLatin1(kUserAgent),
                  {.transport = std::make_shared<PinningSwitchTransport>([] { return true; })});

    QNetworkAccessManager manager;
    QNetworkRequest request = server.request(QStringLiteral("/api/v1") + kPath);
    request.setRawHeader("User-Agent", kUserAgent);
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("Authorization", "Bearer " + pair.accessToken.toLatin1());

    Figures clientFigures;
    Figures bareFigures;
    // Keeps the client's tasks until their rounds are over; each pass clears them outside the
    // timed part.
    std::vector<QCoro::Task<>> calls;
    auto viaClient = [&](Round& round) { calls.push_back(throughClient(api, round, clientFigures)); };
    auto viaBare = [&](Round& round) { bare(manager, request, round, bareFigures); };

    // Warm both connection pools, then alternate so that both see the same server state.
    Figures warmUp;
    // Warm-up results go into a Figures of their own, which neither the printed numbers nor the
    // exit code use.
    measure(warmUp, [&](Round& round) { calls.push_back(throughClient(api, round, warmUp)); });
    measure(warmUp, [&](Round& round) { bare(manager, request, round, warmUp); });
    for (int pass = 0; pass < 3; ++pass) {
        measure(clientFigures, viaClient);
        measure(bareFigures, viaBare);
        calls.clear();
    }

    std::printf("%d concurrent GET %s, %d rounds x 3 passes each\n", kConcurrent, qPrintable(kPath), kRounds);
    clientFigures.print("ApiClient (full chain)");
    bareFigures.print("bare QNetworkAccessManager");
    std::printf("added latency per request: %.3f ms\n", (clientFigures.latencyNs / double(clientFigures.requests) -
                                                         bareFigures.latencyNs / double(bareFigures.requests)) /
                                                            1e6);
    return clientFigures.failures + bareFigures.failures == 0 ? 0 : 2;
}

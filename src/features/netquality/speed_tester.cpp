/*
 * Measures download speed and latency in one coroutine, run(). It awaits a ticket, times kPings
 * one-byte probes in turn, then hands the download to a Measurement, which sorts the arriving byte
 * counts into one-second buckets until the body ends or the window closes. The buckets and latency
 * samples then become the result. One cancel token is shared by the probes, the download and the
 * progress callback, and it is checked again after the awaits because cancellation can arrive
 * during them.
 */
#include "features/netquality/speed_tester.h"

#include "features/netquality/speed_test_request.h"
#include "toolkit/async/next_turn.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QJsonArray>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>

#include <QCoro/QCoroSignal>

#include <algorithm>
#include <cmath>

namespace tavirelo::netquality {

namespace {

constexpr int kWindowTickMs = 50;
// A last second shorter than this says little about the speed.
constexpr double kShortestSecond = 0.2;

// Decimal megabits: 12,500,000 bytes in 1 second give 100.
double megabitsPerSecond(qint64 bytes, double seconds) { return bytes * 8 / seconds / 1e6; }

class Signal : public QObject {
    Q_OBJECT
signals:
    void fired();
};

// The flag is tested first because a signal already sent would never wake the waiter. The extra
// turn lets the reply's signal handler return before the caller goes on and perhaps destroys the
// request; ended() works the same way.
QCoro::Task<> answered(SpeedTestRequest& request) {
    if (!request.answered()) co_await qCoro(&request, &SpeedTestRequest::answer);
    co_await nextTurn();
}

QCoro::Task<> ended(SpeedTestRequest& request) {
    if (!request.ended()) co_await qCoro(&request, &SpeedTestRequest::end);
    co_await nextTurn();
}

// The first of body end, body error, cancellation and the end of the window completes the measurement.
class Measurement : public QObject {
public:
    Measurement(SpeedTestRequest& request, qint64 limitMs, SpeedTester::ProgressSink onProgress)
        : request_(request), limitMs_(limitMs), onProgress_(std::move(onProgress)) {
        connect(&tick_, &QTimer::timeout, this, [this] {
            // The window counts from the first body chunk, so the time spent waiting for it is not
            // charged to the speed. Until then only the request's own silence timer limits the
            // wait.
            if (started_ && clock_.elapsed() >= limitMs_) {
                finishedEarly_ = false;
                finish();
            }
        });
        tick_.start(kWindowTickMs);
        connect(&request_, &SpeedTestRequest::end, this, &Measurement::finish);
        // May call count() at once for bytes already buffered, so the end signal is connected
        // before it. A request that ended before this object existed sends no further signal,
        // hence the direct check that follows.
        request_.countBody([this](qint64 size) { count(size); });
        if (request_.ended()) finish();
    }

    bool done() const { return done_; }
    // The callback is not called for a measurement that is already done, so the caller checks
    // done() first.
    void wait(std::function<void()> onDone) { onDone_ = std::move(onDone); }

    qint64 total_ = 0;
    QList<qint64> perSecond_;
    QElapsedTimer clock_;
    bool finishedEarly_ = true;

private:
    void count(qint64 size) {
        if (done_) return;
        if (!started_) {
            started_ = true;
            clock_.start();
        }
        const qint64 elapsed = clock_.elapsed();
        // The tick can notice the end of the window up to about 50 ms late; bytes arriving in that
        // gap are left out of the total.
        if (elapsed >= limitMs_) return;
        total_ += size;
        // A chunk at 2,300 ms belongs to bucket 2. The list grows to three entries, and a second
        // in which nothing arrived stays as a 0 instead of shifting later ones.
        const qsizetype second = elapsed / 1000;
        while (perSecond_.size() <= second) perSecond_.append(0);
        perSecond_[second] += size;
        onProgress_({elapsed, limitMs_, elapsed == 0 ? 0.0 : megabitsPerSecond(total_, elapsed / 1000.0)});
    }
    // Reached from the tick or from the request's end, whichever comes first; done_ makes the
    // second call a no-op. Only the tick clears finishedEarly_. Stopping the request at the
    // window's end leaves its failure at none, so run() treats a cut-off body as a normal result.
    void finish() {
        if (done_) return;
        done_ = true;
        tick_.stop();
        request_.stop();
        if (onDone_) onDone_();
    }

    SpeedTestRequest& request_;
    qint64 limitMs_;
    SpeedTester::ProgressSink onProgress_;
    QTimer tick_;
    bool started_ = false;
    bool done_ = false;
    std::function<void()> onDone_;
};


}  // namespace

double SpeedTestProgress::fraction() const {
    // A window of zero counts as complete, which also avoids dividing by it.
    if (limitMs < 1) return 1;
    return std::clamp(double(elapsedMs) / double(limitMs), 0.0, 1.0);
}

double SpeedTestResult::minSecondMbps() const {
    // With no per-second figures the average stands in, so a very short download still has a
    // minimum.
    return perSecondMbps.isEmpty() ? avgMbps : *std::min_element(perSecondMbps.cbegin(), perSecondMbps.cend());
}

QJsonObject SpeedTestResult::toJson() const {
    QJsonArray seconds;
    for (double value : perSecondMbps) seconds.append(value);
    return {{QStringLiteral("avgMbps"), avgMbps},   {QStringLiteral("perSecondMbps"), seconds},
            {QStringLiteral("latencyMs"), latencyMs}, {QStringLiteral("jitterMs"), jitterMs},
            {QStringLiteral("bytes"), bytes},         {QStringLiteral("elapsedMs"), elapsedMs},
            {QStringLiteral("finishedEarly"), finishedEarly}};
}

// Samples 40, 60, 50, 90 sort to 40, 50, 60, 90, so the median is 55. Jitter uses the original
// order: changes of 20, 10 and 40 average 23.3 and round to 23. That is why a sorted copy is made.
// One sample gives a jitter of 0.
LatencyStats latencyStats(const QList<qint64>& samplesMs) {
    if (samplesMs.isEmpty()) return {};
    QList<qint64> sorted = samplesMs;
    std::sort(sorted.begin(), sorted.end());
    const qsizetype middle = sorted.size() / 2;
    const qint64 median = sorted.size() % 2 == 1 ? sorted[middle]
                                                 : std::llround((sorted[middle - 1] + sorted[middle]) / 2.0);
    double changes = 0;
    for (qsizetype i = 1; i < samplesMs.size(); ++i) changes += std::abs(samplesMs[i] - samplesMs[i - 1]);
    const qint64 jitter = samplesMs.size() < 2 ? 0 : std::llround(changes / double(samplesMs.size() - 1));
    return {median, jitter};
}

bool isAllowedSpeedTestUrl(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    if (url.scheme() == u"https") return true;
    return url.scheme() == u"http" && (url.host() == u"localhost" || QHostAddress(url.host()).isLoopback());
}

SpeedTester::SpeedTester(TicketSource tickets, const QSslConfiguration& tls)
    : tickets_(std::move(tickets)), net_(std::make_shared<QNetworkAccessManager>()), tls_(tls) {}

SpeedTester::~SpeedTester() {
    // Disposed before cancelling, so a run that unwinds during or after this sees `alive` as false
    // and leaves token_ alone.
    life_.dispose();
    cancel();
}

void SpeedTester::cancel() {
    if (token_) token_->cancel(QStringLiteral("cancelled"));
}

QCoro::Task<SpeedTestResult> SpeedTester::run(ProgressSink onProgress) {
    const network::CancelToken token;
    token_ = token;
    const AliveToken alive = life_.alive();
    // Whatever happens, the run's token ends with it: "done" unless it was cancelled.
    struct Closer {
        network::CancelToken token;
        std::function<void()> clear;
        ~Closer() {
            if (!token.isCancelled()) token.cancel(QStringLiteral("done"));
            clear();
        }
    } closer{token, [this, alive, token] {
                 // A later run() may have put its own token here; comparing the states keeps this
                 // run from clearing it.
                 if (alive && token_ && token_->state() == token.state()) token_.reset();
             }};
    // The coroutine keeps its own copies because the tester may be destroyed while it is
    // suspended. Below this point it uses no members except token_, behind the `alive` check.
    const std::shared_ptr<QNetworkAccessManager> net = net_;
    const QSslConfiguration tls = tls_;

    const SpeedtestTicket ticket = co_await tickets_();
    if (token.isCancelled()) throw SpeedTestCancelled();
    const QUrl url(ticket.url);
    if (ticket.url.isEmpty() || !isAllowedSpeedTestUrl(url)) throw SpeedTestFailed(QStringLiteral("Thiếu địa chỉ đo"));
    // A ticket with a duration of 0 or less still gets a window of 1,000 ms.
    const qint64 limitMs = std::max<qint64>(ticket.durationSec, 1) * 1000;

    QList<qint64> latencies;
    for (int i = 0; i < kPings; ++i) {
        QElapsedTimer stopwatch;
        stopwatch.start();
        SpeedTestRequest probe(*net, url, {{"Range", "bytes=0-0"}}, token, tls);
        co_await answered(probe);
        // Any HTTP status counts as an answer, even an error code. A probe without one adds no
        // sample and does not fail the run; only cancellation does. Awaiting its end keeps the
        // probes from overlapping.
        if (probe.status() != 0) latencies.append(stopwatch.elapsed());
        co_await ended(probe);
        if (probe.failure() == SpeedTestRequest::Failure::cancelled) throw SpeedTestCancelled();
    }

    // Without this header Qt asks for gzip and unpacks it itself, so the count would be of
    // unpacked bytes rather than those sent over the network.
    QList<QPair<QByteArray, QByteArray>> headers{{"Accept-Encoding", "identity"}};
    if (const std::optional<QString> range = ticket.rangeHeader()) headers.append({"Range", range->toLatin1()});
    QElapsedTimer stopwatch;
    stopwatch.start();
    SpeedTestRequest download(*net, url, headers, token, tls);
    co_await answered(download);
    const int status = download.status();
    if (status == 0) {
        if (download.failure() == SpeedTestRequest::Failure::cancelled) throw SpeedTestCancelled();
        throw SpeedTestFailed(download.failureMessage().isEmpty() ? QStringLiteral("Không kết nối được máy chủ đo")
                                                                  : download.failureMessage());
    }
    if (status < 200 || status > 299) throw SpeedTestFailed(QStringLiteral("Máy chủ đo trả mã ") + QString::number(status));
    // The download's own answer is one more latency sample, so there are up to four.
    latencies.append(stopwatch.elapsed());

    Measurement measurement(download, limitMs, [onProgress, token](const SpeedTestProgress& progress) {
        if (!token.isCancelled()) onProgress(progress);
    });
    if (!measurement.done()) {
        Signal done;
        measurement.wait([&done] { emit done.fired(); });
        co_await qCoro(&done, &Signal::fired);
    }
    co_await nextTurn();
    switch (download.failure()) {
        case SpeedTestRequest::Failure::cancelled: throw SpeedTestCancelled();
        case SpeedTestRequest::Failure::http:
            throw SpeedTestFailed(download.failureMessage().isEmpty() ? QStringLiteral("Mất kết nối khi đo")
                                                                      : download.failureMessage());
        case SpeedTestRequest::Failure::none: break;
    }
    // Catches a cancellation that came after the measurement had stopped the request, when
    // failure() no longer changes.
    if (token.isCancelled()) throw SpeedTestCancelled();
    if (measurement.total_ < 1) throw SpeedTestFailed(QStringLiteral("Không nhận được dữ liệu đo"));

    SpeedTestResult result;
    result.bytes = measurement.total_;
    result.finishedEarly = measurement.finishedEarly_;
    result.elapsedMs = std::min(measurement.clock_.elapsed(), limitMs);
    // At least 1 ms, so a body that arrives within the first millisecond does not divide by zero.
    result.avgMbps = megabitsPerSecond(result.bytes, std::max<qint64>(result.elapsedMs, 1) / 1000.0);
    for (qsizetype i = 0; i < measurement.perSecond_.size(); ++i) {
        const bool last = i == measurement.perSecond_.size() - 1;
        // The last bucket is divided by the time it really covers. At 3,400 ms bucket 3 covers 0.4
        // s; at 3,150 ms it covers 0.15 s and is dropped. If data stopped earlier, the last bucket
        // also takes in the silence after it.
        const double seconds = last ? (result.elapsedMs - i * 1000) / 1000.0 : 1.0;
        if (seconds < kShortestSecond) continue;
        result.perSecondMbps.append(megabitsPerSecond(measurement.perSecond_[i], seconds));
    }
    const LatencyStats stats = latencyStats(latencies);
    result.latencyMs = stats.latencyMs;
    result.jitterMs = stats.jitterMs;
    co_return result;
}

}  // namespace tavirelo::netquality

#include "speed_tester.moc"

#pragma once

// The speed test: a ticket from the service names a test file and a measuring window; three tiny probes
// time the server's answer, then the file is downloaded for at most the window and the speed of the whole
// window and of each second is worked out. Everything runs on the UI thread's event loop.

#include "core/network/cancel_token.h"
#include "data/releases/speedtest_ticket.h"
#include "toolkit/async/errors.h"
#include "toolkit/async/life_guard.h"

#include <QCoro/QCoroTask>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QSslConfiguration>

#include <functional>
#include <memory>
#include <optional>

namespace tavirelo::netquality {

struct SpeedTestProgress {
    qint64 elapsedMs = 0;  // since the first byte of the download
    qint64 limitMs = 0;    // the measuring window
    double mbps = 0;       // average so far; 0 while elapsedMs is 0

    double fraction() const;
};

struct SpeedTestResult {
    double avgMbps = 0;
    QList<double> perSecondMbps;
    qint64 latencyMs = 0;
    qint64 jitterMs = 0;
    qint64 bytes = 0;        // counted inside the window
    qint64 elapsedMs = 0;    // window actually measured, at most the limit
    bool finishedEarly = false;  // the file ended before the window was over

    double minSecondMbps() const;
    QJsonObject toJson() const;
};

class SpeedTestCancelled : public Exception {
public:
    SpeedTestCancelled() : Exception(QStringLiteral("Đã hủy đo tốc độ")) {}
    QString toString() const override { return QStringLiteral("SpeedTestCancelled"); }
};

class SpeedTestFailed : public Exception {
public:
    using Exception::Exception;
    QString toString() const override { return QStringLiteral("SpeedTestFailed(") + message() + QLatin1Char(')'); }
};

// Median and mean change of the latency samples in the order taken, each rounded half away from zero.
struct LatencyStats {
    qint64 latencyMs = 0;
    qint64 jitterMs = 0;
};
LatencyStats latencyStats(const QList<qint64>& samplesMs);

// Whether the test file may be fetched from this address: https, or http only to this machine (the local
// stand-in); anything else could send the request wherever an answer points.
bool isAllowedSpeedTestUrl(const QUrl& url);

class SpeedTester {
public:
    using TicketSource = std::function<QCoro::Task<SpeedtestTicket>()>;
    using ProgressSink = std::function<void(const SpeedTestProgress&)>;

    static constexpr int kPings = 3;

    // The probes and the download go through a client of its own, without the API's authentication.
    SpeedTester(TicketSource tickets, const QSslConfiguration& tls);
    ~SpeedTester();
    SpeedTester(const SpeedTester&) = delete;
    SpeedTester& operator=(const SpeedTester&) = delete;

    // Fails with SpeedTestCancelled, SpeedTestFailed or the ticket request's ApiException. No progress is
    // reported once the run is over.
    QCoro::Task<SpeedTestResult> run(ProgressSink onProgress);
    // Cancels the run in progress, if any.
    void cancel();

private:
    TicketSource tickets_;
    std::shared_ptr<QNetworkAccessManager> net_;  // shared with the run, which may end after the tester
    QSslConfiguration tls_;
    std::optional<network::CancelToken> token_;
    LifeGuard life_;
};

}  // namespace tavirelo::netquality

// The speed test's own client beside curl on the same test file of the local stand-in in the same run: the
// tester's average over its window against curl's average download speed for the same byte range, at full
// loopback speed and with the stand-in pacing the body to 40 Mbps. The ratio is the figure: near 1 the
// tester's streaming, counting and timing cost nothing a plain download does not.

#include "data/releases/release_repository.h"
#include "features/netquality/speed_tester.h"
#include "stand_in_api.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tavirelo;
using namespace tavirelo::netquality;
using tavirelo::test::DevServer;

namespace {

constexpr int kRuns = 3;
constexpr qint64 kWindowSec = 3;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// curl's average download speed in Mbps over the whole answer; 0 when it failed.
double curlMbps(const DevServer& server, const SpeedtestTicket& ticket) {
    QProcess curl;
    QStringList arguments{QStringLiteral("--silent"), QStringLiteral("--output"), QStringLiteral("/dev/null"),
                          QStringLiteral("--cacert"), server.caCertificatePath(), QStringLiteral("--write-out"),
                          QStringLiteral("%{speed_download}"), QStringLiteral("--max-time"), QString::number(kWindowSec)};
    if (const std::optional<QString> range = ticket.rangeHeader())
        arguments << QStringLiteral("--header") << QStringLiteral("Range: ") + *range;
    arguments << ticket.url;
    curl.start(QStringLiteral("curl"), arguments);
    if (!curl.waitForFinished(60000)) return 0;
    return curl.readAllStandardOutput().toDouble() * 8 / 1e6;  // a cut at --max-time still reports its speed
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("TAVIRELO_BINARY_DIR")) qputenv("TAVIRELO_BINARY_DIR", TAVIRELO_BENCH_BINARY_DIR);
    test::StandInApi stand;
    if (!stand.server.isRunning()) {
        std::fprintf(stderr, "stand-in did not start: %s\n", qPrintable(stand.server.errorString()));
        return 1;
    }
    stand.signIn(DevServer::vipUserId);
    SpeedtestRepository repository(stand.api);
    const SpeedtestTicket ticket = test::waitForTask(repository.ticket());
    SpeedTester tester(
        [&]() -> QCoro::Task<SpeedtestTicket> {
            SpeedtestTicket windowed = ticket;
            windowed.durationSec = kWindowSec;
            co_return windowed;
        },
        stand.server.sslConfiguration());

    std::printf("test file %s, %d runs each, median Mbps\n", qPrintable(ticket.rangeHeader().value_or(QStringLiteral("whole"))), kRuns);
    int failures = 0;
    for (const qint64 pace : {qint64(0), qint64(5'000'000)}) {
        stand.server.clearFaults();
        if (pace > 0)
            stand.server.addFault({{"path", "/speedtest/blob.bin"}, {"kind", "throttle"}, {"bytesPerSec", pace}});
        std::vector<double> testerRuns;
        std::vector<double> curlRuns;
        for (int run = 0; run < kRuns; ++run) {
            try {
                testerRuns.push_back(test::waitForTask(tester.run([](const SpeedTestProgress&) {})).avgMbps);
            } catch (const std::exception& error) {
                std::fprintf(stderr, "speed test failed: %s\n", error.what());
                ++failures;
                testerRuns.push_back(0);
            }
            curlRuns.push_back(curlMbps(stand.server, ticket));
        }
        const double ours = median(testerRuns);
        const double theirs = median(curlRuns);
        std::printf("%-22s SpeedTester %9.1f   curl %9.1f   ratio %.3f\n", pace > 0 ? "paced to 40 Mbps" : "full loopback speed",
                    ours, theirs, theirs > 0 ? ours / theirs : 0.0);
    }
    return failures == 0 ? 0 : 2;
}

// The reference of the download benchmarks: curl fetching the same file over the same TLS, timed.
#pragma once

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QString>

#include "median_time.h"

#include <cstdio>
#include <optional>
#include <vector>

namespace tavirelo::bench {

// Seconds curl took to fetch `url` into `target` (removed afterwards), trusting `caFile`; none when it failed,
// with curl's complaint on standard error.
inline std::optional<double> curlDownloadSeconds(const QString& url, const QString& caFile, const QString& target) {
    QProcess curl;
    QElapsedTimer timer;
    timer.start();
    curl.start(QStringLiteral("curl"), {QStringLiteral("-sS"), QStringLiteral("--cacert"), caFile, QStringLiteral("-o"), target, url});
    if (!curl.waitForFinished(600000) || curl.exitCode() != 0) {
        std::fprintf(stderr, "curl failed: %s\n", curl.readAllStandardError().constData());
        return std::nullopt;
    }
    const double seconds = timer.elapsed() / 1000.0;
    QFile::remove(target);
    return seconds;
}

// The medians of a download of `bytes` beside curl's, rounds taking turns: the throughput and time of each and
// their ratio, against the goal of 0.9.
inline void printBesideCurl(const char* label, qint64 bytes, const std::vector<double>& oursSeconds,
                            const std::vector<double>& curlSeconds) {
    const double ours = median(oursSeconds);
    const double curl = median(curlSeconds);
    const double mb = double(bytes) / 1e6;
    std::printf("%-36s %8.1f MB/s   %6.2f s\n", label, mb / ours, ours);
    std::printf("%-36s %8.1f MB/s   %6.2f s\n", "curl, same file", mb / curl, curl);
    std::printf("%-36s %8.2f   (goal >= 0.90; medians of %d rounds taking turns)\n", "throughput ratio (ours / curl)",
                curl / ours, int(oursSeconds.size()));
}

}  // namespace tavirelo::bench

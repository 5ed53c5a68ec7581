// The reference of the download benchmarks: curl fetching the same file over the same TLS, timed.
#pragma once

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QString>

#include <cstdio>
#include <optional>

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

}  // namespace tavirelo::bench

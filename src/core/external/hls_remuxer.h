#pragma once

// ffmpeg as a child process: where it is, and one run with its progress, its last error lines and its
// cancellation.

#include "core/external/search_path.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>

namespace tavirelo::external {

struct RemuxResult {
    bool ok = false;
    std::optional<QString> message;  // why it failed
    bool cancelled = false;
};

// ffmpeg beside the program ("ffmpeg\ffmpeg.exe", "ffmpeg.exe", "data\ffmpeg\ffmpeg.exe" on Windows), then in
// the search path's absolute folders; no lookup program or shell is asked.
class FfmpegLocator {
public:
    struct Routines {
        TargetPlatform platform = currentPlatform();
        QString executablePath;  // the running program
        FileExists fileExists;
        EnvironmentReader environment;
    };

    // The running program's routines.
    FfmpegLocator();
    explicit FfmpegLocator(Routines routines) : routines_(std::move(routines)) {}

    std::optional<QString> find() const;

private:
    Routines routines_;
};

// Runs one ffmpeg at a time; the plain download makes one per episode and keeps it while it runs. ffmpeg ends
// with the app however the app ends (`platform::endWithParentInChild`, `endWithThisProcess`).
class HlsRemuxer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~HlsRemuxer() override;

    static constexpr int kKeptErrorLines = 8;

    // Runs ffmpeg with the arguments (no shell) until it exits. `progress` gets the seconds of output written.
    QCoro::Task<RemuxResult> run(QString ffmpeg, QStringList arguments, std::function<void(double)> progress);
    // Kills the running ffmpeg; its run ends cancelled whatever its exit code.
    void cancel();
    bool isRunning() const { return process_ != nullptr; }

private:
    QPointer<QProcess> process_;
    bool cancelled_ = false;
};

}  // namespace tavirelo::external

/*
 * Finds the ffmpeg executable and runs it as a child process, turning its standard output into
 * progress calls and its last error lines into a failure message. The process, its two line
 * readers and the kept lines live in the coroutine frame of run; process_ is a guarded pointer
 * through which cancel and the destructor reach the process to kill it. There is one process_ and
 * one cancelled_ flag, so a second run must wait for the first to end.
 */
#include "core/external/hls_remuxer.h"

#include "core/external/hls_master.h"
#include "platform/child_process_tie.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QCoreApplication>
#include <QtCore/QStringDecoder>

#include <deque>
#include <memory>

namespace tavirelo::external {

FfmpegLocator::FfmpegLocator()
    : routines_{currentPlatform(), QCoreApplication::applicationFilePath(), systemFileExists(), systemEnvironment()} {}

std::optional<QString> FfmpegLocator::find() const {
    const bool windows = routines_.platform == TargetPlatform::windows;
    const QChar separator = windows ? u'\\' : u'/';
    const QString& executable = routines_.executablePath;
    // Cut by hand with the separator of the given platform, not the host's; a path without one
    // means the current folder.
    const qsizetype last = executable.lastIndexOf(separator);
    const QString folder = last < 0 ? QStringLiteral(".") : executable.left(last);
    const QString program = windows ? QStringLiteral("ffmpeg.exe") : QStringLiteral("ffmpeg");
    for (const QString& relative : {QStringLiteral("ffmpeg") + separator + program, program,
                                    QStringLiteral("data") + separator + QStringLiteral("ffmpeg") + separator + program}) {
        const QString candidate = joinPath(routines_.platform, folder, relative);
        if (routines_.fileExists(candidate)) return candidate;
    }
    // Reached when no bundled copy exists, so an ffmpeg beside the program wins over an installed
    // one.
    return findOnSearchPath(routines_.platform, program, routines_.environment, routines_.fileExists);
}

namespace {

// Splits a stream into lines as it arrives; a line is handed on once its end has come (or the stream ended).
class LineReader {
public:
    explicit LineReader(std::function<void(const QString&)> onLine) : onLine_(std::move(onLine)) {}

    void feed(const QByteArray& bytes) {
        if (failed_) return;
        // The decoder keeps an incomplete UTF-8 sequence between calls, so a character split over
        // two reads comes out whole.
        pending_ += decoder_.decode(bytes);
        if (decoder_.hasError()) {  // malformed text ends the reading of this stream
            failed_ = true;
            return;
        }
        // Complete lines are handed on and the rest waits: "a=1\nb=" delivers "a=1" and keeps
        // "b=".
        qsizetype start = 0;
        for (qsizetype end; (end = pending_.indexOf(u'\n', start)) >= 0; start = end + 1)
            onLine_(pending_.mid(start, end - start));
        pending_.remove(0, start);
    }
    void finish() {
        if (!failed_ && !pending_.isEmpty()) onLine_(pending_);
        pending_.clear();
    }

private:
    std::function<void(const QString&)> onLine_;
    QStringDecoder decoder_{QStringDecoder::Utf8};
    QString pending_;
    bool failed_ = false;
};

}  // namespace

HlsRemuxer::~HlsRemuxer() {
    if (process_) process_->kill();
}

QCoro::Task<RemuxResult> HlsRemuxer::run(QString ffmpeg, QStringList arguments, std::function<void(double)> progress) {
    // Forgets a cancel that came before this call; the caller has to test its own token first.
    cancelled_ = false;
    auto process = std::make_unique<QProcess>();
    process->setProgram(ffmpeg);
    process->setArguments(arguments);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    // ffmpeg ends with the app, a kill of the app included: it never writes on after the app is gone.
#ifdef Q_OS_UNIX
    process->setChildProcessModifier([parent = QCoreApplication::applicationPid()] {
        // Runs in the child between fork and exec, so the app's process id is taken beforehand, in
        // the capture.
        platform::endWithParentInChild(parent);
    });
#endif

    std::deque<QString> errorLines;
    LineReader errors([&errorLines](const QString& line) {
        if (line.trimmed().isEmpty()) return;
        errorLines.push_back(line.trimmed());
        if (errorLines.size() > kKeptErrorLines) errorLines.pop_front();
    });
    LineReader output([&progress](const QString& line) {
        if (const std::optional<double> seconds = parseFfmpegProgress(line); seconds && progress) progress(*seconds);
    });
    QProcess* p = process.get();
    // Connected before the start so that no early output is missed; reading as it arrives also
    // keeps a full pipe from stalling ffmpeg.
    QObject::connect(p, &QProcess::readyReadStandardError, p, [&] { errors.feed(p->readAllStandardError()); });
    QObject::connect(p, &QProcess::readyReadStandardOutput, p, [&] { output.feed(p->readAllStandardOutput()); });

    p->start();
    if (!p->waitForStarted(-1))
        co_return RemuxResult{false, QStringLiteral("Không chạy được ffmpeg: ") + p->errorString(), false};
    process_ = p;
    // An ffmpeg that cannot be tied to the app is not left running: it is killed and waited for.
    if (!platform::endWithThisProcess(p->processId())) {
        p->kill();
        p->waitForFinished(-1);
        process_ = nullptr;
        co_return RemuxResult{false, QStringLiteral("Không chạy được ffmpeg: không gắn được tiến trình con vào ứng dụng."), false};
    }
    // The remuxer may be destroyed during the wait, so no member may be touched afterwards until
    // this pointer is checked. The state is tested first because a finished signal that has
    // already gone by would never resume the coroutine.
    const QPointer<HlsRemuxer> self(this);
    if (p->state() != QProcess::NotRunning) co_await qCoro(p, &QProcess::finished);
    if (!self) co_return RemuxResult{false, std::nullopt, true};  // dropped while running: killed with it
    // The pipes are drained by the process's end: what is still buffered is read here.
    errors.feed(p->readAllStandardError());
    output.feed(p->readAllStandardOutput());
    // Must follow the last feed: it hands on a final line that has no line feed.
    errors.finish();
    output.finish();
    process_ = nullptr;
    // The readers are destroyed before the process, so its signals must no longer reach them.
    p->disconnect();

    // Tested before the exit status, since a killed ffmpeg would otherwise be reported as a
    // failure.
    if (cancelled_) co_return RemuxResult{false, std::nullopt, true};
    if (p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0) co_return RemuxResult{true, std::nullopt, false};
    QStringList kept(errorLines.begin(), errorLines.end());
    co_return RemuxResult{false,
                          kept.isEmpty() ? QStringLiteral("ffmpeg thoát mã %1").arg(p->exitCode()) : kept.join(u'\n'),
                          false};
}

// process_ stays set until run resumes, so isRunning remains true for a moment after the kill.
void HlsRemuxer::cancel() {
    cancelled_ = true;
    if (process_) process_->kill();
}

}  // namespace tavirelo::external

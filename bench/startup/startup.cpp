// Start-up time and memory of the program beside a bare Qt Quick window without libmpv, both started as
// fresh processes on the offscreen platform in the same run. The program runs against the local stand-in
// with its configuration already stored (a first start stores it), so the first frame is the routed page.
// The program's own start-up steps (logging category "tavirelo.startup.timing") are lined up with the moment
// the process was started: the phases from process start to the first frame, then every step, when it began
// and how long it took. The program opens libmpv with its first player; whether it was mapped at the first
// frame is printed too.

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

namespace {

constexpr char kFirstFrameLine[] = "đã vẽ khung hình đầu tiên";
constexpr char kStepMarker[] = "startup-timing: ";
constexpr int kRuns = 15;  // a loaded machine moves single starts by tens of milliseconds

qint64 steadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A step of the bare window, in the program's format.
void reportBareStep(const char* name, qint64 begin) {
    std::fprintf(stderr, "%s%s %lld %lld\n", kStepMarker, name, static_cast<long long>(begin),
                 static_cast<long long>(steadyNanoseconds()));
}

// The reference: one window with a coloured item, saying when its first frame is out.
int runBareWindow(int argc, char** argv) {
    const qint64 applicationBegin = steadyNanoseconds();
    QGuiApplication app(argc, argv);
    reportBareStep("application object", applicationBegin);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QQuickWindow window;
    window.setColor(QColor(0xFF0A0F0C));
    window.resize(1280, 720);
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [shown = steadyNanoseconds()] {
        reportBareStep("first layout and frame", shown);
        std::fprintf(stderr, "bare: %s\n", kFirstFrameLine);
        std::fflush(stderr);
    }, Qt::SingleShotConnection);
    window.show();
    return QGuiApplication::exec();
}

qint64 residentKiB(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

bool mapsLibmpv(qint64 pid) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libmpv.");
}

struct Step {
    double beginMs = 0;  // after the process was started
    double durationMs = 0;
};

struct Sample {
    double ms = -1;
    qint64 rssKiB = -1;
    bool libmpv = false;  // mapped at the first frame
    std::map<QByteArray, Step> steps;  // the first time each step ran
};

// "…startup-timing: <step> <begin ns> <end ns>" lines of the program's output, against its launch time.
std::map<QByteArray, Step> stepsIn(const QByteArray& output, qint64 launchNs) {
    std::map<QByteArray, Step> steps;
    for (const QByteArray& line : output.split('\n')) {
        const qsizetype at = line.indexOf(kStepMarker);
        if (at < 0) continue;
        QList<QByteArray> words = line.mid(at + qstrlen(kStepMarker)).trimmed().split(' ');
        if (words.size() < 3) continue;
        const qint64 end = words.takeLast().toLongLong();
        const qint64 begin = words.takeLast().toLongLong();
        steps.try_emplace(words.join(' '), Step{(begin - launchNs) / 1e6, (end - begin) / 1e6});
    }
    return steps;
}

// Starts the program, waits for its first-frame line on standard error, and ends it.
Sample firstFrame(const QString& program, const QStringList& arguments, const QProcessEnvironment& env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.setReadChannel(QProcess::StandardError);
    QElapsedTimer timer;
    timer.start();
    const qint64 launchNs = steadyNanoseconds();
    process.start(program, arguments);
    QByteArray seen;
    Sample sample;
    while (timer.elapsed() < 30000 && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(50);
        seen += process.readAllStandardError();
        if (seen.contains(kFirstFrameLine)) {
            sample = {timer.nsecsElapsed() / 1e6, residentKiB(process.processId()), mapsLibmpv(process.processId()), {}};
            break;
        }
    }
    process.kill();
    process.waitForFinished();
    sample.steps = stepsIn(seen + process.readAllStandardError(), launchNs);
    return sample;
}

Sample median(std::vector<Sample> samples) {
    std::sort(samples.begin(), samples.end(), [](const Sample& a, const Sample& b) { return a.ms < b.ms; });
    return samples[samples.size() / 2];
}

double medianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void report(const char* name, const Sample& sample) {
    std::printf("%-32s first frame %8.1f ms   resident %7.1f MiB\n", name, sample.ms, sample.rssKiB / 1024.0);
}

// A phase of start-up ends when its last step ends; the next one begins there.
struct Phase {
    const char* name;
    const char* lastStep;
};

const Phase kProgramPhases[] = {{"process start to module loaded", "module load"},
                                {"module entry (UI kit, QML types, fonts)", "fonts"},
                                {"scope built (device identity, root view types)", "scope"},
                                {"QML loaded (root view)", "root view"},
                                {"first frame", "first layout and frame"}};
const Phase kBarePhases[] = {{"process start to application object", "application object"},
                             {"first frame", "first layout and frame"}};

// Each phase's median length over the runs in which all its steps ran.
template <std::size_t N>
void reportPhases(const char* title, const Phase (&phases)[N], const std::vector<Sample>& samples) {
    std::vector<double> lengths[N];
    for (const Sample& sample : samples) {
        double begin = 0;
        for (std::size_t i = 0; i < N; ++i) {
            const auto step = sample.steps.find(phases[i].lastStep);
            if (step == sample.steps.end()) break;
            const double end = step->second.beginMs + step->second.durationMs;
            lengths[i].push_back(end - begin);
            begin = end;
        }
    }
    std::printf("  %-48s %10s\n", title, "takes");
    for (std::size_t i = 0; i < N; ++i) {
        if (lengths[i].empty()) continue;
        std::printf("  %-48s %7.1f ms\n", phases[i].name, medianOf(lengths[i]));
    }
}

// Each step's median start and duration over the runs, in the order the steps begin.
void reportSteps(const char* title, const std::vector<Sample>& samples) {
    std::map<QByteArray, std::pair<std::vector<double>, std::vector<double>>> byName;
    for (const Sample& sample : samples) {
        for (const auto& [name, step] : sample.steps) {
            byName[name].first.push_back(step.beginMs);
            byName[name].second.push_back(step.durationMs);
        }
    }
    std::vector<std::pair<QByteArray, Step>> rows;
    for (const auto& [name, times] : byName)
        rows.push_back({name, Step{medianOf(times.first), medianOf(times.second)}});
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second.beginMs < b.second.beginMs; });
    std::printf("  %-40s %10s %10s\n", title, "starts at", "takes");
    for (const auto& [name, step] : rows)
        std::printf("  %-40s %7.1f ms %7.1f ms\n", name.constData(), step.beginMs, step.durationMs);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && QByteArray(argv[1]) == "--bare") return runBareWindow(argc, argv);
    QCoreApplication app(argc, argv);
    const QDir build(QCoreApplication::applicationDirPath() + QStringLiteral("/../.."));
    const QString host = build.filePath(QStringLiteral("src/host/tavirelo"));
    const QString devserver = build.filePath(QStringLiteral("devserver/tavirelo-devserver"));

    QProcess standIn;
    standIn.start(devserver, {QStringLiteral("--https-port"), QStringLiteral("47443"), QStringLiteral("--http-port"),
                              QStringLiteral("47080")});
    if (!standIn.waitForReadyRead(30000)) {
        std::fprintf(stderr, "bench: the stand-in did not start: %s\n", qPrintable(standIn.readAllStandardError()));
        return 1;
    }

    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_STATE_HOME"), home.filePath(QStringLiteral("state")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    // The single-instance lock lives in the temporary folder: a program running elsewhere must not answer.
    QDir(home.path()).mkpath(QStringLiteral("tmp"));
    env.insert(QStringLiteral("TMPDIR"), home.filePath(QStringLiteral("tmp")));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tavirelo.startup.timing.info=true"));

    // The first start fetches and stores the configuration; its frame is the splash, so it is not counted.
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(host, {});
    QThread::sleep(3);
    first.kill();
    first.waitForFinished();

    std::vector<Sample> program;
    std::vector<Sample> bare;
    for (int run = 0; run < kRuns; ++run) {
        program.push_back(firstFrame(host, {}, env));
        bare.push_back(firstFrame(QCoreApplication::applicationFilePath(), {QStringLiteral("--bare")}, env));
    }
    std::printf("median of %d starts each (offscreen platform)\n", kRuns);
    const Sample programMedian = median(program);
    const Sample bareMedian = median(bare);
    report("program, stored configuration", programMedian);
    report("bare Qt Quick window, no libmpv", bareMedian);
    std::printf("program / bare window: %.1f× the first frame (goal: at most 3×), %.1f× the resident memory\n",
                programMedian.ms / bareMedian.ms, double(programMedian.rssKiB) / bareMedian.rssKiB);
    const auto withLibmpv =
        std::count_if(program.begin(), program.end(), [](const Sample& sample) { return sample.libmpv; });
    std::printf("libmpv mapped at the program's first frame: in %d of %d starts\n", int(withLibmpv), kRuns);
    reportPhases("program phase", kProgramPhases, program);
    reportPhases("bare window phase", kBarePhases, bare);
    reportSteps("program step", program);
    reportSteps("bare window step", bare);
    standIn.kill();
    standIn.waitForFinished();
    return 0;
}

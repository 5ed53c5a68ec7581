// Start-up time and memory of the program beside a bare Qt Quick window, both started as fresh processes
// on the offscreen platform in the same run. The program runs against the local stand-in with its
// configuration already stored (a first start stores it), so the first frame is the routed page.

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
#include <cstdio>
#include <vector>

namespace {

constexpr char kFirstFrameLine[] = "đã vẽ khung hình đầu tiên";
constexpr int kRuns = 7;

// The reference: one window with a coloured item, saying when its first frame is out.
int runBareWindow(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QQuickWindow window;
    window.setColor(QColor(0xFF0A0F0C));
    window.resize(1280, 720);
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [] {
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

struct Sample {
    double ms = -1;
    qint64 rssKiB = -1;
};

// Starts the program, waits for its first-frame line on standard error, and ends it.
Sample firstFrame(const QString& program, const QStringList& arguments, const QProcessEnvironment& env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.setReadChannel(QProcess::StandardError);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    QByteArray seen;
    Sample sample;
    while (timer.elapsed() < 30000 && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(50);
        seen += process.readAllStandardError();
        if (seen.contains(kFirstFrameLine)) {
            sample = {timer.nsecsElapsed() / 1e6, residentKiB(process.processId())};
            break;
        }
    }
    process.kill();
    process.waitForFinished();
    return sample;
}

Sample median(std::vector<Sample> samples) {
    std::sort(samples.begin(), samples.end(), [](const Sample& a, const Sample& b) { return a.ms < b.ms; });
    return samples[samples.size() / 2];
}

void report(const char* name, const Sample& sample) {
    std::printf("%-32s first frame %8.1f ms   resident %7.1f MiB\n", name, sample.ms, sample.rssKiB / 1024.0);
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
    report("program, stored configuration", median(program));
    report("bare Qt Quick window", median(bare));
    standIn.kill();
    standIn.waitForFinished();
    return 0;
}

// The app killed (SIGKILL) while its ffmpeg runs: ffmpeg ends with it rather than writing on. The test runs
// itself as the app ("--child <ffmpeg>"), whose remuxer runs an ffmpeg that never ends by itself.

#include "core/external/hls_remuxer.h"

#include "task_wait.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtTest/QtTest>

#include <csignal>

using namespace tavirelo;
using namespace tavirelo::external;

namespace {

int runChild(const QString& ffmpeg) {
    HlsRemuxer remuxer;
    const QStringList endless{QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"), QStringLiteral("-re"),
                              QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                              QStringLiteral("color=size=16x16:rate=1"), QStringLiteral("-f"), QStringLiteral("null"),
                              QStringLiteral("-")};
    test::waitForTask(remuxer.run(ffmpeg, endless, {}));
    return 0;
}

// The children of a process, from every one of its threads.
QList<qint64> childrenOf(qint64 pid) {
    QList<qint64> children;
    for (const QString& thread : QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile list(QStringLiteral("/proc/%1/task/%2/children").arg(pid).arg(thread));
        if (!list.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& child : list.readAll().split(' '))
            if (!child.trimmed().isEmpty()) children.append(child.trimmed().toLongLong());
    }
    return children;
}

// Gone, or a zombie waiting for whoever reaps it.
bool ended(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2, 1) == "Z";
}

}  // namespace

class TestRemuxKill : public QObject {
    Q_OBJECT

private slots:
    void ffmpegEndsWithTheApp() {
        const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        if (ffmpeg.isEmpty()) QSKIP("ffmpeg is not installed");
        QProcess app;
        app.setProcessChannelMode(QProcess::ForwardedChannels);
        app.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), ffmpeg});
        QVERIFY(app.waitForStarted());
        QList<qint64> children;
        QElapsedTimer waited;
        waited.start();
        while ((children = childrenOf(app.processId())).isEmpty() && waited.elapsed() < 30000) QTest::qWait(20);
        QCOMPARE(children.size(), 1);
        const qint64 child = children.first();

        ::kill(pid_t(app.processId()), SIGKILL);
        QVERIFY(app.waitForFinished(5000));
        waited.restart();
        while (!ended(child) && waited.elapsed() < 10000) QTest::qWait(20);
        const bool childEnded = ended(child);
        if (!childEnded) ::kill(pid_t(child), SIGKILL);  // the orphan this test made
        QVERIFY2(childEnded, "ffmpeg went on after the app was killed");
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == u"--child") return runChild(args.at(2));
    TestRemuxKill test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_remux_kill.moc"

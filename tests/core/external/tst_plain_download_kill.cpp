// A direct plain download killed (SIGKILL) at random points and started again: each run resumes from the
// durable bytes the last one recorded, and the finished file equals the stand-in's bytes. The test runs itself as
// the child that downloads ("--child <address> <ca file> <folder> <episode> <size>").

#include "core/external/plain_downloader.h"
#include "core/external/plain_file.h"

#include "devserver.h"
#include "task_wait.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRandomGenerator>
#include <QtTest/QtTest>

#include <csignal>

using namespace tavirelo;
using namespace tavirelo::external;

namespace {

const QString kMediaPath = QStringLiteral("/media/episode.mkv");

int runChild(const QStringList& args) {
    const QString address = args.at(0);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(QSslCertificate::fromPath(args.at(1)));
    const qint64 size = args.at(4).toLongLong();
    PlainDownloader downloader(tls);
    FilePlainSinkFactory sinks([folder = args.at(2)] { return folder; });
    std::unique_ptr<PlainSink> sink = sinks.open(QStringLiteral("Phim.mkv"), args.at(3), address, size);
    try {
        test::waitForTask(downloader.download(address, *sink, {}, {}, size));
        sink->finish();
        return 0;
    } catch (...) {
        sink->abort();
        return 1;
    }
}

}  // namespace

class TestPlainDownloadKill : public QObject {
    Q_OBJECT

private slots:
    void resumesAfterEveryKill() {
        test::DevServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        QNetworkAccessManager net;
        const QByteArray bytes = test::sendAndWait(net, server.request(kMediaPath)).body;
        QVERIFY(bytes.size() > 1024 * 1024);
        // Slow enough that every kill lands inside the body.
        server.addFault({{"path", kMediaPath}, {"kind", "throttle"}, {"bytesPerSec", 1000000}, {"times", 100}});
        QTemporaryDir folder;
        const QString episode = QStringLiteral("tap-1");
        const QString partial = FilePlainSink::partialPathFor(folder.path(), QStringLiteral("Phim.mkv"), episode);
        const QStringList childArgs{QStringLiteral("--child"), server.httpsBase().toString() + kMediaPath,
                                    server.caCertificatePath(), folder.path(), episode, QString::number(bytes.size())};
        // The bytes the sidecar records as durable: where the next run resumes.
        const auto durable = [&partial] {
            QFile sidecar(partial + QStringLiteral(".json"));
            if (!sidecar.open(QIODevice::ReadOnly)) return qint64(0);
            return QJsonDocument::fromJson(sidecar.readAll()).object().value(u"durable").toInteger(0);
        };
        qint64 lastDurable = 0;
        int kills = 0;
        // Bytes reach the partial file a piece of 1 MiB at a time and are recorded durable every 8 MiB: kills late
        // enough to leave some behind, four of them, then one run to the end.
        for (int run = 0; run < 5 && !QFileInfo::exists(folder.filePath("Phim.mkv")); ++run) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(), childArgs);
            QVERIFY(child.waitForStarted());
            const int killAfterMs = run == 4 ? 60000 : 400 + int(QRandomGenerator::global()->bounded(1400));
            if (!child.waitForFinished(killAfterMs)) {
                ::kill(pid_t(child.processId()), SIGKILL);
                QVERIFY(child.waitForFinished(5000));
                ++kills;
                const qint64 kept = durable();
                QVERIFY2(kept >= lastDurable, "a restart lost what an earlier run had made durable");
                QVERIFY(QFileInfo(partial).size() >= kept || kept == 0);
                if (server.requestCount(kMediaPath) > 1 && lastDurable > 0) {
                    const QString range = server.lastRequest(kMediaPath).value("headers").toObject().value("range").toString();
                    QCOMPARE(range, QStringLiteral("bytes=%1-").arg(lastDurable));
                }
                lastDurable = kept;
            } else {
                QCOMPARE(child.exitCode(), 0);
            }
        }
        QVERIFY(kills >= 1);
        QFile file(folder.filePath("Phim.mkv"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == bytes);
        QVERIFY(!QFileInfo::exists(partial));
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 7 && args.at(1) == u"--child") return runChild(args.mid(2));
    TestPlainDownloadKill test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_plain_download_kill.moc"

// The download queue killed (SIGKILL) at random points over several stand-in files and started again until
// everything is downloaded: each finished file has the service's SHA-256, no file is left half-way or without
// its record, every interrupted download resumed from what its record kept, and a running download's record
// never trailed its partial file by much more than the 8 MiB between two records. The test runs itself as the
// child that downloads ("--child <origin> <ca file> <home> <token pair> <episode>...").

#include "core/network/network_transport.h"
#include "core/offline/download_queue.h"
#include "download_stand_in.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QHash>
#include <QtCore/QJsonDocument>
#include <QtCore/QRandomGenerator>
#include <QtTest/QtTest>

#include <csignal>

using namespace tavirelo;
using namespace tavirelo::offline;
using test::DownloadStandIn;

namespace {

constexpr qint64 kFileBytes = 40 * DownloadStandIn::kMiB;
constexpr qint64 kBytesPerSec = 8 * DownloadStandIn::kMiB;
// How far a running download's record may trail its partial file: a record every 8 MiB (or 3 s), and 1.5 s of
// body for the record's flush and write on a loaded machine. A record kept only at the end of an answer trails
// by most of the file.
constexpr qint64 kRecordLagLimit = 8 * DownloadStandIn::kMiB + kBytesPerSec * 3 / 2;
const QString kSource = QStringLiteral("-1080p");

class WiredNetwork final : public NetworkKindProvider {
public:
    QCoro::Task<NetworkKind> current() override { co_return NetworkKind::ethernet; }
};

QString databaseOf(const QString& home) { return QDir(home).filePath(QStringLiteral("tavirelo.sqlite")); }

OfflineItem recordOf(const QString& home, const QString& episode) {
    OfflineItem item;
    item.episodeId = episode;
    item.sourceId = episode + kSource;
    item.dirPath = QDir(home).filePath(QStringLiteral("offline"));
    item.createdAt = QDateTime::currentDateTimeUtc();
    return item;
}

// The child: the queue over the episodes until each is completed.
int runChild(const QStringList& args) {
    const QString origin = args.at(0);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(QSslCertificate::fromPath(args.at(1)));
    const QString home = args.at(2);
    test::MemorySecureStore secure;
    auto tokens = std::make_shared<network::TokenStore>(secure);
    test::waitForTask(tokens->save(*network::TokenPair::fromApi(QJsonDocument::fromJson(args.at(3).toUtf8()).object())));
    network::ApiClient api{[origin] { return origin; }, QStringLiteral("Zq4uTn8RbWc2Hk7P"), tokens, QStringLiteral("TAVIRELO/test"),
                           network::ApiClientOptions{std::make_shared<network::NetworkTransport>(tls)}};
    db::AppDatabase database([home] { return databaseOf(home); });
    OfflineStore store(database);
    DownloadHttpClient http(tls, "TAVIRELO/test");
    DownloadTaskServices services;
    services.store = &store;
    services.api = std::make_shared<ApiClientOfflineApi>(api);
    services.http = &http;
    services.freeSpace = std::make_shared<UnknownFreeSpace>();
    WiredNetwork network;
    DownloadQueue queue(network, [](QString) -> QCoro::Task<> { co_return; }, store,
                        [&services](const QString& id) { return std::make_unique<DownloadTask>(id, services); }, false);
    test::waitForTask(queue.start());
    const QStringList episodes = args.mid(4);
    for (const QString& episode : episodes) test::waitForTask(queue.enqueue(recordOf(home, episode)));
    for (;;) {
        const QList<OfflineItem> items = test::waitForTask(store.all());
        const bool done = std::all_of(items.cbegin(), items.cend(), [](const OfflineItem& item) {
            return item.status == OfflineStatus::completed;
        });
        if (done && items.size() == episodes.size()) return 0;
        if (std::any_of(items.cbegin(), items.cend(), [](const OfflineItem& item) { return item.status == OfflineStatus::failed; }))
            return 2;
        QTest::qWait(50);
    }
}

// The records as the child keeps them; none while its database is not there yet or busy.
QList<OfflineItem> recordsIn(const QString& home) {
    if (!QFileInfo::exists(databaseOf(home))) return {};
    try {
        db::AppDatabase database([home] { return databaseOf(home); });
        OfflineStore store(database);
        return test::waitForTask(store.all());
    } catch (const std::exception&) {
        return {};
    }
}

// A run that keeps nothing for this long is stuck: the test fails with the records rather than at the time limit.
constexpr qint64 kNoProgressLimitMs = 90'000;

// What the records kept so far: it grows while the child makes progress.
qint64 keptOf(const QList<OfflineItem>& items) {
    qint64 kept = 0;
    for (const OfflineItem& item : items) kept += item.downloadedBytes + (item.status == OfflineStatus::completed ? 1 : 0);
    return kept;
}

QString describe(const QList<OfflineItem>& items) {
    QStringList lines{QStringLiteral("no progress for %1 s (nor an exit once all completed); the records:").arg(kNoProgressLimitMs / 1000)};
    for (const OfflineItem& item : items)
        lines.append(QStringLiteral("%1 %2 %3 bytes").arg(item.episodeId, offlineStatusName(item.status)).arg(item.downloadedBytes));
    return lines.join(u'\n');
}

}  // namespace

class TestDownloadQueueKill : public QObject {
    Q_OBJECT

private slots:
    void resumesAfterEveryKill() {
        DownloadStandIn fixture;
        test::DevServer& server = fixture.stand.server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        const QStringList episodes{test::kChineseEpisode.chopped(1) + u'2', test::kChineseEpisode.chopped(1) + u'3',
                                   test::kChineseEpisode.chopped(1) + u'4'};
        QHash<QString, QString> shaOf;  // media path → SHA-256
        QJsonObject files;
        for (int i = 0; i < episodes.size(); ++i) {
            const QString name = QStringLiteral("tap-%1.mkv").arg(i + 2);
            const QByteArray bytes = test::randomBytes(kFileBytes, quint32(7 + i));
            test::writeFile(fixture.media.filePath(name), bytes);
            files.insert(episodes[i], name);
            shaOf.insert(QStringLiteral("/media/") + name, QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
        }
        fixture.offlineModes({{"mediaByEpisode", files}});
        // Slow enough that kills land inside bodies, with a record every 8 MiB (about every second).
        QVERIFY(server.addFault({{"path", "/media/tap-*"}, {"kind", "throttle"}, {"bytesPerSec", kBytesPerSec}}) > 0);
        const QString home = fixture.home.path();
        const QJsonObject pair = server.mintTokens(QString::fromLatin1(test::DevServer::vipUserId));
        QStringList childArgs{QStringLiteral("--child"), server.httpsBase().toString(), server.caCertificatePath(), home,
                              QString::fromUtf8(QJsonDocument(pair).toJson(QJsonDocument::Compact))};
        childArgs += episodes;

        // The interrupted download of the last run: its media path and the bytes its record kept.
        std::optional<QPair<QString, qint64>> interrupted;
        int kills = 0;
        int resumedChecks = 0;
        int interruptedWithBytes = 0;
        qint64 recordLag = 0;  // the most a running download's record trailed its partial file
        bool finished = false;
        for (int run = 0; run < 12 && !finished; ++run) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(), childArgs);
            QVERIFY(child.waitForStarted());
            const int requestsBefore = interrupted ? server.requestCount(interrupted->first, "GET") : 0;
            // Up to four kills at a random moment once a download has kept some bytes in its record, then a run to
            // the end.
            if (kills < 4) {
                // Bytes this run kept, not those the last run left: a slow start is never taken for progress.
                QHash<QString, qint64> keptBefore;
                for (const OfflineItem& item : recordsIn(home)) keptBefore.insert(item.episodeId, item.downloadedBytes);
                QElapsedTimer since;
                // A loaded machine may be slow, not stuck: the limit counts from the last progress.
                QElapsedTimer sinceProgress;
                sinceProgress.start();
                qint64 keptLast = -1;
                // A record seen at 16 MiB leaves a second of body; half of it stays for a loaded machine's delays, so
                // the kill lands inside the body rather than after the file's end.
                const int extraMs = int(QRandomGenerator::global()->bounded(500));
                while (!child.waitForFinished(100)) {
                    const QList<OfflineItem> items = recordsIn(home);
                    // An empty list is a database not there yet or busy: no news either way.
                    if (const qint64 kept = keptOf(items); !items.isEmpty() && kept != keptLast) {
                        keptLast = kept;
                        sinceProgress.restart();
                    }
                    QVERIFY2(sinceProgress.elapsed() < kNoProgressLimitMs, qPrintable(describe(items)));
                    for (const OfflineItem& item : items)
                        if (item.status == OfflineStatus::downloading && item.fileName)
                            recordLag = std::max(recordLag, QFileInfo(*item.partPath()).size() - item.downloadedBytes);
                    const bool kept = std::any_of(items.cbegin(), items.cend(), [&keptBefore](const OfflineItem& item) {
                        return item.status == OfflineStatus::downloading && item.downloadedBytes > keptBefore.value(item.episodeId);
                    });
                    if (kept && !since.isValid()) since.start();
                    if (since.isValid() && since.elapsed() >= extraMs) break;
                }
            }
            if (kills >= 4) child.waitForFinished(120000);
            finished = child.state() == QProcess::NotRunning;
            if (!finished) {
                const qint64 pid = child.processId();
                QVERIFY(pid > 0);
                ::kill(pid_t(pid), SIGKILL);
                QVERIFY(child.waitForFinished(5000));
                ++kills;
            } else {
                QCOMPARE(child.exitStatus(), QProcess::NormalExit);
                QCOMPARE(child.exitCode(), 0);
            }
            // The download interrupted last time asked from where its record stood.
            if (interrupted && interrupted->second > 0 && server.requestCount(interrupted->first, "GET") > requestsBefore) {
                const QString range = server.lastRequest(interrupted->first, "GET").value("headers").toObject().value("range").toString();
                QCOMPARE(range, QStringLiteral("bytes=%1-").arg(interrupted->second));
                ++resumedChecks;
            }
            interrupted.reset();
            for (const OfflineItem& item : recordsIn(home)) {
                if (item.status != OfflineStatus::downloading || !item.fileName) continue;
                QVERIFY(QFileInfo(*item.partPath()).size() >= item.downloadedBytes);
                interrupted = QPair<QString, qint64>(QStringLiteral("/media/") + files.value(item.episodeId).toString(), item.downloadedBytes);
                if (item.downloadedBytes > 0) ++interruptedWithBytes;
            }
        }
        QVERIFY(finished);
        QVERIFY2(recordLag <= kRecordLagLimit, qPrintable(QStringLiteral("a record trailed its file by %1 bytes").arg(recordLag)));
        QVERIFY(kills >= 2);  // the last files may end before a fourth kill
        // A kill may fall just after a file's end, before the next one kept anything; most fall inside a body.
        QVERIFY(interruptedWithBytes >= 2);
        QCOMPARE(resumedChecks, interruptedWithBytes);
        QStringList media;
        for (const OfflineItem& item : recordsIn(home)) {
            QCOMPARE(item.status, OfflineStatus::completed);
            const QString path = QStringLiteral("/media/") + files.value(item.episodeId).toString();
            QCOMPARE(item.sha256, shaOf.value(path));
            QCOMPARE(QString::fromLatin1(QCryptographicHash::hash(test::readFile(*item.filePath()), QCryptographicHash::Sha256).toHex()),
                     shaOf.value(path));
            media.append(*item.fileName);
        }
        media.sort();
        QCOMPARE(QDir(fixture.folder()).entryList({QStringLiteral("*.mkv"), QStringLiteral("*.part")}, QDir::Files, QDir::Name), media);
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 7 && args.at(1) == u"--child") return runChild(args.mid(2));
    TestDownloadQueueKill test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_download_queue_kill.moc"

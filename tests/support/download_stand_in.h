// The download engine over the stand-in, for integration tests: records in a database file, the address
// request signed in as a VIP user, the download client trusting the test CA, the stand-in serving a media
// folder of the test's own files (a large random file, the subtitles), and a virtual clock for the waits
// between attempts, advanced as soon as the task waits.
//
//     test::DownloadStandIn fixture;                        // QVERIFY2(fixture.stand.server.isRunning(), ...)
//     fixture.useMedia(QStringLiteral("big.mkv"));
//     waitForTask(fixture.store.put(fixture.record(test::kChineseEpisode, test::kChineseSource)));
//     DownloadTask task(id, fixture.services());
//     const DownloadOutcome outcome = fixture.runOnClock(task.run());
#pragma once

#include "core/db/app_database.h"
#include "core/offline/download_task.h"
#include "stand_in_api.h"
#include "toolkit/async/virtual_clock.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <chrono>
#include <stdexcept>

namespace tavirelo::test {

// The first episode of a Chinese title (one subtitle file) and of a Japanese one (also the split pair).
inline const QString kChineseEpisode = QStringLiteral("dc47c61a2135e692580530c9-e1");
inline const QString kChineseSource = QStringLiteral("dc47c61a2135e692580530c9-e1-1080p");
inline const QString kJapaneseEpisode = QStringLiteral("c7ec99bc3ccb4be61ef602c9-e3");
inline const QString kJapaneseSource = QStringLiteral("c7ec99bc3ccb4be61ef602c9-e3-4khdr");

// `size` bytes of a fixed random sequence: the same file in every run.
inline QByteArray randomBytes(qint64 size, quint32 seed = 0x5eed) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    const qint64 words = size / 4;
    generator.generate(reinterpret_cast<quint32*>(bytes.data()), reinterpret_cast<quint32*>(bytes.data()) + words);
    for (qint64 i = words * 4; i < size; ++i) bytes[i] = char(generator.generate());
    return bytes;
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) throw std::runtime_error("a test file could not be written");
}

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class KnownFreeSpace final : public offline::FreeSpaceProvider {
public:
    explicit KnownFreeSpace(qint64 bytes) : bytes_(bytes) {}
    QCoro::Task<std::optional<qint64>> freeBytes(QString) const override { co_return bytes_; }

private:
    qint64 bytes_;
};

struct DownloadStandIn {
    static constexpr qint64 kMiB = 1024 * 1024;

    QTemporaryDir media;
    QTemporaryDir home;
    StandInApi stand{{QStringLiteral("--media"), media.path()}};
    db::AppDatabase database{[this] { return home.filePath(QStringLiteral("tavirelo.sqlite")); }};
    offline::OfflineStore store{database};
    std::shared_ptr<offline::OfflineApi> api = std::make_shared<offline::ApiClientOfflineApi>(stand.api);
    offline::DownloadHttpClient http{stand.server.sslConfiguration(), "TAVIRELO/1.0.59 (windows; Windows 10.0.22631)"};
    VirtualClock clock{QDateTime::currentDateTimeUtc()};
    std::shared_ptr<const offline::FreeSpaceProvider> freeSpace = std::make_shared<offline::UnknownFreeSpace>();
    QList<offline::DownloadProgress> progress;
    QList<std::chrono::milliseconds> waits;  // the virtual waits of the last runOnClock, in order

    // The stand-in's own subtitles beside the test's files; the stand-in signed in as a VIP user.
    DownloadStandIn() {
        const QString deps = qEnvironmentVariable("TAVIRELO_SOURCE_DIR") + QStringLiteral("/.deps/media/");
        for (const char* name : {"vi.ass", "en.ass"}) QFile::copy(deps + QLatin1String(name), media.filePath(QLatin1String(name)));
        if (stand.server.isRunning()) stand.signIn(QString::fromLatin1(DevServer::vipUserId));
    }

    QString folder() const { return home.filePath(QStringLiteral("offline")); }

    // A media file of `size` random bytes that every download address names from now on; gives its bytes.
    QByteArray useMedia(const QString& name, qint64 size) {
        const QByteArray bytes = randomBytes(size);
        writeFile(media.filePath(name), bytes);
        offlineModes({{"media", name}});
        return bytes;
    }

    void offlineModes(const QJsonObject& modes) {
        if (stand.server.admin("POST", QStringLiteral("/__admin/offline"), modes).status != 200)
            throw std::runtime_error("the stand-in refused the offline modes");
    }

    offline::OfflineItem record(const QString& episodeId, const QString& sourceId) const {
        offline::OfflineItem item;
        item.episodeId = episodeId;
        item.sourceId = sourceId;
        item.dirPath = folder();
        item.createdAt = QDateTime::currentDateTimeUtc();
        item.status = offline::OfflineStatus::queued;
        return item;
    }

    offline::DownloadTaskServices services() {
        offline::DownloadTaskServices services;
        services.store = &store;
        services.api = api;
        services.http = &http;
        services.freeSpace = freeSpace;
        services.progress = [this](const offline::DownloadProgress& report) { progress.append(report); };
        services.clock = &clock;
        services.timers = &clock;
        return services;
    }

    std::optional<offline::OfflineItem> stored(const QString& id) { return waitForTask(store.get(id)); }

    // Runs the task's coroutine to its end over real sockets; each wait on the virtual clock passes at once and
    // is noted in `waits`. Fails after `limitMs` of real time (a run that never ends).
    template <typename T>
    T runOnClock(QCoro::Task<T> task, int limitMs = 60000) {
        waits.clear();
        std::optional<T> result;
        std::exception_ptr error;
        bool done = false;
        const auto settle = [&](QCoro::Task<T> running) -> QCoro::Task<> {
            try {
                result = co_await std::move(running);
            } catch (...) {
                error = std::current_exception();
            }
            done = true;
        };
        QCoro::Task<> settling = settle(std::move(task));
        QElapsedTimer elapsed;
        elapsed.start();
        while (!done) {
            if (elapsed.elapsed() > limitMs) throw std::runtime_error("the run did not end");
            if (const std::optional<std::chrono::milliseconds> due = clock.nextDueIn()) {
                waits.append(*due);
                clock.advanceToNextTimer();
            }
            QTest::qWait(1);
        }
        if (error) std::rethrow_exception(error);
        return *result;
    }
};

}  // namespace tavirelo::test

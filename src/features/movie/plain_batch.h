#pragma once

// Several episodes saved as plain .mkv files from the title page, one after another: the question asked first
// (how many, about how much, the free space of the folder's drive), how many of them that free space holds
// beside the reserve, the run as a panel over the window that shows its progress and can stop it, and the
// message at its end, which says where the files are.
//
//     const PlainBatchPlan plan = planPlainBatch(episodes, freeBytes, plainFolderText(folder));
//     PlainBatch batch(*plain, plan.fitting);   // PlainBatchPanel { batch: batch }
//     batch.begin(0, episode.id, episode.title);  ...  batch.end();

#include "core/external/plain_download.h"
#include "data/catalog/episode.h"

#include <QtCore/QList>
#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tavirelo::movie {

// The size of the episode's file as the service lists it: the largest size among its sources (the file the
// service hands out is one of them); none when no source names one.
std::optional<qint64> listedPlainSize(const Episode& episode);
// What the episode counts as against the free space: its listed size, else a typical episode's
// (downloads::kTypicalEpisodeBytes).
qint64 plainSizeEstimate(const Episode& episode);

// Whether that many bytes may be written with that much free (none: unknown) while the downloads' reserve
// (downloads::kKeptFreeBytes) stays free.
bool plainFits(qint64 bytes, std::optional<qint64> freeBytes);

struct PlainBatchPlan {
    // The first episodes whose sizes the free space holds beside the reserve; all of them when the free space
    // is unknown. 0: the question is a notice and nothing starts.
    int fitting = 0;
    QString title;
    QString message;
    QString confirmLabel;
};
PlainBatchPlan planPlainBatch(const QList<Episode>& episodes, std::optional<qint64> freeBytes, const QString& folderText);

// The message at a run's end: how many files were saved, in which folder, and why it ended early.
enum class PlainBatchEnd { finished, stopped, outOfSpace };
QString plainBatchEndText(PlainBatchEnd end, int saved, int count, const QString& folderText);

// A run as its panel shows it: the episode it is at and that episode's progress, and the way to stop it.
class PlainBatch : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the title's download handler.")
    // "Đang tải 3 tập về dạng .mkv, lần lượt từng tập".
    Q_PROPERTY(QString heading READ heading CONSTANT)
    // "Tập 2/3 · <episode title>" and the episode's percent when it is known.
    Q_PROPERTY(QString line READ line NOTIFY changed)
    // The whole run's share done, 0..1 (a running episode of unknown progress counts as not begun).
    Q_PROPERTY(double fraction READ fraction NOTIFY changed)
    // The running episode's note while the server prepares it, else "".
    Q_PROPERTY(QString note READ note NOTIFY changed)
    Q_PROPERTY(bool stopping READ stopping NOTIFY changed)
    Q_PROPERTY(bool ended READ ended NOTIFY changed)

public:
    PlainBatch(external::PlainDownloadController& downloads, int count, QObject* parent = nullptr);

    QString heading() const;
    QString line() const;
    double fraction() const;
    QString note() const;
    bool stopping() const { return stopping_; }
    bool ended() const { return ended_; }

    // The episode at `index` (from 0) starts.
    void begin(int index, QString episodeId, QString title);
    void end();
    // Cancels the running episode and starts no other.
    Q_INVOKABLE void stop();

signals:
    void changed();

private:
    std::optional<external::PlainDownloadState> running() const;

    external::PlainDownloadController& downloads_;
    const int count_;
    int index_ = -1;
    QString episodeId_;
    QString title_;
    bool stopping_ = false;
    bool ended_ = false;
    QMetaObject::Connection follow_;
};

}  // namespace tavirelo::movie

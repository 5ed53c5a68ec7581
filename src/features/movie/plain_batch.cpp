/*
 * Works out how many episodes of a batch fit on the drive, words the question and the closing
 * message, and models a running batch for its panel. planPlainBatch() adds up sizes, estimated
 * where none is listed, and its count of fitting episodes decides whether the run starts.
 * PlainBatch downloads nothing itself: its owner calls begin() before each episode and end() once
 * after the last, and in between it reads progress from the shared controller by episode id.
 * stop() raises a flag the owner has to check, and cancels the episode under way.
 */
#include "features/movie/plain_batch.h"

#include "core/external/plain_file.h"
#include "features/downloads/downloads_list_rules.h"
#include "features/movie/title_download_handler.h"

#include <algorithm>
#include <cmath>

namespace tavirelo::movie {

// Starting from 0 makes zero or negative sizes count as not listed: sources of 0, 700 and 900
// bytes give 900, while 0 and 0 give none.
std::optional<qint64> listedPlainSize(const Episode& episode) {
    qint64 largest = 0;
    for (const EpisodeSource& source : episode.sources) largest = std::max(largest, source.sizeBytes);
    return largest > 0 ? std::optional(largest) : std::nullopt;
}

qint64 plainSizeEstimate(const Episode& episode) {
    return listedPlainSize(episode).value_or(downloads::kTypicalEpisodeBytes);
}

// Unknown free space fits anything. An exact match fits as well: if the reserve were 2 GB, 10 GB
// free would take 8 GB and not a byte more. With less free than the reserve the difference is
// negative, so no real size fits.
bool plainFits(qint64 bytes, std::optional<qint64> freeBytes) {
    return !freeBytes || *freeBytes - downloads::kKeptFreeBytes >= bytes;
}

PlainBatchPlan planPlainBatch(const QList<Episode>& episodes, std::optional<qint64> freeBytes, const QString& folderText) {
    const int count = int(episodes.size());
    PlainBatchPlan plan;
    qint64 total = 0;
    int unknown = 0;
    for (int i = 0; i < count; ++i) {
        if (!listedPlainSize(episodes.at(i))) ++unknown;
        total += plainSizeEstimate(episodes.at(i));
        // The count grows only while every episode before this one fitted. With room for 4 GB and
        // sizes of 2, 3 and 1 GB the totals are 2, 5 and 6, so it stays at 1 and the small third
        // episode is not picked out of order.
        if (plan.fitting == i && plainFits(total, freeBytes)) plan.fitting = i + 1;
    }

    QStringList lines;
    if (unknown == 0) lines << QStringLiteral("Tổng dung lượng khoảng %1.").arg(external::plainBytesText(total));
    else
        lines << QStringLiteral("Tổng dung lượng khoảng %1 (%2 tập chưa rõ dung lượng, tính %3 mỗi tập).")
                     .arg(external::plainBytesText(total))
                     .arg(unknown)
                     .arg(external::plainBytesText(downloads::kTypicalEpisodeBytes));
    // Both texts go into one arg() call, so a "%2" within the folder name is not taken for a
    // placeholder.
    lines << (freeBytes ? QStringLiteral("Ổ chứa thư mục %1 còn trống %2.").arg(folderText, external::plainBytesText(*freeBytes))
                        : QStringLiteral("Không đọc được chỗ trống của thư mục %1.").arg(folderText));
    const QString reserve = external::plainBytesText(downloads::kKeptFreeBytes);
    // The confirm label stays empty here, because the caller shows this plan as a notice. An empty
    // list ends here too.
    if (plan.fitting == 0) {
        plan.title = QStringLiteral("Không đủ chỗ trống");
        lines << QStringLiteral("Không đủ chỗ cho tập đầu tiên khi chừa lại %1 trống. Dọn bớt ổ đĩa rồi thử lại.").arg(reserve);
        plan.message = lines.join(u' ');
        return plan;
    }
    if (plan.fitting < count)
        lines << QStringLiteral("Chỉ đủ chỗ cho %1 tập đầu khi chừa lại %2 trống; các tập sau sẽ không được tải.")
                     .arg(plan.fitting)
                     .arg(reserve);
    lines << QStringLiteral("Các tập được tải lần lượt từng tập, bấm \"Dừng\" để ngừng.");
    // The title names all the episodes asked for and the button only those that fit, for example 5
    // and 3.
    plan.title = QStringLiteral("Tải %1 tập về máy?").arg(count);
    plan.message = lines.join(u' ');
    plan.confirmLabel = QStringLiteral("Tải %1 tập").arg(plan.fitting);
    return plan;
}

QString plainBatchEndText(PlainBatchEnd end, int saved, int count, const QString& folderText) {
    // The folder is filled in last, so that percent signs in its name are not replaced by a later
    // arg().
    const QString savedLine = QStringLiteral("Đã lưu %1/%2 tập vào thư mục %3.").arg(saved).arg(count).arg(folderText);
    switch (end) {
    case PlainBatchEnd::finished:
        // A run that reached its end can still have failures: 4 saved of 5 adds that 1 episode
        // could not be downloaded.
        if (saved == count) return QStringLiteral("Đã tải xong %1 tập vào thư mục %2.").arg(count).arg(folderText);
        return savedLine + QStringLiteral(" %1 tập không tải được.").arg(count - saved);
    case PlainBatchEnd::stopped:
        return QStringLiteral("Đã dừng tải. ") + savedLine;
    case PlainBatchEnd::outOfSpace:
        return QStringLiteral("Ổ đĩa sắp hết chỗ trống nên đã dừng tải. ") + savedLine;
    }
    return savedLine;
}

PlainBatch::PlainBatch(external::PlainDownloadController& downloads, int count, QObject* parent)
    : QObject(parent), downloads_(downloads), count_(count) {
    // The controller reports on every download it runs, so changes of other episodes are dropped.
    // With this object as context, Qt ends the connection when the batch is destroyed.
    follow_ = connect(&downloads_, &external::PlainDownloadController::stateChanged, this, [this](const QString& id) {
        if (id == episodeId_) emit changed();
    });
}

QString PlainBatch::heading() const { return plainBatchMessage(count_); }

// Before the first begin() there is no id to ask for, and so no state.
std::optional<external::PlainDownloadState> PlainBatch::running() const {
    return episodeId_.isEmpty() ? std::nullopt : downloads_.state(episodeId_);
}

QString PlainBatch::line() const {
    if (index_ < 0) return {};
    // The title is appended rather than passed to arg(), so a "%1" in it stays as written.
    QString text = QStringLiteral("Tập %1/%2 · ").arg(index_ + 1).arg(count_) + title_;
    const std::optional<external::PlainDownloadState> state = running();
    if (const std::optional<double> share = state ? state->fraction() : std::nullopt)
        text += QStringLiteral(" · %1%").arg(int(std::floor(*share * 100)));
    return text;
}

double PlainBatch::fraction() const {
    if (count_ <= 0 || index_ < 0) return 0;
    const std::optional<external::PlainDownloadState> state = running();
    const double share = state ? state->fraction().value_or(0) : 0;
    // Every episode weighs the same whatever its size: the second of 3 at half way gives (1 + 0.5)
    // / 3 = 0.5.
    return std::clamp((index_ + share) / count_, 0.0, 1.0);
}

QString PlainBatch::note() const {
    const std::optional<external::PlainDownloadState> state = running();
    return state && state->status == external::PlainDownloadStatus::preparing ? state->message.value_or(QString()) : QString();
}

void PlainBatch::begin(int index, QString episodeId, QString title) {
    index_ = index;
    episodeId_ = std::move(episodeId);
    title_ = std::move(title);
    emit changed();
}

// The index and id stay as they are, so the panel keeps showing the last episode after the end.
void PlainBatch::end() {
    ended_ = true;
    emit changed();
}

// The flag is set before cancel(), so whoever waits on the download finds stopping() true when the
// cancellation wakes it. Between the start of the run and the first begin() there is nothing to
// cancel, and the flag alone stops it.
void PlainBatch::stop() {
    if (stopping_ || ended_) return;
    stopping_ = true;
    emit changed();
    if (!episodeId_.isEmpty()) downloads_.cancel(episodeId_);
}

}  // namespace tavirelo::movie

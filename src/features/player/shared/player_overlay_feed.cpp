/*
 * Keeps what the overlay over the video shows: the preview thumbnails, the notice of where
 * playback resumed, and the TuLuyenBar while it is wanted. Calls from outside change this state
 * without a signal; only the two delayed ends, a loaded track and an expired notice, emit changed.
 * dispose() ends it all, after which loading, notices and the bar's creation are refused.
 */
#include "features/player/shared/player_overlay_feed.h"

#include "features/player/shared/resume_notice.h"
#include "toolkit/async/detached.h"

namespace tavirelo::player {

using namespace Qt::StringLiterals;

namespace {

constexpr std::chrono::milliseconds kResumeNoticeTime{6000};

}  // namespace

PlayerOverlayFeed::PlayerOverlayFeed(SessionClock clock, QObject* parent) : QObject(parent), clock_(clock) {
    resumeNoticeTimer_ = clock_.timers().createSingleShot(this, [this] {
        if (life_.isDisposed()) return;
        resumeNotice_.reset();
        emit changed();
    });
}

PlayerOverlayFeed::~PlayerOverlayFeed() {
    dispose();
}

void PlayerOverlayFeed::loadThumbnails(const PlaybackRequest& request, std::shared_ptr<const ThumbnailTrackLoader> loader) {
    if (!loader || life_.isDisposed()) return;
    const std::optional<QString> vtt = request.thumbnails ? std::optional<QString>(request.thumbnails->vtt) : std::nullopt;
    // The same track again is ignored, so repeated calls neither reload it nor clear its cues. A
    // new one clears them at once, so old pictures do not show during loading.
    if (vtt == thumbnailsVtt_) return;
    thumbnailsVtt_ = vtt;
    thumbnailCues_.clear();
    if (request.thumbnails) runDetached(loadTrack(std::move(loader), *request.thumbnails, request.headers));
}

// The arguments are held by value, which keeps the loader and the track's data alive across the
// wait.
QCoro::Task<> PlayerOverlayFeed::loadTrack(std::shared_ptr<const ThumbnailTrackLoader> loader, PlaybackThumbnails thumbnails,
                                           QMap<QString, QString> headers) {
    const AliveToken alive = life_.alive();
    QList<ThumbnailCue> cues = co_await loader->load(thumbnails, std::move(headers));
    // A late answer for an earlier track, or after the view went, is dropped.
    if (!alive || thumbnailsVtt_ != thumbnails.vtt) co_return;
    thumbnailCues_ = std::move(cues);
    emit changed();
}

QVariant PlayerOverlayFeed::thumbnailAt(double ms) const {
    // Fractions of a millisecond are cut off: 1234.9 looks up 1234.
    const std::optional<ThumbnailCue> cue = thumbnailCueAt(thumbnailCues_, std::chrono::milliseconds(qint64(ms)));
    // A cue without a rectangle counts as no thumbnail, because the view's map needs all four
    // numbers.
    if (!cue || !cue->rect) return QVariant::fromValue(nullptr);
    return QVariantMap{{u"image"_s, cue->image}, {u"x"_s, cue->rect->x()}, {u"y"_s, cue->rect->y()},
                       {u"w"_s, cue->rect->width()}, {u"h"_s, cue->rect->height()}};
}

void PlayerOverlayFeed::checkResumeNotice(const DesktopPlayerEngine* engine, const std::optional<PlaybackRequest>& request) {
    if (!engine || life_.isDisposed()) return;
    const std::optional<int> second = claimResumeNotice(*engine, request);
    // With nothing to announce, a notice already showing keeps its remaining time.
    if (!second) return;
    resumeNotice_ = second;
    resumeNoticeTimer_->start(kResumeNoticeTime);
}

QVariant PlayerOverlayFeed::resumeNoticeSec() const {
    return resumeNotice_ ? QVariant(*resumeNotice_) : QVariant::fromValue(nullptr);
}

void PlayerOverlayFeed::dismissResumeNotice() {
    resumeNoticeTimer_->stop();
    resumeNotice_.reset();
}

void PlayerOverlayFeed::syncTuLuyen(bool shown, DesktopPlayerEngine* engine) {
    // Returns when the bar already matches, so `engine` counts only at creation; a later change
    // goes through setTuLuyenEngine().
    if (life_.isDisposed() || shown == (tuLuyen_ != nullptr)) return;
    if (!shown) {
        dropTuLuyen();
        return;
    }
    tuLuyen_ = new TuLuyenBar(clock_, this);
    tuLuyen_->setEngine(engine);
}

void PlayerOverlayFeed::setTuLuyenEngine(DesktopPlayerEngine* engine) {
    if (tuLuyen_) tuLuyen_->setEngine(engine);
}

// Later, since the badge's view may still be reading it; its timer stops at once.
void PlayerOverlayFeed::dropTuLuyen() {
    if (!tuLuyen_) return;
    tuLuyen_->dispose();
    tuLuyen_->deleteLater();
    // Cleared now, so the next sync can create a new bar before the old one is deleted.
    tuLuyen_ = nullptr;
}

void PlayerOverlayFeed::dispose() {
    // Makes a second call harmless, as the destructor calls this even after an explicit dispose().
    if (life_.isDisposed()) return;
    dropTuLuyen();
    resumeNoticeTimer_->stop();
    life_.dispose();
}

// Copies the headers into the map type that QML reads as a plain object, names unchanged.
QVariantMap headersForView(const QMap<QString, QString>& headers) {
    QVariantMap map;
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) map.insert(it.key(), it.value());
    return map;
}

}  // namespace tavirelo::player

/*
 * Plays a title's episodes inside the TV watch page. The title's answer fixes the current key, the
 * key decides which episode answer is followed, and that answer with the chosen server gives the
 * source to open. Changes of these pass through refresh(), which first schedules the automatic
 * opening and then emits changed(). open() asks about metered networks, gets the engine on first
 * use and starts it; the engine's events come back through onEvent() and update playing_ and
 * message_, from which the frame's text is made.
 */
#include "features/free_hd/tv/tv_free_hd_watch_state.h"

#include "core/player/video_view.h"
#include "features/netquality/metered_warning.h"
#include "features/player/watch_metered_prompt.h"
#include "toolkit/async/detached.h"

#include <QtCore/QTimer>

#include <algorithm>

namespace tavirelo {

using namespace Qt::StringLiterals;

namespace {

// These texts go into message_, and frameText() adds the line about pressing OK to them.
const QString kMeteredStop = u"Đã dừng vì TV đang dùng mạng tính phí."_s;
const QString kOpenFailed = u"Không mở được trình phát. Hãy thử tải lại player."_s;
const QString kPlayFailed = u"Không phát được nguồn này. Hãy thử máy chủ khác."_s;

// An undefined QML value arrives as an invalid variant and a JavaScript null as a null one; both
// mean that no parameter was given.
std::optional<QString> textOrNone(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    return value.toString();
}

// Gives the first position with the key, or -1 when the list lacks it, as a server's list may not
// hold every episode.
int positionOf(const QList<FreeHdEpisode>& episodes, const QString& key) {
    const auto found = std::find_if(episodes.cbegin(), episodes.cend(),
                                    [&](const FreeHdEpisode& episode) { return episode.key == key; });
    return found == episodes.cend() ? -1 : int(found - episodes.cbegin());
}

}  // namespace

// The request is built from a single source, which is why the index is 0. Whatever variant the
// shared builder gives is replaced by an empty one.
player::PlaybackRequest tvFreeHdPlaybackRequest(const QString& slug, const QString& title, const FreeHdEpisode& episode,
                                                const FreeHdSource& source) {
    const FreeHdPlayerArgs args{.slug = slug,
                                .episodeKey = episode.key,
                                .title = title,
                                .episodeLabel = tvEpisodeLabel(episode.name),
                                .sources = {source}};
    player::PlaybackRequest request = freeHdPlaybackRequest(args, 0);
    request.variant = QString();
    return request;
}

TvFreeHdWatchState::TvFreeHdWatchState(QObject* parent) : StoryScreenState(parent) {}

// The connection goes first, so that an event caused by stopping does not reach an object that is
// being destroyed.
TvFreeHdWatchState::~TvFreeHdWatchState() {
    QObject::disconnect(eventConnection_);
    stopPlayback();
}

void TvFreeHdWatchState::start() {
    detailListener_ = scope()->listen(
        freeHdDetailProvider(slug_),
        [this](const AsyncValue<FreeHdDetail>& state) {
            detail_ = state;
            onDetail();
        },
        true);
}

// The key is chosen once: the address's parameter wins, else the last episode of the list. A later
// answer for the title leaves it alone, so a retry or refresh does not move the viewer to another
// episode.
void TvFreeHdWatchState::onDetail() {
    if (!currentKey_ && detailLoaded()) {
        currentKey_ = textOrNone(tap_);
        if (!currentKey_) {
            const QList<FreeHdEpisode> episodes = episodesFor(chosenServer_);
            if (!episodes.isEmpty()) currentKey_ = episodes.constLast().key;
        }
    }
    followEpisode();
    refresh();
}

// The answer of the current key is listened to from the moment the key is known.
void TvFreeHdWatchState::followEpisode() {
    if (!currentKey_) return;
    episode_.follow(*scope(), FreeHdEpisodeRef{slug_, *currentKey_}, [this] { refresh(); });
}

void TvFreeHdWatchState::refresh() {
    scheduleAutoOpen();
    emit changed();
}

// Each pair of episode and source address opens by itself once, after the current turn of the event loop.
// A source that cannot play here stops what played before, so the frame's message is not heard over it.
void TvFreeHdWatchState::scheduleAutoOpen() {
    // Without an answer nothing is decided yet, so what plays is not stopped while the next
    // episode's sources load.
    const std::optional<FreeHdSource> chosen = source();
    if (!answered()) return;
    if (!chosen || chosen->kind != FreeHdSourceKind::m3u8) {
        stopPlayback();
        return;
    }
    const QString text = *currentKey_ + u'|' + chosen->url;
    if (autoOpenKey_ == text) return;
    autoOpenKey_ = text;
    // The key is compared again when the timer fires, because another episode, server or reload
    // may have replaced or cleared it in the meantime. With this as the timer's context, the call
    // is dropped if the object is gone.
    QTimer::singleShot(0, this, [this, text] {
        if (autoOpenKey_ == text) runDetached(open());
    });
}

// Tries the named server, then the first server with episodes, then the title's main list. A named
// server without episodes is passed over like an unknown one.
QList<FreeHdEpisode> TvFreeHdWatchState::episodesFor(const std::optional<QString>& server) const {
    if (!detailLoaded()) return {};
    const FreeHdDetail& detail = detail_.value();
    if (server) {
        for (const FreeHdServer& each : detail.servers)
            if (each.name == *server && !each.episodes.isEmpty()) return each.episodes;
    }
    for (const FreeHdServer& each : detail.servers)
        if (!each.episodes.isEmpty()) return each.episodes;
    return detail.episodes;
}

// Empty until the episode has answered, which makes servers(), serverInUse() and source() work
// without checks of their own.
QList<FreeHdSource> TvFreeHdWatchState::sources() const {
    return answered() ? episode_.answer().value().sources : QList<FreeHdSource>();
}

QStringList TvFreeHdWatchState::servers() const { return sourceServers(sources()); }

// The viewer's choice is kept even when the current episode lacks that server; the default only
// stands in for it. If B was chosen, an episode with only A uses A, and a later one with B uses B
// again.
std::optional<QString> TvFreeHdWatchState::serverInUse() const {
    if (chosenServer_ && servers().contains(*chosenServer_)) return chosenServer_;
    return tvDefaultServer(sources());
}

std::optional<FreeHdSource> TvFreeHdWatchState::source() const { return tvPickSource(sources(), serverInUse()); }

QList<FreeHdEpisode> TvFreeHdWatchState::shownList() const { return episodesFor(serverInUse()); }

std::optional<QString> TvFreeHdWatchState::prevKey() const {
    return answered() ? episode_.answer().value().prev : std::nullopt;
}

std::optional<QString> TvFreeHdWatchState::nextKey() const {
    return answered() ? episode_.answer().value().next : std::nullopt;
}

QString TvFreeHdWatchState::episodeName() const { return answered() ? episode_.answer().value().episode.name : QString(); }

// "none" is left for a title that loaded without any episode while the address named none either.
QString TvFreeHdWatchState::page() const {
    if (detail_.isLoading()) return u"loading"_s;
    if (!detail_.hasValue()) return u"error"_s;
    return currentKey_ ? u"ready"_s : u"none"_s;
}

QVariant TvFreeHdWatchState::pageError() const {
    if (detail_.isLoading() || detail_.hasValue()) return QVariant::fromValue(nullptr);
    return storyErrorValue(detail_.error());
}

QString TvFreeHdWatchState::titleLine() const {
    if (!detailLoaded()) return {};
    QString line = detail_.value().card.name;
    if (answered()) line += u" · "_s + tvEpisodeLabel(episodeName());
    return line;
}

QString TvFreeHdWatchState::sourceLine() const {
    const std::optional<QString> server = serverInUse();
    if (!server) return {};
    return u"Phát từ "_s + freeHdSourceName() + u" · Full HD · "_s + *server;
}

QString TvFreeHdWatchState::poster() const {
    if (!detailLoaded()) return {};
    const FreeHdCard& card = detail_.value().card;
    return card.poster.value_or(card.thumb.value_or(QString()));
}

// Without a key no episode is being fetched, whatever state the answer holds.
bool TvFreeHdWatchState::loading() const { return currentKey_ && episode_.answer().isLoading(); }

// The order of the checks decides which text wins. A source that cannot play here comes before any
// message, and a message comes before loading and playing, so a failure stays readable until
// resetOpening() or a successful open clears it. The hint about other servers needs at least two.
QString TvFreeHdWatchState::frameText() const {
    const std::optional<FreeHdSource> chosen = source();
    const QString otherServer = servers().size() >= 2 ? u"\nNhấn ▲ để thử máy chủ khác."_s : QString();
    if (chosen && chosen->kind == FreeHdSourceKind::embed)
        return u"Nguồn này chỉ xem được trên điện thoại/máy tính."_s + otherServer;
    if (answered() && !chosen) return u"Chưa có nguồn phát cho tập này."_s + otherServer;
    if (answerFailed()) return u"Không tải được nguồn phát. Nhấn OK để thử lại."_s;
    if (message_) return *message_ + u"\nNhấn OK để thử lại."_s;
    if (loading()) return u"ĐANG TẢI NGUỒN PHÁT"_s;
    if (playing_) return u"ĐANG PHÁT · NHẤN BACK ĐỂ QUAY LẠI"_s;
    return u"NHẤN OK ĐỂ PHÁT"_s;
}

bool TvFreeHdWatchState::frameActive() const {
    const std::optional<FreeHdSource> chosen = source();
    return answerFailed() || (answered() && chosen && chosen->kind == FreeHdSourceKind::m3u8) || message_.has_value();
}

// Must accept the same cases as frameActive(). A failed answer is fetched again, while a playable
// source is just opened again, even after an error message, without a new fetch.
void TvFreeHdWatchState::activateFrame() {
    const std::optional<FreeHdSource> chosen = source();
    if (answerFailed()) reload();
    else if (answered() && chosen && chosen->kind == FreeHdSourceKind::m3u8) runDetached(open());
    else if (message_) reload();
}

QString TvFreeHdWatchState::prevLabel() const {
    const std::optional<QString> key = prevKey();
    if (!key) return u"◀ Tập trước"_s;
    const QList<FreeHdEpisode> list = shownList();
    // The previous episode may be missing from the shown server's list; its key then stands in for
    // the name.
    const int at = positionOf(list, *key);
    return u"◀ "_s + tvEpisodeLabel(at >= 0 ? list.at(at).name : *key);
}

QString TvFreeHdWatchState::serverLabel() const {
    const std::optional<QString> server = serverInUse();
    return server ? u"Máy chủ: "_s + *server : u"Máy chủ"_s;
}

QString TvFreeHdWatchState::hint() const {
    QString text = u"Nhấn ◀ để về tập trước, ▶ để sang tập sau"_s;
    const QList<FreeHdEpisode> list = shownList();
    if (!list.isEmpty()) text += u" ("_s + tvEpisodeLabel(list.constLast().name).toLower() + u" là mới nhất)"_s;
    return text + u" · ▲ đổi máy chủ"_s;
}

// The episode's own link comes before the title's, which also serves while the episode has not
// answered.
QString TvFreeHdWatchState::appAlias() const {
    if (answered() && episode_.answer().value().app4k) return episode_.answer().value().app4k->alias;
    if (detailLoaded() && detail_.value().app4k) return detail_.value().app4k->alias;
    return {};
}

// The range of the list that holds the current episode (the last position when the list lacks it), else
// the last range; none for an empty list.
std::optional<TvEpRange> TvFreeHdWatchState::shownRange(const QList<FreeHdEpisode>& list) const {
    const QList<TvEpRange> ranges = tvEpisodeRanges(list);
    if (ranges.isEmpty()) return std::nullopt;
    const int at = currentKey_ ? positionOf(list, *currentKey_) : -1;
    const int position = at >= 0 ? at : int(list.size()) - 1;
    // The end is exclusive: a range with start 50 and end 100 holds positions 50 to 99.
    for (const TvEpRange& range : ranges)
        if (position >= range.start && position < range.end) return range;
    return ranges.constLast();
}

QString TvFreeHdWatchState::rangeLabel() const {
    const std::optional<TvEpRange> range = shownRange(shownList());
    return range ? range->label : QString();
}

QVariantList TvFreeHdWatchState::rows() const {
    const QList<FreeHdEpisode> list = shownList();
    const std::optional<TvEpRange> shown = shownRange(list);
    if (!shown) return {};
    const std::optional<QString> previous = prevKey();
    QVariantList rows;
    // Runs backwards so that the newest episode is on top: start 100 and end 120 give positions
    // 119 down to 100.
    for (int i = shown->end - 1; i >= shown->start; --i) {
        const FreeHdEpisode& episode = list.at(i);
        const bool current = episode.key == currentKey_;
        const QString tag = current ? u"đang phát"_s : episode.key == previous ? u"tập trước"_s : QString();
        rows.append(QVariantMap{{u"key"_s, episode.key},
                                {u"label"_s, tvEpisodeLabel(episode.name)},
                                {u"tag"_s, tag},
                                {u"current"_s, current}});
    }
    return rows;
}

// Clearing the key lets the same episode and source open by themselves again; with the old key
// kept, scheduleAutoOpen() would skip them. It also makes a timer that is still waiting do
// nothing.
void TvFreeHdWatchState::resetOpening() {
    autoOpenKey_.reset();
    message_.reset();
}

void TvFreeHdWatchState::select(const QString& key) {
    if (key == currentKey_) return;
    // The key is set before followEpisode(), which reads it, and the reset comes before refresh(),
    // which may schedule the new opening.
    currentKey_ = key;
    resetOpening();
    followEpisode();
    refresh();
}

void TvFreeHdWatchState::previous() {
    if (const std::optional<QString> key = prevKey()) select(*key);
}

void TvFreeHdWatchState::next() {
    if (const std::optional<QString> key = nextKey()) select(*key);
}

void TvFreeHdWatchState::nextServer() {
    const QStringList names = servers();
    if (names.isEmpty()) return;
    // A name that is not found gives -1, so the step lands on 0. With three servers, 2 wraps round
    // to 0; with a single one the same server is chosen and its source opens again.
    const int at = names.indexOf(serverInUse().value_or(QString()));
    chosenServer_ = names.at((at + 1) % names.size());
    resetOpening();
    refresh();
}

void TvFreeHdWatchState::reload() {
    if (!scope()) return;
    scope()->invalidate(freeHdEpisodeProvider(FreeHdEpisodeRef{slug_, currentKey_.value_or(QString())}));
    // The fetched source may have the same address as before, so the reset is needed for it to
    // open again.
    resetOpening();
    refresh();
}

void TvFreeHdWatchState::retryTitle() {
    if (scope()) scope()->invalidate(freeHdDetailProvider(slug_));
}

// engine_ is set by the first open(), and engineSet() tells when that has happened.
QQuickItem* TvFreeHdWatchState::buildVideo(QQuickItem* parent) {
    video_ = player::replaceVideoView(video_, engine_, parent);
    return video_;
}

// Callers start this detached, so it checks its own preconditions. After each wait the alive token
// is tested before any member is touched, because the page may have closed meanwhile.
QCoro::Task<> TvFreeHdWatchState::open() {
    const std::optional<FreeHdSource> chosen = source();
    if (!scope() || !answered() || !detailLoaded() || !chosen || chosen->kind != FreeHdSourceKind::m3u8) co_return;
    const AliveToken alive = life_.alive();
    // Copied before the first wait, since the answer and the title can change while the question
    // is on the screen.
    const FreeHdEpisode episode = episode_.answer().value().episode;
    const QString title = detail_.value().card.name;
    ProviderScope& scope = *this->scope();

    if ((co_await netquality::meteredWarningNeeded(scope)).has_value()) {
        if (!alive) co_return;
        const player::MeteredPrompt ask = scope.read(player::watchMeteredPromptProvider);
        const player::MeteredPromptRequest question{
            .episodeLabel = tvEpisodeLabel(episode.name), .allowDownload = false, .heaviestLabel = u"Full HD"_s};
        QQuickItem* view = view_;
        const std::optional<netquality::MeteredDecision> decision = co_await ask(view, question);
        if (!alive) co_return;
        // Closing the question without an answer counts as "later": nothing is opened and the
        // frame says why.
        if (!decision || decision->choice == netquality::MeteredChoice::later) {
            message_ = kMeteredStop;
            refresh();
            co_return;
        }
    }
    if (!alive) co_return;

    if (!engine_) {
        // The callback has nothing to do; engineListener_ holds the subscription while read()
        // gives the engine. Events are connected before the first open, so those it causes are
        // heard.
        engineListener_ = scope.listen(freeHdNativeEngineProvider, [](player::DesktopPlayerEngine*) {});
        engine_ = scope.read(freeHdNativeEngineProvider);
        eventConnection_ = connect(engine_, &player::PlayerEngine::event, this, &TvFreeHdWatchState::onEvent);
        emit engineSet();
    }
    QPointer<player::DesktopPlayerEngine> engine = engine_;
    player::PlaybackRequest request = tvFreeHdPlaybackRequest(slug_, title, episode, *chosen);
    bool opened = true;
    try {
        co_await engine->open(std::move(request));
    } catch (...) {
        opened = false;
    }
    if (!alive) co_return;
    playing_ = opened;
    message_ = opened ? std::nullopt : std::optional<QString>(kOpenFailed);
    refresh();
}

void TvFreeHdWatchState::stopPlayback() {
    if (!engine_ || !playing_) return;
    // Cleared before the stop, so a second call does nothing. The stop runs detached because the
    // destructor cannot wait for it.
    playing_ = false;
    runDetached(engine_->stop());
}

void TvFreeHdWatchState::onEvent(const player::PlayerEvent& event) {
    if (const auto* error = std::get_if<player::PlayerError>(&event)) {
        playing_ = false;
        // The engine's own text is preferred; the general one is used only when that is empty.
        message_ = error->message.isEmpty() ? kPlayFailed : error->message;
        refresh();
    } else if (std::holds_alternative<player::PlayerClosed>(event)) {
        playing_ = false;
        refresh();
    } else if (const auto* state = std::get_if<player::PlayerStateChanged>(&event)) {
        // The end of an episode leads to the next one, which opens through select() and refresh();
        // without a next key nothing happens.
        if (state->state == player::PlayerState::ended) next();
    }
}

}  // namespace tavirelo

/*
 * Combines two listened-to answers, the title and the current episode, into what a watch page
 * shows. The title answer supplies the default episode key, and the key decides which episode
 * answer is followed. The getters compute sources, frame, labels and ranges afresh from those
 * answers plus the chosen key, server and range, so a change needs only the changed signal.
 * Playing and opening the browser run as detached coroutines.
 */
#include "features/free_hd/free_hd_watch_state.h"

#include "core/env/build_settings.h"
#include "core/network/api_exception.h"
#include "core/network/api_providers.h"
#include "features/free_hd/free_hd_page_data.h"
#include "toolkit/async/detached.h"
#include "toolkit/router/router.h"

#include <QtCore/QUrl>

namespace tavirelo {

using namespace Qt::StringLiterals;

namespace {

const QString kNoSource = u"Không phát được tập này. Thử máy chủ khác hoặc tải lại."_s;

std::optional<QString> textOrNone(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    return value.toString();
}

QVariant keyOrNull(const std::optional<QString>& key) {
    return key ? QVariant(*key) : QVariant::fromValue(nullptr);
}

QString episodeFailureText(const std::exception_ptr& error) {
    // Rethrowing is how the stored exception gets its type back. The pointer must hold an error;
    // frameMessage calls this only when frame() is "error", which implies that the answer has one.
    try {
        std::rethrow_exception(error);
    } catch (const network::ApiException& failure) {
        if (failure.code() == u"EPISODE_NOT_FOUND"_s) return u"Tập này chưa xem được. Chọn tập khác."_s;
        return failure.message();
    } catch (...) {
        return u"Có lỗi xảy ra, thử lại sau."_s;
    }
}

}  // namespace

QString freeHdWebOrigin(const std::optional<QString>& apiBase) {
    // Only scheme, host and port are copied, so a path such as /api/v1 or a query is dropped. A
    // base without a port gives -1, which setPort takes as no port.
    const QUrl base(apiBase.value_or(QString::fromUtf8(env::build_settings::apiOrigin)));
    QUrl origin;
    origin.setScheme(base.scheme());
    origin.setHost(base.host());
    origin.setPort(base.port());
    return origin.toString();
}

void FreeHdWatchState::start() {
    // The page's parameters are read once here; later changes come through goTo and chooseServer.
    episodeKey_ = textOrNone(tap_);
    server_ = textOrNone(serverParam_);
    detailListener_ = scope()->listen(
        freeHdDetailProvider(slug_),
        [this](const AsyncValue<FreeHdDetail>& state) {
            detail_ = state;
            // Repeated on each title change, because without an explicit key the current one comes
            // from the episode list and exists only once that has loaded.
            followEpisode();
            emit changed();
        },
        true);
}

// The answer of the current key is listened to from the moment the key is known.
void FreeHdWatchState::followEpisode() {
    const std::optional<QString> key = currentKey();
    if (!key) return;
    episode_.follow(*scope(), FreeHdEpisodeRef{slug_, *key}, [this] { emit changed(); });
}

// An explicit key wins even if the list does not hold it or has not loaded; otherwise the last
// episode of the main list is used.
std::optional<QString> FreeHdWatchState::currentKey() const {
    if (episodeKey_) return episodeKey_;
    const QList<FreeHdEpisode> episodes = mainEpisodes();
    if (episodes.isEmpty()) return std::nullopt;
    return episodes.constLast().key;
}

QList<FreeHdEpisode> FreeHdWatchState::mainEpisodes() const {
    return detail_.hasValue() ? detail_.value().episodes : QList<FreeHdEpisode>();
}

// Keeps the answer's order but not its indices: if a refused embed comes first and an m3u8 second,
// the m3u8 has index 0. currentIndex and currentSource both count in this filtered list.
QList<FreeHdSource> FreeHdWatchState::playableSources() const {
    QList<FreeHdSource> playable;
    if (!episode_.answer().hasValue()) return playable;
    for (const FreeHdSource& source : episode_.answer().value().sources) {
        if (source.kind == FreeHdSourceKind::m3u8 || isAllowedEmbedUrl(source.url)) playable.append(source);
    }
    return playable;
}

int FreeHdWatchState::currentIndex() const {
    const QList<FreeHdSource> playable = playableSources();
    if (playable.isEmpty()) return -1;
    return pickSourceIndex(playable, server_);
}

std::optional<FreeHdSource> FreeHdWatchState::currentSource() const {
    const int index = currentIndex();
    if (index < 0) return std::nullopt;
    return playableSources().at(index);
}

QVariant FreeHdWatchState::pageError() const {
    // With a key the episode can play without its title, so a title failure takes over the page
    // only when there is neither a key nor an earlier value.
    if (currentKey() || !detail_.hasError() || detail_.hasValue()) return QVariant::fromValue(nullptr);
    return storyErrorValue(detail_.error());
}

QString FreeHdWatchState::frame() const {
    // No key yet counts as loading. From here on a value goes before an error, so an answer that
    // holds both is still shown.
    if (!currentKey() || (!episode_.answer().hasValue() && !episode_.answer().hasError())) return u"loading"_s;
    if (!episode_.answer().hasValue()) return u"error"_s;
    const std::optional<FreeHdSource> source = currentSource();
    if (!source) return u"none"_s;
    return source->kind == FreeHdSourceKind::embed ? u"browser"_s : u"play"_s;
}

QString FreeHdWatchState::frameMessage() const {
    const QString shown = frame();
    if (shown == u"error"_s) return episodeFailureText(episode_.answer().error());
    if (shown == u"none"_s) return kNoSource;
    return {};
}

QString FreeHdWatchState::title() const { return detail_.hasValue() ? detail_.value().card.name : QString(); }

QString FreeHdWatchState::episodeLabel() const {
    return episode_.answer().hasValue() ? tavirelo::episodeLabel(episode_.answer().value().episode) : QString();
}

QString FreeHdWatchState::qualityLabel() const {
    return detail_.hasValue() ? tavirelo::qualityLabel(detail_.value().card.quality) : QString();
}

QString FreeHdWatchState::currentServer() const {
    // The server really in use is reported, which differs from the chosen one when that has no
    // playable source and the first source stands in.
    if (const std::optional<FreeHdSource> source = currentSource()) return source->server;
    return server_.value_or(QString());
}

QStringList FreeHdWatchState::servers() const { return sourceServers(playableSources()); }

QVariant FreeHdWatchState::prevKey() const {
    return keyOrNull(episode_.answer().hasValue() ? episode_.answer().value().prev : std::nullopt);
}

QVariant FreeHdWatchState::nextKey() const {
    return keyOrNull(episode_.answer().hasValue() ? episode_.answer().value().next : std::nullopt);
}

QString FreeHdWatchState::appAlias() const {
    // The episode's own alias goes before the title's.
    if (episode_.answer().hasValue() && episode_.answer().value().app4k) return episode_.answer().value().app4k->alias;
    if (detail_.hasValue() && detail_.value().app4k) return detail_.value().app4k->alias;
    return {};
}

QStringList FreeHdWatchState::ranges() const { return rangeLabels(episodeRanges(mainEpisodes())); }

int FreeHdWatchState::rangeIndex() const {
    const QList<FreeHdEpisode> episodes = mainEpisodes();
    return shownRangeIndex(episodeRanges(episodes), episodes, range_, currentKey());
}

QVariantList FreeHdWatchState::cells() const {
    const QList<FreeHdEpisode> episodes = mainEpisodes();
    return rangeCells(episodeRanges(episodes), rangeIndex(), episodes, currentKey());
}

QString FreeHdWatchState::countText() const {
    if (!detail_.hasValue()) return {};
    return episodeCountText(detail_.value().episodes.size(), detail_.value().card.totalEpisodes);
}

QString FreeHdWatchState::rangeHeading() const {
    const QList<FreeHdEpisode> episodes = mainEpisodes();
    const QList<FreeHdRange> chunks = episodeRanges(episodes);
    if (chunks.isEmpty()) return {};
    const QString label = chunks.at(rangeIndex()).label;
    // A list of one episode shows its bare name. With 51 episodes the second chunk also holds one,
    // but there are two chunks, so its label gets the prefix.
    const bool single = chunks.size() == 1 && episodes.size() == 1;
    return single ? label : u"Tập "_s + label;
}

QString FreeHdWatchState::goTo(const QString& key) {
    // An empty result tells the caller that nothing changed. The test is against the explicit key,
    // so picking the default episode while none was set still returns an address.
    if (episodeKey_ == key) return {};
    episodeKey_ = key;
    // The range picked by hand belonged to the former episode.
    range_.reset();
    followEpisode();
    emit changed();
    return freeHdWatchPath(watchBase_, key, server_);
}

void FreeHdWatchState::chooseServer(const QString& name) {
    // Nothing is fetched: the answer already holds the sources of every server, and the getters
    // pick again.
    server_ = name;
    emit changed();
}

void FreeHdWatchState::chooseRange(int index) {
    range_ = index;
    emit changed();
}

void FreeHdWatchState::reload() {
    const std::optional<QString> key = currentKey();
    if (!key) return;
    scope()->invalidate(freeHdEpisodeProvider(FreeHdEpisodeRef{slug_, *key}));
}

void FreeHdWatchState::retryTitle() { scope()->invalidate(freeHdDetailProvider(slug_)); }

void FreeHdWatchState::play(QObject* routerObject) {
    const std::optional<FreeHdSource> current = currentSource();
    // Having a current source also proves that the episode answer has a value, which the next
    // lines read unchecked.
    if (!scope() || !current || current->kind != FreeHdSourceKind::m3u8) return;
    FreeHdPlayerArgs args{.slug = slug_,
                          .episodeKey = episode_.answer().value().episode.key,
                          .title = title(),
                          .episodeLabel = episodeLabel()};
    for (const FreeHdSource& source : playableSources()) {
        if (source.kind != FreeHdSourceKind::m3u8) continue;
        // The start index counts m3u8 sources only and is taken before the append. For embed, A, B
        // with B current, A goes in at 0 and B gives 1.
        if (source == *current) args.startIndex = int(args.sources.size());
        args.sources.append(source);
    }
    runDetached(launchPlayer(scope()->read(freeHdDesktopPlayerLauncherProvider),
                             qobject_cast<router::Router*>(routerObject), std::move(args)));
}

// The parameters are taken by value so that they live in the coroutine's frame: play() has
// returned long before the player closes, and the launcher must outlive the task it made.
QCoro::Task<> FreeHdWatchState::launchPlayer(FreeHdPlayerLauncher launch, router::Router* router,
                                             FreeHdPlayerArgs args) {
    QCoro::Task<> closed = launch(router, std::move(args));
    co_await std::move(closed);
}

void FreeHdWatchState::openInBrowser() {
    if (!scope()) return;
    QString key = episode_.answer().hasValue() ? episode_.answer().value().episode.key : QString();
    // The key the answer names goes first; the requested one serves while there is no answer or
    // its key is empty.
    if (key.isEmpty()) key = currentKey().value_or(QString());
    if (key.isEmpty()) return;
    const QString base = freeHdWebOrigin(scope()->read(network::apiBaseResolverProvider)());
    const QString host = QUrl(base).host();
    // The host list holds just the host of the address being opened, or nothing when the base has
    // no host.
    runDetached(launchBrowser(freeHdWebWatchUrl(base, slug_, key), host.isEmpty() ? QStringList() : QStringList{host}));
}

QCoro::Task<> FreeHdWatchState::launchBrowser(QString url, QStringList hosts) {
    // Taken before the wait, since the page may be destroyed while the browser starts. After the
    // wait the token is tested before the signal is emitted on this object.
    const AliveToken alive = life_.alive();
    const links::UrlLauncher launcher = scope()->read(freeHdUrlLauncherProvider);
    QCoro::Task<bool> launching = links::safeLaunchHttps(url, hosts, launcher);
    const bool opened = co_await std::move(launching);
    if (alive && !opened) emit failed(u"Không mở được trình duyệt."_s);
}

}  // namespace tavirelo

/*
 * Turns the home page's typed provider values into the maps and lists that QML reads, and carries
 * the page's actions back to the C++ side. Registration pairs a provider name with a converter, so
 * a view that watches the name receives converted data. The actions find the scope through the QML
 * object they are given, then run the feed operations or read the feed's state at that moment.
 * Since the actions are asynchronous, guarded pointers tell a refresh whether its caller still
 * exists when the answer comes.
 */
#include "features/home/home_qml.h"

#include "core/network/api_exception.h"
#include "data/donations/donate_progress_provider.h"
#include "data/format/formatting.h"
#include "data/notifications/notification_poller_providers.h"
#include "data/story/story_library.h"
#include "data/story/story_providers.h"
#include "features/home/home_feed.h"
#include "features/home/home_providers.h"
#include "features/home/tv/tv_home.h"
#include "toolkit/async/detached.h"
#include "toolkit/scope/qml_provider_registry.h"

#include <QtQuick/QQuickItem>

namespace tavirelo::home {

using namespace Qt::StringLiterals;

namespace {

QVariant textOrNull(const std::optional<QString>& text) {
    return text ? QVariant(*text) : QVariant::fromValue(nullptr);
}

// The keys are what the QML delegates look up, so renaming one breaks them without a compile
// error. Absent optional texts become empty strings, which lets a view test a single kind of
// value.
QVariantMap cardForViews(const MovieCard& card) {
    return {{u"id"_s, card.id},
            {u"alias"_s, card.alias},
            {u"title"_s, card.title},
            {u"poster"_s, card.poster},
            {u"badge"_s, posterEpisodeBadge(card).value_or(QString())},
            {u"subtitle"_s, posterEpisodeSubtitle(card).value_or(QString())},
            {u"typeLabel"_s, card.typeLabel().value_or(QString())},
            {u"views"_s, card.views},
            {u"country"_s, card.country},
            {u"hot"_s, card.hot}};
}

QVariantList cardsForViews(const QList<MovieCard>& cards) {
    QVariantList list;
    for (const MovieCard& card : cards) list.append(cardForViews(card));
    return list;
}

QVariantMap feedForViews(const Cached<HomeData>& feed) {
    const HomeData& home = feed.data;
    // The same rule picks the hero in refreshHome, so the title page reloaded there belongs to the
    // hero shown for that feed.
    const std::optional<MovieCard> hero = pickHeroMovie(home.hot, home.latest);
    return {{u"hot"_s, cardsForViews(home.hot)},
            {u"latest"_s, cardsForViews(home.latest)},
            {u"popular"_s, cardsForViews(home.popular)},
            {u"airing"_s, cardsForViews(home.airing)},
            {u"fromCache"_s, feed.fromCache},
            {u"hero"_s, hero ? QVariant(cardForViews(*hero)) : QVariant::fromValue(nullptr)},
            {u"empty"_s, home.isEmpty()}};
}

// Gives null when the alias has no title in the feed or no feed is loaded. Before the title page
// arrives the map is still complete: the description is empty and the image is the card's poster.
QVariant heroForViews(const std::optional<HomeHeroView>& view) {
    if (!view) return QVariant::fromValue(nullptr);
    const HomeHeroInfo& info = view->info;
    return QVariantMap{{u"qualityTag"_s, info.qualityTag},
                       {u"episodeTag"_s, info.episodeTag.value_or(QString())},
                       {u"languageLine"_s, info.languageLine},
                       {u"description"_s, info.description()},
                       {u"image"_s, info.image()},
                       {u"watchLabel"_s, tvHeroWatchLabel(info.episodeNumber)},
                       {u"watchPath"_s, tvHeroWatchPath(info.card, info.detail)},
                       {u"loading"_s, view->loading}};
}

// Takes the items as homeContinueProvider left them, already filtered and limited. The alias and
// episode id are both filled there, so a view can open the episode from them.
QVariantList continueForViews(const QList<HistoryItem>& items) {
    QVariantList list;
    for (const HistoryItem& item : items) {
        list.append(QVariantMap{{u"title"_s, item.movie.title},
                                {u"meta"_s, continueMeta(item)},
                                {u"image"_s, continueImage(item)},
                                {u"progress"_s, item.fraction()},
                                {u"alias"_s, item.movie.alias},
                                {u"episodeId"_s, item.episode.id}});
    }
    return list;
}

QVariantList freeHdForViews(const QList<HomeFreeHdCard>& cards) {
    QVariantList list;
    for (const HomeFreeHdCard& card : cards) {
        list.append(QVariantMap{{u"slug"_s, card.slug},
                                {u"title"_s, card.title},
                                {u"image"_s, card.image},
                                {u"badge"_s, card.badge.value_or(QString())}});
    }
    return list;
}

QVariantList tvRowsForViews(const QList<TvHomeRowSpec>& rows) {
    QVariantList list;
    for (const TvHomeRowSpec& row : rows) {
        // The invite is tested first, so an invite row has no items whatever its id. Otherwise the
        // id decides which list of the row is read and therefore the shape of its items:
        // "continue" items carry progress and an episodeId, "freeHd" items a slug, and other rows
        // full cards.
        const QVariantList items = row.signInInvite ? QVariantList()
                                   : row.id == u"continue"_s ? continueForViews(row.history)
                                   : row.id == u"freeHd"_s   ? freeHdForViews(row.freeCards)
                                                             : cardsForViews(row.titles);
        list.append(QVariantMap{{u"id"_s, row.id},
                                {u"title"_s, row.title},
                                {u"length"_s, row.length()},
                                {u"invite"_s, row.signInInvite},
                                {u"items"_s, items}});
    }
    return list;
}

// Who is signed in as the page's prompts see it.
struct HomeSessionView {
    bool signedIn = false;
    // True matches what showVipPromo gives for a signed-out viewer.
    bool vipPromo = true;
    bool renewal = false;
    // Both texts are filled for a signed-in user even when the strip is off, so views must look at
    // renewal before showing them.
    QString renewalDays;
    QString renewalDesktop;
    friend bool operator==(const HomeSessionView&, const HomeSessionView&) = default;
};

const auto homeSessionProvider = Provider<HomeSessionView>(QStringLiteral("homeSessionProvider"), [](Ref& ref) {
    const std::optional<auth::SignedIn> signedIn = ref.watch(auth::signedInProvider);
    HomeSessionView view;
    view.signedIn = signedIn.has_value();
    view.vipPromo = showVipPromo(signedIn);
    view.renewal = showRenewalStrip(signedIn);
    if (signedIn) {
        view.renewalDays = renewalDaysText(signedIn->vip);
        view.renewalDesktop = renewalDesktopText(signedIn->vip);
    }
    return view;
});

// The story row: the favourite stories first, then the others, at most 10; none while the list is empty.
const auto homeStoriesProvider = Provider<QList<Story>>(QStringLiteral("homeStoriesProvider"), [](Ref& ref) {
    const PagedState<Story> list = ref.watch(storyListProvider(StoryListKey{}));
    // Returning here means the favourites are not watched until there are stories to order.
    if (list.items.isEmpty()) return QList<Story>();
    const AsyncValue<QList<StoryMark>> favorites = ref.watch(storyFavoritesProvider);
    // While the favourites load, or after they fail without a value, the row appears without
    // pinned stories instead of waiting.
    const QList<StoryMark> marks = favorites.hasValue() ? favorites.value() : QList<StoryMark>();
    // Pinning comes before the cut, so a favourite at place 14 of the list can still be among the
    // ten shown.
    return pinFavorites(list.items, marks).mid(0, 10);
});

}  // namespace

// The names are the contract with the QML Watch elements. The converters run on values of the
// providers, so they must accept empty lists and absent optionals.
void registerHomeQmlProviders() {
    registerQmlProvider(u"homeFeedProvider"_s, homeProvider, feedForViews);
    registerQmlProvider(u"homeHeroProvider"_s, homeHeroProvider, heroForViews);
    registerQmlProvider(u"homeSessionProvider"_s, homeSessionProvider, [](const HomeSessionView& view) {
        return QVariant(QVariantMap{{u"signedIn"_s, view.signedIn},
                                    {u"vipPromo"_s, view.vipPromo},
                                    {u"renewal"_s, view.renewal},
                                    {u"renewalDays"_s, view.renewalDays},
                                    {u"renewalDesktop"_s, view.renewalDesktop}});
    });
    registerQmlProvider(u"homeContinueProvider"_s, homeContinueProvider, continueForViews);
    // A set has no defined order, so views should test whether an id is contained and not rely on
    // its position.
    registerQmlProvider(u"homeFavoritesProvider"_s, homeFavoritesProvider,
                        [](const QSet<QString>& ids) { return QVariant(QStringList(ids.cbegin(), ids.cend())); });
    registerQmlProvider(u"homeFreeHdProvider"_s, homeFreeHdProvider, freeHdForViews);
    registerQmlProvider(u"tvHomeRowsProvider"_s, tvHomeRowsProvider, tvRowsForViews);
    // Registered without a converter, as the plain value already suits QML.
    registerQmlProvider(u"homeFreeHdEnabledProvider"_s, homeFreeHdEnabledProvider);
    registerQmlProvider(u"homePaymentsEnabledProvider"_s, homePaymentsEnabledProvider);
    registerQmlProvider(u"homeShopEnabledProvider"_s, homeShopEnabledProvider);
    registerQmlProvider(u"homeStoriesProvider"_s, homeStoriesProvider, [](const QList<Story>& stories) {
        QVariantList list;
        for (const Story& story : stories) {
            list.append(QVariantMap{{u"slug"_s, story.slug},
                                    {u"title"_s, story.title},
                                    {u"author"_s, story.author},
                                    {u"chapterCount"_s, story.chapterCount},
                                    {u"audioChapterCount"_s, story.audioChapterCount}});
        }
        return QVariant(list);
    });
    registerQmlProvider(u"donateProgressProvider"_s, donateProgressProvider);
    registerQmlProvider(u"unreadNotificationsProvider"_s, unreadNotificationsProvider);
}

// The scope is looked up before the coroutine starts, while the context is surely there. The
// coroutine then holds the context through a QPointer, so a page closed during the load makes
// mounted() false and no fetch time is recorded by this refresh. It resolves true whether or not
// the feed loaded; views learn of an error from the provider or from failure().
QCoro::QmlTask HomeActions::refresh(QObject* context) {
    return [](ProviderScope* scope, QPointer<QObject> context) -> QCoro::Task<bool> {
        if (!scope) co_return true;
        // Named: GCC 12 may destroy a temporary of a co_await expression twice, and this one holds a
        // QPointer, whose second release frees the view's guard while the view lives.
        std::function<bool()> mounted = [context] { return !context.isNull(); };
        co_await refreshHome(*scope, std::move(mounted));
        co_return true;
    }(ProviderScope::ofQmlObject(context), QPointer<QObject>(context));
}

QCoro::QmlTask HomeActions::toggleFavorite(QQuickItem* view, const QString& movieId) {
    return [](ProviderScope* scope, QString movieId) -> QCoro::Task<QString> {
        // Without a scope nothing can be saved, so the view gets the same notice as for a refused
        // change.
        if (!scope) co_return favoriteFailedNotice();
        switch (co_await toggleHomeFavorite(*scope, movieId)) {
        case FavoriteToggleOutcome::needsSignIn: co_return u"signIn"_s;
        case FavoriteToggleOutcome::saved: co_return QString();
        // Leaves the switch for the notice below.
        case FavoriteToggleOutcome::failed: break;
        }
        co_return favoriteFailedNotice();
    }(ProviderScope::ofQmlObject(view), movieId);
}

void HomeFeed::refresh() {
    // On the next turn: the shell may ask while a provider is being built.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The scope is looked up when the queued call runs, not when it was requested. With
            // this object as the context, Qt drops the call if the object is destroyed first.
            if (ProviderScope* scope = ProviderScope::ofQmlObject(this)) {
                QPointer<HomeFeed> self(this);
                runDetached(refreshHome(*scope, [self] { return !self.isNull(); }));
            }
        },
        Qt::QueuedConnection);
    // Sent at once, before the queued refresh has begun: listeners learn that a refresh was
    // requested, not that new data is there.
    emit refreshed();
}

// Reads the state once and does not follow it, so a view must call again after a new failure. With
// no scope or no error the map keeps its defaults.
QVariantMap HomeActions::failure(QObject* context) const {
    QVariantMap view{{u"network"_s, false}, {u"message"_s, QString()}};
    ProviderScope* scope = ProviderScope::ofQmlObject(context);
    if (!scope) return view;
    const AsyncValue<Cached<HomeData>> feed = scope->read(homeProvider);
    if (!feed.hasError()) return view;
    try {
        // Rethrowing is how the stored exception gets its type back. Something other than an
        // ApiException keeps network false and the message empty.
        std::rethrow_exception(feed.error());
    } catch (const network::ApiException& error) {
        view.insert(u"network"_s, error.isNetwork());
        view.insert(u"message"_s, error.message());
    } catch (...) {
    }
    return view;
}

QVariantList HomeActions::filterByCountry(const QVariantList& cards, const QString& tab) const {
    // A name that is neither "china" nor "japan" falls back to all titles, so an unknown chip
    // hides nothing.
    const HomeCountryTab chosen = tab == u"china" ? HomeCountryTab::china
                                  : tab == u"japan" ? HomeCountryTab::japan
                                                    : HomeCountryTab::all;
    QVariantList kept;
    for (const QVariant& card : cards) {
        // Reads the country key written by cardForViews; a map without it gives an empty text,
        // which passes under "all" alone. Kept cards are passed on unchanged and in order.
        if (countryMatches(card.toMap().value(u"country"_s).toString(), chosen)) kept.append(card);
    }
    return kept;
}

QVariantList HomeActions::countryTabs() const {
    QVariantList tabs;
    // The order here is the order of the chips, and the names are those filterByCountry accepts.
    for (const HomeCountryTab tab : {HomeCountryTab::all, HomeCountryTab::china, HomeCountryTab::japan}) {
        tabs.append(QVariantMap{{u"name"_s, countryTabName(tab)}, {u"label"_s, countryTabLabel(tab)}});
    }
    return tabs;
}

double HomeActions::desktopHeroHeight(double width, double screenHeight) const {
    // The qualified name is needed: unqualified, the call would find this member first and recurse
    // without end.
    return home::desktopHeroHeight(width, screenHeight);
}

double HomeActions::phoneHeroHeight(double width, double screenHeight) const {
    return home::phoneHeroHeight(width, screenHeight);
}

QString HomeActions::percentText(double percent) const {
    return formatPercentNumber(percent);
}

}  // namespace tavirelo::home

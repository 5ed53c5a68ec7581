/*
 * Turns the favourites and history lists into rows of plain maps for QML and passes the page's
 * actions on to the controllers. Once a scope is attached, start() subscribes to the list's
 * provider; a value goes through takeStatus(), is kept as the page's copy, and show() rebuilds the
 * rows from that copy. Removals and restores go to the controllers or to HistoryRemovals and do
 * not edit the rows here. Coroutines take what they need as parameters, since the page may be
 * destroyed while a request runs.
 */
#include "features/library/library_page_state.h"

#include "data/format/formatting.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/errors.h"

#include <QtCore/QDebug>
#include <QtCore/QPointer>

namespace tavirelo::library {

using namespace Qt::StringLiterals;

namespace {

QVariantMap cellOf(const FavoriteItem& item, const QDateTime& now) {
    // The watch state comes first; the added date stands in only when favoriteMeta() has nothing
    // to say, and an invalid date then leaves the text empty.
    QString meta = favoriteMeta(item).value_or(QString());
    if (meta.isEmpty() && item.addedAt.isValid()) meta = u"Thêm "_s + formatRelative(item.addedAt, now);
    return {{u"id"_s, item.movie.id},
            {u"alias"_s, item.movie.alias},
            {u"title"_s, item.movie.title},
            {u"poster"_s, item.movie.poster},
            {u"badge"_s, favoriteNewLabel(item).value_or(QString())},
            {u"meta"_s, meta}};
}

QVariantMap entryOf(const HistoryItem& item, const QDateTime& now) {
    // Either part may be missing; joining a list then leaves no stray separator.
    QStringList sub;
    if (item.watchedAt.isValid()) sub.append(formatRelative(item.watchedAt, now));
    if (const std::optional<QString> device = historyDevice(item)) sub.append(*device);
    return {{u"kind"_s, u"entry"_s},
            {u"movieId"_s, item.movie.id},
            {u"alias"_s, item.movie.alias},
            {u"episodeId"_s, item.episode.id},
            {u"title"_s, historyTitle(item)},
            {u"movieTitle"_s, item.movie.title},
            {u"meta"_s, historyMeta(item)},
            {u"sub"_s, sub.join(u" · "_s)},
            {u"image"_s, item.episode.thumb.isEmpty() ? item.movie.poster : item.episode.thumb},
            {u"progress"_s, historyProgress(item)}};
}

}  // namespace

QVariantList historyRowsOf(const QList<HistoryItem>& items, const QDateTime& now) {
    QVariantList rows;
    for (const HistoryGroup& group : groupHistoryByDay(items, now)) {
        rows.append(QVariantMap{{u"kind"_s, u"label"_s}, {u"label"_s, group.label}});
        for (const HistoryItem& item : group.items) rows.append(entryOf(item, now));
    }
    return rows;
}

// Pairs entries by holding one back in pair until the next arrives. Label A, entries 1, 2, 3,
// label B, entry 4 become A, (1, 2), (3, null), B, (4, null): a label flushes the waiting entry,
// and the last flush covers the end of the input.
QVariantList tvHistoryLines(const QVariantList& rows) {
    QVariantList lines;
    QVariantMap pair;  // the entry waiting for its neighbour
    const auto flush = [&] {
        if (pair.isEmpty()) return;
        // An explicit null gives QML a key to test; without it the lookup would yield undefined.
        pair.insert(u"second"_s, QVariant::fromValue(nullptr));
        lines.append(pair);
        pair.clear();
    };
    for (const QVariant& row : rows) {
        const QVariantMap map = row.toMap();
        if (map.value(u"kind"_s) == u"label"_s) {
            flush();
            lines.append(map);
        } else if (pair.isEmpty()) {
            pair = {{u"kind"_s, u"pair"_s}, {u"first"_s, map}};
        } else {
            pair.insert(u"second"_s, map);
            lines.append(pair);
            pair.clear();
        }
    }
    flush();
    return lines;
}

QString tvFavoritesSubtitle(int count, bool watchInfo) {
    return QString::number(count) + u" phim · "_s + (watchInfo ? u"phim có tập mới xếp trước"_s : u"mới thêm trước"_s);
}

void LibraryPageState::attach(ProviderScope& scope) {
    // The first scope wins: a later call, such as componentComplete() after attach(), must not
    // subscribe a second time.
    if (scope_) return;
    scope_ = &scope;
    start();
}

void LibraryPageState::componentComplete() {
    if (ProviderScope* scope = ProviderScope::ofQmlObject(this)) attach(*scope);
    else qWarning().noquote() << "library: giao diện chưa được gắn với phạm vi provider";
}

QDateTime LibraryPageState::now() const {
    return scope_->read(clockProvider)->nowUtc();
}

template <typename T>
bool LibraryPageState::takeStatus(const AsyncValue<T>& value) {
    // A value outranks an error: a value that comes with an error still counts as "ready" and no
    // failure is shown. "error" is kept for a load that left nothing to list.
    const bool failed = value.hasError() && !value.hasValue();
    status_ = value.hasValue() ? u"ready"_s : failed ? u"error"_s : u"loading"_s;
    failure_ = failed ? failureDetails(value.error()) : QVariant::fromValue(nullptr);
    return value.hasValue();
}

template <typename P>
QCoro::QmlTask LibraryPageState::reloadOf(const P& provider) {
    // Invalidating comes before asking for the future, so that the wait is for the new load and
    // not for the finished one.
    if (scope_) scope_->invalidate(provider);
    // The lambda captures nothing, because captures would die with the temporary lambda while the
    // coroutine is suspended; parameters are kept in the coroutine's frame. The provider goes in
    // as a pointer, so it must outlive the wait.
    return [](ProviderScope* scope, const P* provider) -> QCoro::Task<bool> {
        if (!scope) co_return false;
        try {
            co_await scope->future(*provider);
            co_return true;
        } catch (...) {
            co_return false;
        }
    }(scope_, &provider);
}

FavoritesPageState::FavoritesPageState(QObject* parent) : LibraryPageState(parent), cells_(new LibraryRowsModel(this)) {}

void FavoritesPageState::start() {
    listener_ = scope()->listen(
        favoritesControllerProvider,
        [this](const AsyncValue<QList<FavoriteItem>>& value) {
            items_ = takeStatus(value) ? std::optional<QList<FavoriteItem>>(value.value()) : std::nullopt;
            show();
        },
        true);
}

FavoriteSort FavoritesPageState::currentSort() const {
    // Worked out on each call and not written back to chosen_, so a choice the present list does
    // not offer is passed over without being forgotten.
    return effectiveFavoriteSort(chosen_, items_.value_or(QList<FavoriteItem>()));
}

QVariantList FavoritesPageState::sortOptions() const {
    QVariantList options;
    for (FavoriteSort sort : favoriteSortOptions(items_.value_or(QList<FavoriteItem>())))
        options.append(QVariantMap{{u"name"_s, favoriteSortName(sort)}, {u"label"_s, favoriteSortLabel(sort)}});
    return options;
}

void FavoritesPageState::show() {
    QVariantList cells;
    if (items_) {
        // One reading of the clock for the whole list, so that the relative dates agree.
        const QDateTime time = now();
        for (const FavoriteItem& item : sortFavorites(*items_, currentSort())) cells.append(cellOf(item, time));
    }
    cells_->setRows(cells);
    emit changed();
}

void FavoritesPageState::chooseSort(const QString& name) {
    // An unknown name leaves the earlier choice in place.
    if (const std::optional<FavoriteSort> sort = favoriteSortNamed(name)) chosen_ = sort;
    show();
}

QCoro::QmlTask FavoritesPageState::unfavorite(const QString& movieId) {
    std::optional<FavoriteItem> listed;
    for (const FavoriteItem& item : items_.value_or(QList<FavoriteItem>())) {
        // An empty id matches nothing, so an item without an id cannot be picked by accident.
        // Among duplicates the last one is taken.
        if (!movieId.isEmpty() && item.movie.id == movieId) listed = item;
    }
    return [](QPointer<FavoritesPageState> self, ProviderScope* scope, std::optional<FavoriteItem> item) -> QCoro::Task<QString> {
        if (!scope || !item) co_return QString();
        try {
            const int index = co_await scope->notifier(favoritesControllerProvider)->remove(*item);
            // Recorded only after remove() succeeded, with the index it returned, so that
            // restore() can use both. The page may have closed during the wait; the outcome is
            // "removed" all the same.
            if (self) self->removed_.insert(item->movie.id, {*item, index});
            co_return u"removed"_s;
        } catch (...) {
            co_return u"failed"_s;
        }
    }(this, scope(), listed);
}

QCoro::QmlTask FavoritesPageState::restore(const QString& movieId) {
    // take() drops the record before the request starts, so a second call for the same title
    // resolves false instead of restoring it twice.
    const std::optional<Removed> removed =
        removed_.contains(movieId) ? std::optional<Removed>(removed_.take(movieId)) : std::nullopt;
    return [](ProviderScope* scope, std::optional<Removed> removed) -> QCoro::Task<bool> {
        if (!scope || !removed) co_return false;
        try {
            co_await scope->notifier(favoritesControllerProvider)->restore(removed->item, removed->index);
            co_return true;
        } catch (...) {
            co_return false;
        }
    }(scope(), removed);
}

QCoro::QmlTask FavoritesPageState::reload() {
    return reloadOf(favoritesControllerProvider);
}

HistoryPageState::HistoryPageState(QObject* parent)
    : LibraryPageState(parent), rows_(new LibraryRowsModel(this)), tvLines_(new LibraryRowsModel(this)) {}

void HistoryPageState::start() {
    listListener_ = scope()->listen(
        historyControllerProvider,
        [this](const AsyncValue<HistoryListState>& value) {
            list_ = takeStatus(value) ? std::optional<HistoryListState>(value.value()) : std::nullopt;
            show();
        },
        true);
    editListener_ = scope()->listen(
        historyEditSupportedProvider,
        [this](bool supported) {
            editSupported_ = supported;
            emit changed();
        },
        true);
    HistoryRemovals* removals = scope()->read(historyRemovalsProvider);
    // The removals outlive the page; naming this as the receiver ends both connections when the
    // page is destroyed.
    connect(removals, &HistoryRemovals::failed, this, &HistoryPageState::notice);
    connect(removals, &HistoryRemovals::pendingChanged, this, &HistoryPageState::changed);
}

void HistoryPageState::show() {
    // Without a loaded list both models are emptied. The TV lines are built from the same rows, so
    // the two layouts share day labels worked out at one moment.
    const QVariantList rows = list_ ? historyRowsOf(list_->items, now()) : QVariantList();
    rows_->setRows(rows);
    tvLines_->setRows(tvHistoryLines(rows));
    emit changed();
}

bool HistoryPageState::undoPending() const {
    return scope() && scope()->read(historyRemovalsProvider)->pending();
}

void HistoryPageState::loadMore() {
    if (scope() && list_) runDetached(scope()->notifier(historyControllerProvider)->loadMore());
}

bool HistoryPageState::remove(const QString& movieId) {
    return scope() && scope()->read(historyRemovalsProvider)->hide(movieId);
}

// Keeps a late notice from acting on another title: if A's notice closes after B was removed, the
// pending id is B, so A's undo or commit gets null and B's window runs on.
HistoryRemovals* HistoryPageState::removalOf(const QString& movieId) const {
    HistoryRemovals* removals = scope() ? scope()->read(historyRemovalsProvider) : nullptr;
    return removals && !movieId.isEmpty() && removals->pendingMovieId() == movieId ? removals : nullptr;
}

void HistoryPageState::undo(const QString& movieId) {
    if (HistoryRemovals* removals = removalOf(movieId)) removals->undo();
}

void HistoryPageState::commit(const QString& movieId) {
    if (HistoryRemovals* removals = removalOf(movieId)) removals->commit();
}

QCoro::QmlTask HistoryPageState::clearAll() {
    return [](ProviderScope* scope) -> QCoro::Task<QString> {
        if (!scope) co_return QString();
        std::exception_ptr failure;
        try {
            co_await scope->notifier(historyControllerProvider)->clearAll();
        } catch (...) {
            failure = std::current_exception();
        }
        co_return failure ? historyEditFailText(failure) : u"Đã xóa lịch sử xem"_s;
    }(scope());
}

QCoro::QmlTask HistoryPageState::reload() {
    return reloadOf(historyControllerProvider);
}

}  // namespace tavirelo::library

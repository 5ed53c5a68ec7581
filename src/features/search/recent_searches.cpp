/*
 * Keeps the recent searches in memory and in the database. The plain functions clean, extend and
 * shorten a list, while the notifier loads it in build and changes it through add, remove and
 * clear. Each change first gets the list from current, which waits for a running load, and then
 * hands the new list to save. Save starts the write, shows the list and only then waits for the
 * write to end.
 */
#include "features/search/recent_searches.h"

#include "core/db/app_database_provider.h"
#include "data/session/signed_in_provider.h"
#include "features/search/search_logic.h"
#include "toolkit/async/errors.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QLoggingCategory>

namespace tavirelo::search {

namespace {

Q_LOGGING_CATEGORY(lcRecent, "tavirelo.search.recent")

QString encodeRecent(const QStringList& list) {
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact));
}

}  // namespace

QStringList decodeRecent(const std::optional<QString>& stored) {
    if (!stored || stored->isEmpty()) return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(stored->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) return {};
    QStringList list;
    for (const QJsonValue& element : document.array()) {
        if (!element.isString()) continue;
        const QString text = element.toString();
        // Repeats are compared exactly, so "Naruto" and "naruto" both survive here;
        // addRecentSearch is what merges letter cases. The first of two equal texts stays, which
        // is the newer one.
        if (text.trimmed().isEmpty() || list.contains(text)) continue;
        list.append(text);
    }
    // Cut after the cleaning, so blanks and repeats do not use up places.
    return list.mid(0, kRecentSearchesLimit);
}

QStringList addRecentSearch(const QStringList& list, const QString& text) {
    const QString trimmed = text.trimmed();
    if (!isSearchable(trimmed)) return list;
    const QString folded = trimmed.toLower();
    QStringList next{trimmed};
    for (const QString& entry : list) {
        // The new spelling replaces the old one: adding " Naruto " to "naruto", "Bleach" gives
        // "Naruto", "Bleach".
        if (entry.toLower() != folded) next.append(entry);
    }
    return next.mid(0, kRecentSearchesLimit);
}

QStringList removeRecentSearch(const QStringList& list, const QString& text) {
    QStringList next = list;
    next.removeAll(text);
    return next;
}

QCoro::Task<QStringList> RecentSearches::build(Ref& ref) {
    // Called for the dependency alone, its result unused. Selecting the id keeps other changes of
    // the signed-in record from reloading the list.
    ref.select(auth::signedInProvider, [](const std::optional<auth::SignedIn>& signedIn) {
        return signedIn ? std::optional<QString>(signedIn->user.id) : std::nullopt;
    });
    db::AppDatabase* database = ref.watch(db::appDatabaseProvider);
    co_return decodeRecent(co_await database->getValue(kKey));
}

QCoro::Task<std::optional<QStringList>> RecentSearches::current() {
    // Taken before the wait, because the notifier may be gone afterwards; the token is checked
    // before state() is touched again. The callers then get no list and write nothing.
    const AliveToken alive = this->alive();
    if (state().isLoading()) {
        try {
            co_await future();
        } catch (...) {
            // A failed read: the list is taken as empty, as the page shows it.
        }
        if (!alive) co_return std::nullopt;
    }
    // After a failed load there may be no value, and the change starts from an empty list.
    co_return state().valueOr(QStringList());
}

QCoro::Task<> RecentSearches::add(QString text) {
    // Tested here too, so such a text neither waits for the load nor causes a write.
    if (!isSearchable(text)) co_return;
    const std::optional<QStringList> list = co_await current();
    if (list) co_await save(addRecentSearch(*list, text));
}

QCoro::Task<> RecentSearches::remove(QString text) {
    const std::optional<QStringList> list = co_await current();
    if (list) co_await save(removeRecentSearch(*list, text));
}

QCoro::Task<> RecentSearches::clear() {
    const std::optional<QStringList> list = co_await current();
    // An empty list makes save remove the key instead of storing "[]".
    const QStringList none;
    if (list) co_await save(none);
}

QCoro::Task<> RecentSearches::save(QStringList list) {
    db::AppDatabase* database = ref().read(db::appDatabaseProvider);
    // The write is queued before the list is shown: showing it may resume changes that waited for the load,
    // and their writes must come after this one.
    QCoro::Task<> writing = list.isEmpty() ? database->removeValue(kKey) : database->setValue(kKey, encodeRecent(list));
    // The list is moved away here, so the write above must already have encoded it. The state is
    // set before the first wait, so a change that starts during the write builds on this list.
    setState(AsyncValue<QStringList>::data(std::move(list)));
    try {
        co_await std::move(writing);
    } catch (...) {
        // The error ends here, so a failed write does not reach whoever awaits add, remove or
        // clear.
        qCWarning(lcRecent).noquote() << "Không lưu được tìm kiếm gần đây:" << describeError(std::current_exception());
    }
}

}  // namespace tavirelo::search

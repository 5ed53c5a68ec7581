#pragma once

// What the search page holds while it is on the stack: the committed query (the trimmed text the results,
// the stories and the count line use), the current filter, the address query last seen and the typing
// delay. Typing commits 350 ms after the last keystroke on the scope's timers without remembering;
// submitting, picking a recent search and opening a result remember the query.
//
//     SearchPageState { id: state }
//     KxTextField { onChanged: text => state.edit(text); onSubmitted: text => state.submit(text) }
//     Watch { provider: "filteredSearchProvider"; arg: state.key }
//
// SearchRules gives the views the filter labels and the texts of the page.

#include "data/story/story.h"
#include "features/search/search_results.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

namespace tavirelo {
class ProviderScope;
class Timer;
}  // namespace tavirelo

namespace tavirelo::search {

class SearchPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query NOTIFY changed)
    Q_PROPERTY(bool searchable READ searchable NOTIFY changed)
    // The index of the current SearchFilter (0 all, 1 chinese, 2 japanese, 3 airing).
    Q_PROPERTY(int filter READ filter WRITE setFilter NOTIFY changed)
    Q_PROPERTY(QString filterLabel READ filterLabel NOTIFY changed)
    Q_PROPERTY(tavirelo::search::SearchKey key READ key NOTIFY changed)

public:
    static constexpr std::chrono::milliseconds kTypingDelay{350};

    explicit SearchPageState(QObject* parent = nullptr) : QObject(parent) {}

    QString query() const { return query_; }
    bool searchable() const { return isSearchable(query_); }
    int filter() const { return static_cast<int>(filter_); }
    void setFilter(int filter);
    QString filterLabel() const { return searchFilterLabel(filter_); }
    SearchKey key() const { return {filter_, query_}; }

    // Every change of the field's text: the text is committed once the typing stops.
    Q_INVOKABLE void edit(const QString& text);
    // The keyboard's search action: committed at once and remembered.
    Q_INVOKABLE void submit(const QString& text);
    // A recent search tapped: committed at once and moved to the front.
    Q_INVOKABLE void pickRecent(const QString& entry);
    // The page address's query (key → text). Gives the text to put into the field, or null when the value
    // of "q" is the one seen last or absent. The value is committed, not remembered.
    Q_INVOKABLE QVariant applyAddress(const QVariantMap& query);
    // A title or story of the results is opened: the committed query is remembered.
    Q_INVOKABLE void rememberQuery();
    Q_INVOKABLE void removeRecent(const QString& entry);
    Q_INVOKABLE void clearRecent();

signals:
    void changed();

private:
    void commit(const QString& text, bool remember);
    void stopTyping();
    ProviderScope* scope();

    QString query_;
    SearchFilter filter_ = SearchFilter::all;
    std::optional<QString> lastAddressQuery_;
    QString typed_;
    QPointer<Timer> typing_;
};

// QML: SearchRules.filterLabels, SearchRules.countText(count, query), SearchRules.meta(card) ...
class SearchRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList filterLabels READ filterLabels CONSTANT)

public:
    using QObject::QObject;

    QStringList filterLabels() const;
    Q_INVOKABLE QString countText(double count, const QString& query) const {
        return searchCountText(qint64(count), query);
    }
    Q_INVOKABLE QString meta(const tavirelo::MovieCard& card) const { return searchMeta(card); }
    // The badge text, or null.
    Q_INVOKABLE QVariant langBadge(const tavirelo::MovieCard& card) const { return variantOrNull(searchLangBadge(card)); }
    // The pager's numbers, a gap as null (as KxPagination takes them).
    Q_INVOKABLE QVariantList pageItems(int current, int total) const;
    Q_INVOKABLE QString storyMeta(const tavirelo::Story& story) const;
    // "Truyện (3)", "Truyện (6+)".
    Q_INVOKABLE QString storyHeading(int shown) const;
    Q_INVOKABLE bool isSearchable(const QString& text) const { return search::isSearchable(text); }
};

}  // namespace tavirelo::search

#pragma once

// The states behind the favourites page ("/yeu-thich") and the history page ("/lich-su-xem"). Each is made by
// its page, finds the page's provider scope when the page is complete, and watches its list while it lives:
// leaving the page drops the list, so the next visit loads it afresh.
//
//     FavoritesPageState { id: state }
//     KxMovieGrid { model: state.cells; delegate: FavoriteCell { cell: model.row } }
//     state.unfavorite(cell.id).then(outcome => ...)      // "removed", "failed" or "" (not listed)
//
//     HistoryPageState { id: state; onNotice: text => toast(text) }
//     ListView { model: state.rows }                        // { kind: "label", label } or { kind: "entry", ... }

#include "features/library/favorites_controller.h"
#include "features/library/history_removals.h"
#include "features/library/library_rows_model.h"
#include "features/library/library_rules.h"

#include <QCoro/QCoroQmlTask>
#include <QtCore/QHash>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace tavirelo::library {

// The history page's rows: each day's label, then its entries (see HistoryPageState::rows).
QVariantList historyRowsOf(const QList<HistoryItem>& items, const QDateTime& now);
// The TV history's lines from those rows: each day's label, then its entries two by two as
// { kind: "pair", first, second } (second null on a day's last odd entry); lines never mix two days.
QVariantList tvHistoryLines(const QVariantList& rows);
// The TV favourites' subtitle: "12 phim · phim có tập mới xếp trước" with watch information, else
// "12 phim · mới thêm trước".
QString tvFavoritesSubtitle(int count, bool watchInfo);

class LibraryPageState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    // "loading", "error" or "ready".
    Q_PROPERTY(QString status READ status NOTIFY changed)
    // failureDetails of a failed load ({ message, code, statusCode, isNetwork }), null otherwise.
    Q_PROPERTY(QVariant failure READ failure NOTIFY changed)

public:
    using QObject::QObject;

    // Starts with this scope instead of the page's (tests without a view).
    void attach(ProviderScope& scope);
    void classBegin() override {}
    void componentComplete() override;

    QString status() const { return status_; }
    QVariant failure() const { return failure_; }

signals:
    void changed();

protected:
    virtual void start() = 0;
    ProviderScope* scope() const { return scope_; }
    QDateTime now() const;
    // Takes the load state of an asynchronous value; true when it holds a value.
    template <typename T>
    bool takeStatus(const AsyncValue<T>& value);
    // Drops the list and resolves once it has loaded again (or failed).
    template <typename P>
    QCoro::QmlTask reloadOf(const P& provider);

private:
    ProviderScope* scope_ = nullptr;
    QString status_ = QStringLiteral("loading");
    QVariant failure_;
};

class FavoritesPageState : public LibraryPageState {
    Q_OBJECT
    QML_ELEMENT
    // -1 until the list has loaded.
    Q_PROPERTY(int count READ count NOTIFY changed)
    // The cells in the current order: { id, alias, title, poster, badge, meta }.
    Q_PROPERTY(tavirelo::library::LibraryRowsModel* cells READ cells CONSTANT)
    // [{ name, label }] of the orders offered, and the current one.
    Q_PROPERTY(QVariantList sortOptions READ sortOptions NOTIFY changed)
    Q_PROPERTY(QString sort READ sort NOTIFY changed)
    Q_PROPERTY(QString sortLabel READ sortLabel NOTIFY changed)
    // Whether the titles carry what the viewer watched (the order then puts new episodes first).
    Q_PROPERTY(bool watchInfo READ watchInfo NOTIFY changed)
    // The TV layout's subtitle of the heading; empty until titles are listed.
    Q_PROPERTY(QString tvSubtitle READ tvSubtitle NOTIFY changed)

public:
    explicit FavoritesPageState(QObject* parent = nullptr);

    int count() const { return items_ ? int(items_->size()) : -1; }
    LibraryRowsModel* cells() const { return cells_; }
    QVariantList sortOptions() const;
    QString sort() const { return favoriteSortName(currentSort()); }
    QString sortLabel() const { return favoriteSortLabel(currentSort()); }
    bool watchInfo() const { return items_ && favoritesHaveWatchInfo(*items_); }
    QString tvSubtitle() const { return count() > 0 ? tvFavoritesSubtitle(count(), watchInfo()) : QString(); }

    // The page's choice, kept while the page lives.
    Q_INVOKABLE void chooseSort(const QString& name);
    // Takes the title out; resolves "removed" once the service deleted it, "failed" when it refused (the
    // title is back), "" when the title is not listed.
    Q_INVOKABLE QCoro::QmlTask unfavorite(const QString& movieId);
    // Lists a title removed from this page again at its old place; resolves whether the service took it.
    Q_INVOKABLE QCoro::QmlTask restore(const QString& movieId);
    Q_INVOKABLE QCoro::QmlTask reload();

protected:
    void start() override;

private:
    struct Removed {
        FavoriteItem item;
        int index = 0;
    };
    FavoriteSort currentSort() const;
    void show();

    LibraryRowsModel* cells_;
    std::optional<QList<FavoriteItem>> items_;
    std::optional<FavoriteSort> chosen_;
    QHash<QString, Removed> removed_;
    ProviderSubscription listener_;
};

class HistoryPageState : public LibraryPageState {
    Q_OBJECT
    QML_ELEMENT
    // The day labels and the entries: { kind: "label", label } or { kind: "entry", movieId, alias,
    // episodeId, title, movieTitle, meta, sub, image, progress }.
    Q_PROPERTY(tavirelo::library::LibraryRowsModel* rows READ rows CONSTANT)
    // The same rows as the TV layout shows them (see tvHistoryLines).
    Q_PROPERTY(tavirelo::library::LibraryRowsModel* tvLines READ tvLines CONSTANT)
    Q_PROPERTY(bool hasItems READ hasItems NOTIFY changed)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY changed)
    Q_PROPERTY(bool loadMoreFailed READ loadMoreFailed NOTIFY changed)
    Q_PROPERTY(bool editSupported READ editSupported NOTIFY changed)
    // A removed title waits for the end of its undo window.
    Q_PROPERTY(bool undoPending READ undoPending NOTIFY changed)

public:
    explicit HistoryPageState(QObject* parent = nullptr);

    LibraryRowsModel* rows() const { return rows_; }
    LibraryRowsModel* tvLines() const { return tvLines_; }
    bool hasItems() const { return list_ && !list_->items.isEmpty(); }
    bool hasMore() const { return list_ && list_->hasMore; }
    bool loadingMore() const { return list_ && list_->loadingMore; }
    bool loadMoreFailed() const { return list_ && list_->loadMoreFailed; }
    bool editSupported() const { return editSupported_; }
    bool undoPending() const;

    Q_INVOKABLE void loadMore();
    // Hides the title with an undo window; false when it is not listed.
    Q_INVOKABLE bool remove(const QString& movieId);
    // Puts the title back while its undo window is open.
    Q_INVOKABLE void undo(const QString& movieId);
    // Ends the title's undo window now (its notice closed another way than by "Hoàn tác").
    Q_INVOKABLE void commit(const QString& movieId);
    // Resolves with the notice to show: "Đã xóa lịch sử xem" or why it failed.
    Q_INVOKABLE QCoro::QmlTask clearAll();
    Q_INVOKABLE QCoro::QmlTask reload();

signals:
    // A deletion behind an undo window was refused.
    void notice(const QString& text);

protected:
    void start() override;

private:
    void show();
    // The removals while the title's undo window is open, else null.
    HistoryRemovals* removalOf(const QString& movieId) const;

    LibraryRowsModel* rows_;
    LibraryRowsModel* tvLines_;
    std::optional<HistoryListState> list_;
    bool editSupported_ = true;
    ProviderSubscription listListener_;
    ProviderSubscription editListener_;
};

}  // namespace tavirelo::library

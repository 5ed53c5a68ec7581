#pragma once

// The signed-in viewer's watch history as the history page lists it: pages of 20 loaded as the page asks,
// titles hidden for an undo window and then deleted or put back, removal and clearing; and the run-long flag
// that turns the page's edit controls off once the service answers a deletion with 404 or 405.

#include "data/account/account_providers.h"
#include "toolkit/scope/scope.h"

#include <QtCore/QHash>

#include <exception>

namespace tavirelo::library {

struct HistoryListState {
    QList<HistoryItem> items;  // in the service's order
    bool hasMore = false;      // another page may exist
    int page = 1;              // the last page loaded
    bool loadingMore = false;
    bool loadMoreFailed = false;

    friend bool operator==(const HistoryListState&, const HistoryListState&) = default;
};

// An entry taken out of the list and the index it had; a hidden title's entries, indexes ascending.
struct RemovedEntry {
    int index = 0;
    HistoryItem item;

    friend bool operator==(const RemovedEntry&, const RemovedEntry&) = default;
};
using RemovedEntries = QList<RemovedEntry>;

// True at start; false for the rest of the run once the service said it cannot delete history.
class HistoryEditSupported : public Notifier<bool> {
    Q_OBJECT
public:
    bool build(Ref&) override { return true; }
    void markUnsupported() { setState(false); }
};

inline const auto historyEditSupportedProvider =
    NotifierProvider<HistoryEditSupported>(QStringLiteral("historyEditSupportedProvider"));

// Whether the failure says the service has no history deletion (404 or 405).
bool isHistoryEditUnsupported(const std::exception_ptr& error);
// Deletes the title's history at the service; a 404 or 405 turns editing off. Rethrows the failure.
QCoro::Task<> deleteHistoryTitle(ProviderScope& scope, QString movieId);

class HistoryController : public AsyncNotifier<HistoryListState> {
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;

    QCoro::Task<HistoryListState> build(Ref& ref) override;

    // Asks for the next page unless none is loaded, the last one ended the list or one is on its way; a
    // failure shows in the state, never leaves. After a deletion the service's pages have shifted: the loaded
    // range is read again first, so that no entry is skipped.
    QCoro::Task<> loadMore();
    // Takes every entry of the title out of the list, sending nothing; gives them for unhide or commit.
    RemovedEntries hideMovie(const QString& movieId);
    // Puts the entries back at their indexes, with those of the title that later pages brought, except
    // entries listed again meanwhile.
    void unhideMovie(const RemovedEntries& removed);
    // Deletes the hidden title at the service; on a refusal puts its entries back and rethrows.
    QCoro::Task<> commitHiddenMovie(QString movieId, RemovedEntries removed);
    // Removal without undo: out of the list at once, then deleted; put back and rethrown on a refusal.
    QCoro::Task<> removeMovie(QString movieId);
    // Deletes the whole history; the list stays as it is when the service refuses (rethrown).
    QCoro::Task<> clearAll();

private:
    // Appends a page's entries, keeping those of hidden titles aside.
    void appendPage(QList<HistoryItem>& items, const QList<HistoryItem>& page);
    std::optional<HistoryListState> loaded() const;
    void publish(const HistoryListState& state) { setState(AsyncValue<HistoryListState>::data(state)); }

    int pageSize_ = kPageSize;
    bool reloadDue_ = false;    // a deletion shifted the service's pages
    // Titles hidden and not yet committed or put back, with their entries that later pages brought (each
    // at the index it would have had in the list as shown).
    QHash<QString, RemovedEntries> hidden_;
};

inline const auto historyControllerProvider =
    AsyncNotifierProvider<HistoryController>(QStringLiteral("historyControllerProvider"), AutoDispose);

}  // namespace tavirelo::library

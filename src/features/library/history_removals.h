#pragma once

// The history page's removal with undo, kept for the whole run: a title leaves the list at once and is
// deleted at the service when its undo window ends, when another removal starts, or when its notice closes
// without "Hoàn tác". It lives outside the page so that leaving the page during the window still sends the
// deletion; a refusal puts the entries back if the list is still shown and is announced by `failed`.
//
//     HistoryRemovals* removals = scope.read(historyRemovalsProvider);
//     if (removals->hide(movieId)) showUndoNotice();   // undo() or commit() when the notice closes

#include "features/library/history_controller.h"

#include <QtCore/QObject>

#include <chrono>

namespace tavirelo {
class Timer;
}

namespace tavirelo::library {

class HistoryRemovals : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool pending READ pending NOTIFY pendingChanged)

public:
    static constexpr std::chrono::seconds kUndoWindow{5};

    explicit HistoryRemovals(ProviderScope& scope);

    bool pending() const { return pending_.has_value(); }
    // The title whose undo window is open; empty when none.
    QString pendingMovieId() const { return pending_ ? pending_->movieId : QString(); }

    // Hides the title's entries in the shown list and starts its undo window, first sending the removal
    // whose window is still open. False when the list shows no entry of it.
    Q_INVOKABLE bool hide(const QString& movieId);
    // Puts the pending title back, sending nothing.
    Q_INVOKABLE void undo();
    // Sends the pending deletion now.
    Q_INVOKABLE void commit();

signals:
    void pendingChanged();
    // A deletion was refused; the text to show ("Máy chủ chưa hỗ trợ xóa lịch sử." or
    // "Không xóa được. Thử lại sau.").
    void failed(const QString& text);

private:
    struct Pending {
        QString movieId;
        RemovedEntries removed;
    };

    HistoryController* shownList() const;
    QCoro::Task<> send(Pending removal);

    ProviderScope* scope_;
    Timer* window_;
    std::optional<Pending> pending_;
};

// What the page says of a refused history deletion.
QString historyEditFailText(const std::exception_ptr& error);

inline const auto historyRemovalsProvider = Provider<HistoryRemovals*>(
    QStringLiteral("historyRemovalsProvider"), [](Ref& ref) { return std::make_unique<HistoryRemovals>(ref.scope()); });

}  // namespace tavirelo::library

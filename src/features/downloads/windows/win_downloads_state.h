#pragma once

// The state behind the Windows downloads page ("/da-tai" on the desktop layout): the account's total and the
// free space of the download folder's drive, the folder and its change with the move of the old episodes, the
// queue and the finished episodes as rows, the other accounts' episodes, and the actions of each (pause or
// resume everything, a row's main button, cancel, delete, play in the offline player page). It changes
// downloads only through WinDownloadsActions, read at the moment of each action. Made by its view, it finds
// the view's provider scope when complete.
//
//     WinDownloadsState { id: state; view: page; router: page.router }
//     Repeater { model: state.queueRows; delegate: ... row.meta ... }

#include "data/downloads/downloads_bootstrap.h"
#include "data/downloads/downloads_service.h"
#include "features/downloads/download_rows_model.h"
#include "features/downloads/downloads_page_state.h"
#include "features/downloads/windows/win_downloads_actions.h"
#include "features/downloads/windows/win_offline_player_page.h"
#include "toolkit/async/life_guard.h"

#include <functional>
#include <memory>

namespace tavirelo::downloads::win {

// Shows the offline player page with the inputs and completes once it has gone; fails when it cannot be
// shown. The episode is released by the page once it took the inputs, else by this.
using WinPlayerHost = std::function<QCoro::Task<>(WinOfflinePlayerInputs inputs)>;

class WinDownloadsState : public DownloadsPageState {
    Q_OBJECT
    QML_ELEMENT
    // "loading", "error" (no list could be read yet) or "ready".
    Q_PROPERTY(QString status READ status NOTIFY changed)
    // "pause", "resume" or "" for none.
    Q_PROPERTY(QString bulkAction READ bulkAction NOTIFY changed)
    Q_PROPERTY(bool bulkBusy READ bulkBusy NOTIFY changed)
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    Q_PROPERTY(QString subline READ subline NOTIFY changed)
    // The saved folder, or "" when none is saved.
    Q_PROPERTY(QString folder READ folder NOTIFY changed)
    Q_PROPERTY(bool folderBusy READ folderBusy NOTIFY changed)
    Q_PROPERTY(QString notice READ notice NOTIFY changed)
    Q_PROPERTY(bool noticeError READ noticeError NOTIFY changed)
    // The account has no records at all.
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    // The empty page's text: where the desktop's "Tải về" saves its files instead.
    Q_PROPERTY(QString emptyDetail READ emptyDetail NOTIFY changed)
    // The other accounts' row, "" when they have none.
    Q_PROPERTY(QString othersText READ othersText NOTIFY changed)
    Q_PROPERTY(QString openingId READ openingId NOTIFY changed)
    Q_PROPERTY(tavirelo::downloads::DownloadRowsModel* queueRows READ queueRows CONSTANT)
    Q_PROPERTY(tavirelo::downloads::DownloadRowsModel* doneRows READ doneRows CONSTANT)

public:
    explicit WinDownloadsState(QObject* parent = nullptr);
    ~WinDownloadsState() override;

    // Starts over this scope, view and player host instead of the page's (tests).
    void attach(ProviderScope& scope, std::shared_ptr<DownloadsView> view, WinPlayerHost host);

    QString status() const;
    QString bulkAction() const;
    bool bulkBusy() const { return bulkBusy_; }
    QString totalText() const;
    QString subline() const;
    QString folder() const { return folder_.value_or(QString()); }
    bool folderBusy() const { return folderBusy_; }
    QString notice() const { return notice_; }
    bool noticeError() const { return noticeError_; }
    bool empty() const { return own().isEmpty(); }
    QString emptyDetail() const { return emptyDetail_; }
    QString othersText() const;
    QString openingId() const { return openingId_; }
    DownloadRowsModel* queueRows() { return &queueRows_; }
    DownloadRowsModel* doneRows() { return &doneRows_; }

    Q_INVOKABLE void retry();
    Q_INVOKABLE void bulk();
    Q_INVOKABLE void queueAction(const QString& id);
    Q_INVOKABLE void cancel(const QString& id);
    Q_INVOKABLE void remove(const QString& id);
    Q_INVOKABLE void play(const QString& id);
    Q_INVOKABLE void removeOthers();
    Q_INVOKABLE void changeFolder();

    // The flows behind the actions, for tests that await them.
    QCoro::Task<> runBulk();
    QCoro::Task<> runQueueAction(QString id);
    QCoro::Task<> runCancel(QString id);
    QCoro::Task<> runRemove(QString id);
    QCoro::Task<> runPlay(QString id);
    QCoro::Task<> runRemoveOthers();
    QCoro::Task<> runChangeFolder();

signals:
    void changed();

private:
    void onItems(const AsyncValue<QList<OfflineItem>>& items);
    void onUser(const std::optional<DownloadsUser>& user);
    void followSpace();
    void rebuildRows();
    std::optional<OfflineItem> record(const QString& id) const;
    QList<OfflineItem> own() const;
    QList<OfflineItem> others() const;
    std::optional<QString> describedFolder() const;
    // Shown under the folder card while the page exists.
    void setNotice(const QString& text, bool error = false);
    QCoro::Task<> showOpenError(OfflineItem item, OpenErrorInfo info);
    // Removes the record once the question is confirmed; a failure becomes an error notice.
    QCoro::Task<> removeIfConfirmed(QString id, DownloadsQuestion question, QString failure);
    QCoro::Task<> changeFolderFlow(QList<OfflineItem> records, std::optional<QString> saved);
    void attachToPage(ProviderScope& scope, router::Router* router) override;

    WinPlayerHost host_;
    ProviderSubscription bootstrap_;
    ProviderSubscription space_;
    std::optional<QString> spaceFolder_;
    std::optional<offline::DiskSpace> disk_;
    DownloadRowsModel queueRows_;
    DownloadRowsModel doneRows_;
    std::optional<QList<OfflineItem>> items_;  // none until the first list
    bool listFailed_ = false;
    std::optional<DownloadsUser> user_;
    std::optional<QString> folder_;
    ProgressById progress_;
    QueueWait wait_ = QueueWait::none;
    QString openingId_;
    bool bulkBusy_ = false;
    bool folderBusy_ = false;
    bool folderFlow_ = false;
    QString notice_;
    bool noticeError_ = false;
    QString emptyDetail_;
    LifeGuard life_;
};

}  // namespace tavirelo::downloads::win

#include "features/downloads/tv/tv_no_space_listener.h"

#include "features/downloads/tv/qml_tv_downloads_dialogs.h"
#include "toolkit/async/detached.h"

namespace tavirelo::downloads::tv {

TvNoSpaceListenerState::TvNoSpaceListenerState(QObject* parent) : QObject(parent) {}

TvNoSpaceListenerState::~TvNoSpaceListenerState() { disconnect(changes_); }

void TvNoSpaceListenerState::componentComplete() {
    ProviderScope* scope = ProviderScope::ofQmlObject(this);
    if (!scope) {
        qWarning().noquote() << "downloads: lớp nghe hết chỗ chưa được gắn với phạm vi provider";
        return;
    }
    attach(*scope, nullptr);
}

void TvNoSpaceListenerState::attach(ProviderScope& scope, std::shared_ptr<TvDownloadsDialogs> dialogs) {
    if (scope_) return;
    scope_ = &scope;
    dialogs_ = std::move(dialogs);
    store_ = scope.listen(
        offline::offlineStoreProvider, [this](offline::OfflineStore* store) { follow(store); }, true);
}

void TvNoSpaceListenerState::follow(offline::OfflineStore* store) {
    disconnect(changes_);
    changes_ = connect(store, &offline::OfflineStore::changed, this, &TvNoSpaceListenerState::onChanged);
}

TvDownloadsDialogs& TvNoSpaceListenerState::dialogs() {
    // Made at first use: the router is bound after the listener is complete.
    if (!dialogs_) dialogs_ = std::make_shared<QmlTvDownloadsDialogs>(viewItem_, qobject_cast<router::Router*>(router_));
    return *dialogs_;
}

void TvNoSpaceListenerState::onChanged(const OfflineItem& record) {
    if (!isNoSpacePause(record) || busy_ || !dialogs().mounted()) return;
    runDetached(handle(record.id()));
}

QCoro::Task<> TvNoSpaceListenerState::handle(QString id) {
    const AliveToken alive = life_.alive();
    // Busy from the first look on, so that a second paused record waits for a later change of its own.
    busy_ = true;
    try {
        co_await offerRoom(id, alive);
    } catch (...) {
        // Not shown: the downloads page still lists the paused episode.
    }
    if (alive) busy_ = false;
}

QCoro::Task<> TvNoSpaceListenerState::offerRoom(QString id, AliveToken alive) {
    ProviderScope& scope = *scope_;
    const std::shared_ptr<TvDownloadsDialogs> dialogs = dialogs_;  // kept while the dialog is shown
    const std::optional<OfflineItem> record = co_await scope.read(offline::offlineStoreProvider)->get(id);
    if (!alive || !record || !isNoSpacePause(*record) || !dialogs->mounted()) co_return;
    if (!scope.notifier(tvNoSpaceNotifiedProvider)->mark(id)) co_return;
    if (co_await tvAutoFreeForItem(scope, *record)) co_return;
    if (!alive || !dialogs->mounted()) co_return;
    co_await showTvNoSpaceForItem(*dialogs, scope, *record);
}

}  // namespace tavirelo::downloads::tv

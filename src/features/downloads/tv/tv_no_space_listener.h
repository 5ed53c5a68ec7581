#pragma once

// The state of TvNoSpaceListener, which the shell puts around every page on the TV layout: it hears every
// record the offline store writes and, the first time in this run that one pauses because its location is
// full, frees room by itself when the user allowed it, else offers the no-space dialog. One record at a
// time: a change heard meanwhile is not taken, so a later change of that record still is.
//
//     TvNoSpaceListenerState { view: listener; router: … }

#include "core/offline/offline_store.h"
#include "features/downloads/tv/tv_no_space.h"
#include "toolkit/async/life_guard.h"

#include <QtCore/QPointer>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <memory>

namespace tavirelo::downloads::tv {

class TvNoSpaceListenerState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The item the dialog is shown over, and the router it navigates with.
    Q_PROPERTY(QQuickItem* view MEMBER viewItem_)
    Q_PROPERTY(QObject* router MEMBER router_)

public:
    explicit TvNoSpaceListenerState(QObject* parent = nullptr);
    ~TvNoSpaceListenerState() override;

    // Listens in this scope; shows its dialogs through `dialogs`, else through the view's.
    void attach(ProviderScope& scope, std::shared_ptr<TvDownloadsDialogs> dialogs);
    void classBegin() override {}
    void componentComplete() override;

private:
    TvDownloadsDialogs& dialogs();
    void follow(offline::OfflineStore* store);
    void onChanged(const OfflineItem& record);
    QCoro::Task<> handle(QString id);
    QCoro::Task<> offerRoom(QString id, AliveToken alive);

    ProviderScope* scope_ = nullptr;
    std::shared_ptr<TvDownloadsDialogs> dialogs_;
    QPointer<QQuickItem> viewItem_;
    QPointer<QObject> router_;
    ProviderSubscription store_;
    QMetaObject::Connection changes_;
    bool busy_ = false;
    LifeGuard life_;
};

}  // namespace tavirelo::downloads::tv

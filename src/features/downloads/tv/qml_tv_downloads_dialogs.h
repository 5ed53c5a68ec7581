#pragma once

// The TV download dialogs of a QML item: shown while the item is in a window; the location picker and the
// no-space dialog open over its window through DownloadsDialogs.qml, and navigation goes through the router.

#include "features/downloads/tv/tv_no_space.h"
#include "toolkit/router/router.h"

#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>

#include <memory>

namespace tavirelo::downloads::tv {

class QmlTvDownloadsDialogs final : public TvDownloadsDialogs {
public:
    QmlTvDownloadsDialogs(QQuickItem* view, router::Router* router) : view_(view), router_(router) {}

    bool mounted() const override;
    void push(const QString& location) override;
    QCoro::Task<std::optional<TvLocationPlan>> pickLocation(TvConfirmDownloadModel model) override;
    QCoro::Task<std::optional<TvNoSpaceChoice>> showNoSpace(TvNoSpaceModel model) override;

private:
    // The dialogs' helper, made once in the view's context; none without an engine.
    QObject* dialogs();

    QPointer<QQuickItem> view_;
    QPointer<router::Router> router_;
    std::unique_ptr<QObject> dialogs_;
};

}  // namespace tavirelo::downloads::tv

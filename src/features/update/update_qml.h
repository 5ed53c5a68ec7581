#pragma once

// What the update views watch and call. The checks reach QML as
// {kind: "none"|"optional"|"mandatory"|"failed", release, noNetwork, detail}; the shared update as
// UpdateDownloadState::toVariant(); the installed version as its label.
//
//     UpdateActions.skip(root, release).then(stored => { if (stored) root.skippedBuild = release.buildNumber })

#include "features/update/update_check.h"

#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>
#include <QCoro/QCoroQmlTask>

class QQuickItem;

namespace tavirelo::update {

QVariantMap updateStatusForViews(const UpdateStatus& status);

// Registers startupUpdateCheckProvider, updateStatusProvider, installedVersionProvider,
// updateDownloadProvider and updatePlatformProvider (its wire name, "android-tv" …) by name.
void registerUpdateQmlProviders();

class UpdateActions : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(UpdateActions)
    QML_SINGLETON

public:
    using QObject::QObject;

    // Remembers the release's build as skipped; resolves true once stored, false when storing failed.
    Q_INVOKABLE QCoro::QmlTask skip(QQuickItem* view, const QVariant& release);
};

}  // namespace tavirelo::update

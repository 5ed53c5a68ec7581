#pragma once

// What the mini window's player reads of its engine: the status and the engine's video view. It holds
// nothing else: the window rebuilds from each status.
//
//     MiniPlayerModel { id: mini; engine: shared.engine }
//     KxSpinner { visible: mini.spinner }

#include "core/player/desktop_player_engine.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

namespace tavirelo::player {

class MiniPlayerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DesktopPlayerEngine* engine READ engine WRITE setEngine NOTIFY engineSet)
    // See playerStatusForView; a neutral (opening) status without an engine.
    Q_PROPERTY(QVariantMap status READ status NOTIFY changed)
    // See spinnerShownFor: never beside an error.
    Q_PROPERTY(bool spinner READ spinner NOTIFY changed)

public:
    explicit MiniPlayerModel(QObject* parent = nullptr);

    DesktopPlayerEngine* engine() const { return engine_; }
    void setEngine(DesktopPlayerEngine* engine);
    QVariantMap status() const { return status_; }
    bool spinner() const { return spinner_; }

    Q_INVOKABLE void playOrPause();
    // The engine's video view as a child of `parent`, in place of the one built before.
    Q_INVOKABLE QQuickItem* buildVideo(QQuickItem* parent);

signals:
    void changed();
    void engineSet();

private:
    // Built once a status change: the views read it many times over.
    void refreshStatus();

    QPointer<DesktopPlayerEngine> engine_;
    QVariantMap status_;
    bool spinner_ = true;
    QPointer<QQuickItem> video_;
    QMetaObject::Connection statusConnection_;
};

}  // namespace tavirelo::player

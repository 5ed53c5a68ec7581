#pragma once

// The published view of the in-page player as the frames read it: the phase, the texts, the engine and the
// actions. It follows `sharedPlaybackViewProvider` of its QML engine's scope (or of the scope it is
// attached to) and announces every new view.
//
//     SharedPlaybackViewModel { id: shared }
//     KxText { text: shared.message }    // the view's message, or the phase's own text
//     onClicked: shared.retry()

#include "features/player/shared_player/shared_playback_view.h"

#include <QtCore/QVariantList>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace tavirelo {
class ProviderScope;
}

namespace tavirelo::player {

class SharedPlaybackViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool published READ published NOTIFY changed)
    // "none" before anything is published, else "loading", "playing", "stopped", "failed", "vip".
    Q_PROPERTY(QString phase READ phase NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // The view's message, or the phase's own text when it has none.
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(bool canRetry READ canRetry NOTIFY changed)
    Q_PROPERTY(bool canBuyVip READ canBuyVip NOTIFY changed)
    Q_PROPERTY(bool canSwitchAfterError READ canSwitchAfterError NOTIFY changed)
    Q_PROPERTY(DesktopPlayerEngine* engine READ engine NOTIFY changed)  // playing only
    Q_PROPERTY(UpNextController* upNext READ upNext NOTIFY changed)
    Q_PROPERTY(QVariantList variants READ variants NOTIFY changed)  // [{id, label}]
    Q_PROPERTY(QString variantId READ variantId NOTIFY changed)     // empty when none

public:
    explicit SharedPlaybackViewModel(QObject* parent = nullptr);

    void classBegin() override {}
    void componentComplete() override;
    void attach(ProviderScope& scope);

    const std::optional<SharedPlaybackView>& view() const;
    bool published() const { return view().has_value(); }
    QString phase() const;
    QString title() const;
    QString message() const;
    bool canRetry() const;
    bool canBuyVip() const;
    bool canSwitchAfterError() const;
    DesktopPlayerEngine* engine() const;
    UpNextController* upNext() const;
    QVariantList variants() const;
    QString variantId() const;

    Q_INVOKABLE void retry();
    Q_INVOKABLE void close();
    Q_INVOKABLE void buyVip();
    Q_INVOKABLE void switchAfterError();
    // The variant with that id; none of the view's: nothing happens.
    Q_INVOKABLE void selectVariant(const QString& id);

signals:
    void changed();

private:
    QPointer<SharedPlaybackViews> views_;
};

}  // namespace tavirelo::player

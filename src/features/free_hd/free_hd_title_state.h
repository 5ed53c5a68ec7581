#pragma once

// What the free title pages' states share (the phone and desktop page and the TV view): the title of the
// slug, listened to once the page is complete, loading again on every fetch, and the address of its watch
// page.

#include "data/free_hd/free_hd_providers.h"
#include "features/stories/story_screen_state.h"

#include <QtQml/qqmlregistration.h>

namespace tavirelo {

class FreeHdTitleState : public StoryScreenState {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString slug MEMBER slug_ NOTIFY changed)
    Q_PROPERTY(QString watchBase MEMBER watchBase_ NOTIFY changed)
    // Loading again on every fetch: no stale title while it reloads.
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QVariant error READ error NOTIFY changed)  // { code, message, isNetwork } or null

public:
    using StoryScreenState::StoryScreenState;

    bool loading() const { return detail_.isLoading(); }
    QVariant error() const;
    Q_INVOKABLE void retry();

signals:
    void changed();

protected:
    void start() override;
    bool loaded() const { return !detail_.isLoading() && detail_.hasValue(); }
    // Only while loaded().
    const FreeHdDetail& detail() const { return detail_.value(); }

    QString slug_;
    QString watchBase_;

private:
    AsyncValue<FreeHdDetail> detail_ = AsyncValue<FreeHdDetail>::loading();
    ProviderSubscription detailListener_;
};

}  // namespace tavirelo

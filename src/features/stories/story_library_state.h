#pragma once

// The story library's state: the reading history and the favourites on this device, each removed or
// cleared through StoryLibraryX and read again afterwards. A list not loaded yet counts as empty.
//
//     StoryLibraryState { id: state }
//     TabButton { text: "Đang đọc (" + state.history.length + ")" }

#include "data/story/story_library.h"
#include "features/stories/story_screen_state.h"
#include "toolkit/async/life_guard.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

namespace tavirelo {

class StoryLibraryState : public StoryScreenState {
    Q_OBJECT
    QML_ELEMENT
    // StoryMark values, newest first.
    Q_PROPERTY(QVariantList history READ history NOTIFY changed)
    Q_PROPERTY(QVariantList favorites READ favorites NOTIFY changed)
    // Both lists have arrived at least once.
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)

public:
    using StoryScreenState::StoryScreenState;

    QVariantList history() const { return toVariantList(history_); }
    QVariantList favorites() const { return toVariantList(favorites_); }
    bool loaded() const { return historyLoaded_ && favoritesLoaded_; }

    Q_INVOKABLE void removeHistory(const QString& slug);
    Q_INVOKABLE void removeFavorite(const QString& slug);
    // The favourites stay.
    Q_INVOKABLE void clearHistory();

signals:
    void changed();

protected:
    void start() override;

private:
    QCoro::Task<> change(std::function<QCoro::Task<>(StoryLibraryX)> write, bool history);

    QList<StoryMark> history_;
    QList<StoryMark> favorites_;
    bool historyLoaded_ = false;
    bool favoritesLoaded_ = false;
    ProviderSubscription historyListener_;
    ProviderSubscription favoritesListener_;
    LifeGuard life_;
};

}  // namespace tavirelo

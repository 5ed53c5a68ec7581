#pragma once

// The player screen's keys. handle() answers whether a key was taken (it then goes no further); the screen
// feeds it every key of the application through PlayerKeyFilter, so it checks itself that the screen is
// mounted and on top. Subtitle keys change the stored style one after another, each on the style the
// previous one stored, flash the new value and re-apply it to the stream once 800 ms after the last key.
//
//     PlayerKeyboard keyboard(model, timers, previousEpisodeIdOf, &model);
//     PlayerKeyFilter filter(keyboard);          // while the screen lives
//     keyboard.flushOnDispose();                 // when the screen ends

#include "features/player/windows/player_key_target.h"
#include "toolkit/async/async_lock.h"
#include "toolkit/async/life_guard.h"
#include "toolkit/async/timer_factory.h"

#include <chrono>
#include <functional>

namespace tavirelo::player {

struct PlayerKeyEvent {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    bool isRepeat = false;
    bool isRelease = false;
};

// The id of the episode before the current one in the list; none on the first or when the current is not
// in the list.
using PreviousEpisodeLookup =
    std::function<std::optional<QString>(const QList<PlayerEpisodeItem>&, const std::optional<QString>&)>;

class PlayerKeyboard : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kFlashFor{1500};
    static constexpr std::chrono::milliseconds kReapplyAfter{800};

    PlayerKeyboard(PlayerKeyTarget& target, TimerFactory& timers, PreviousEpisodeLookup previousEpisodeOf,
                   QObject* parent = nullptr);

    bool handle(const PlayerKeyEvent& event);

    // The screen ends: the flash goes, a pending re-application runs at once, and nothing that is still
    // queued touches the screen any more.
    void flushOnDispose();

private:
    // The table of keys after the up-next card: whether the key is taken. `act` is false for the repeats of
    // a key that acts once: they are still taken, so no focused control acts on them either.
    bool dispatch(int key, Qt::KeyboardModifiers modifiers, bool isRepeat);
    bool escape(bool act);
    bool subtitleShortcut(int key, Qt::KeyboardModifiers modifiers);
    QCoro::Task<> applySubtitleShortcut(int key, Qt::KeyboardModifiers modifiers);
    void showSubtitleFlash(const QString& text);

    PlayerKeyTarget& target_;
    PreviousEpisodeLookup previousEpisodeOf_;
    Timer* flashTimer_;
    Timer* reapplyTimer_;
    AsyncLock subtitleChain_;
    LifeGuard life_;
};

}  // namespace tavirelo::player

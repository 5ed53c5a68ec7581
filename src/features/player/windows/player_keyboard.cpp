/*
 * Decides for a key event whether the player takes it, and carries out its action on the target or
 * the engine. An event passes the guards, then an open list, then the up-next countdown, then the
 * key table, where Esc and the subtitle keys have their own steps. Engine calls run detached, so
 * the answer does not wait for them. Subtitle changes run as coroutines in a queue behind a lock
 * and share two timers, one ending the flash and one re-applying the style. flushOnDispose must
 * run while the target can still be called.
 */
#include "features/player/windows/player_keyboard.h"

#include "core/player/audio_tracks.h"
#include "core/player/subtitle_style_store.h"
#include "features/player/windows/player_shortcuts.h"
#include "toolkit/async/detached.h"

#include <QtCore/QPointer>

namespace tavirelo::player {

PlayerKeyboard::PlayerKeyboard(PlayerKeyTarget& target, TimerFactory& timers, PreviousEpisodeLookup previousEpisodeOf,
                               QObject* parent)
    : QObject(parent),
      target_(target),
      previousEpisodeOf_(std::move(previousEpisodeOf)),
      flashTimer_(timers.createSingleShot(this, [this] {
          if (target_.isMounted()) target_.setSubtitleFlash(std::nullopt);
      })),
      reapplyTimer_(timers.createSingleShot(this, [this] {
          if (target_.isMounted()) target_.runSubtitlePanelClosed();
      })) {}

bool PlayerKeyboard::handle(const PlayerKeyEvent& event) {
    if (life_.isDisposed() || event.isRelease || !target_.isMounted() || !target_.isRouteCurrent()) return false;
    // Comes before the countdown, so with both showing the first Esc closes the list and leaves
    // the countdown running. A repeat is taken without effect.
    if (event.key == Qt::Key_Escape && target_.isListOpen()) {
        if (!event.isRepeat) target_.closeList();
        return true;
    }
    // Repeats skip this block, so an Enter held down since before the countdown appeared does not
    // start the next episode.
    if (!event.isRepeat && target_.isUpNextPending()) {
        if (event.key == Qt::Key_Return || event.key == Qt::Key_Enter) {
            target_.upNextPlayNow();
            return true;
        }
        if (event.key == Qt::Key_Escape) {
            target_.upNextCancel();
            target_.poke();
            return true;
        }
    }
    // A key that is not taken must not bring up the controls, so poke comes after this check.
    if (!dispatch(event.key, event.modifiers, event.isRepeat)) return false;
    target_.poke();
    return true;
}

bool PlayerKeyboard::dispatch(int key, Qt::KeyboardModifiers modifiers, bool isRepeat) {
    DesktopPlayerEngine& engine = target_.engine();
    const DesktopPlayerStatus& status = engine.status();
    const bool act = !isRepeat;
    if (key == Qt::Key_Space) {
        if (act) runDetached(engine.playOrPause());
        return true;
    }
    if (const std::optional<double> delta = seekDeltaForKey(key, target_.gestureSeekStepSec())) {
        // Seeking ignores the repeat flag, unlike play or pause: holding the key keeps seeking.
        // The same goes for volume steps.
        runDetached(engine.seekBy(*delta));
        return true;
    }
    if (const std::optional<double> position = seekTargetForKey(key, status.durationSec)) {
        runDetached(engine.seekTo(*position));
        return true;
    }
    if (const std::optional<int> steps = volumeStepsForKey(key)) {
        target_.stepVolume(*steps);
        return true;
    }
    switch (key) {
    case Qt::Key_N:
        // With nothing to play the key is left to the focused item, whereas S below is taken even
        // when the stream has no subtitles.
        if (!target_.hasNextEpisode()) return false;
        if (act) target_.playNextEpisode();
        return true;
    case Qt::Key_P: {
        if (!target_.canSelectEpisode()) return false;
        const std::optional<QString> previous = previousEpisodeOf_(target_.episodes(), target_.currentEpisodeId());
        if (!previous) return false;
        if (act) target_.selectEpisode(*previous);
        return true;
    }
    case Qt::Key_F:
        if (act) target_.toggleFullscreen();
        return true;
    case Qt::Key_Escape:
        return escape(act);
    case Qt::Key_M:
        if (act) runDetached(engine.setMuted(!status.muted));
        return true;
    case Qt::Key_A:
        if (act) {
            if (const std::optional<AudioTrackInfo> next =
                    nextAudioTrack(status.audioTracks, status.audioTrackId.value_or(QString()))) {
                runDetached(engine.selectAudioTrack(next->id));
            }
        }
        return true;
    case Qt::Key_S:
        if (act && status.hasSubtitles) runDetached(engine.setSubtitlesEnabled(!status.subtitlesEnabled));
        return true;
    default:
        return subtitleShortcut(key, modifiers);
    }
}

bool PlayerKeyboard::escape(bool act) {
    // The first that applies, from the innermost layer out.
    const std::pair<bool, void (PlayerKeyTarget::*)()> steps[] = {
        {target_.isEpisodePanelOpen(), &PlayerKeyTarget::closeEpisodePanel},
        {target_.isSubtitlePanelOpen(), &PlayerKeyTarget::closeSubtitlePanel},
        {target_.canMinimize(), &PlayerKeyTarget::minimize},
        {target_.isFullscreen(), &PlayerKeyTarget::exitFullscreen},
        {target_.isNetworkPanelOpen(), &PlayerKeyTarget::closeNetworkPanel},
    };
    // The conditions were all read when the table was built, and the loop returns at the first
    // that holds, so one press closes one layer. With the episode panel open in fullscreen, the
    // first Esc closes the panel and the next can leave fullscreen.
    for (const auto& [applies, action] : steps) {
        if (!applies) continue;
        if (act) (target_.*action)();
        return true;
    }
    return false;
}

bool PlayerKeyboard::subtitleShortcut(int key, Qt::KeyboardModifiers modifiers) {
    // The default style serves just to test whether the key is a subtitle shortcut, since the
    // answer is due now and the stored style has to be awaited. The actual change is computed
    // later from the stored one.
    if (!target_.canStyleSubtitles() || !subtitleStyleForShortcut(SubtitleStyle(), key, modifiers) ||
        target_.providerScope() == nullptr) {
        return false;
    }
    // A failed change is logged and skipped; the ones queued behind it still run.
    runDetached(applySubtitleShortcut(key, modifiers));
    return true;
}

QCoro::Task<> PlayerKeyboard::applySubtitleShortcut(int key, Qt::KeyboardModifiers modifiers) {
    // Taken before the first suspension: after each co_await it tells whether members and target
    // may still be touched. The scope is held in a QPointer for the same reason, as it can be
    // destroyed during a wait.
    const AliveToken alive = life_.alive();
    // Each key waits for the one before it, so a burst applies in order, each on the style stored last.
    const AsyncLock::Guard turn = co_await subtitleChain_.lock();
    if (!alive) co_return;
    const QPointer<ProviderScope> scope = target_.providerScope();
    if (!scope) co_return;
    const SubtitleStyle current = co_await scope->future(subtitleStyleProvider);
    if (!alive || !scope) co_return;
    const SubtitleStyle next = subtitleStyleForShortcut(current, key, modifiers).value_or(current);
    co_await scope->notifier(subtitleStyleProvider)->set(next);
    // The new style is already stored at this point; if the screen ended meanwhile, just the flash
    // and the re-application are dropped.
    if (!alive || !target_.isMounted()) co_return;
    showSubtitleFlash(subtitleShortcutLabel(key, next));
}

void PlayerKeyboard::showSubtitleFlash(const QString& text) {
    target_.setSubtitleFlash(text);
    // Each key starts the time afresh: flashes at 0, 300 and 600 ms leave the last text up until
    // 2100 ms and re-apply the style at 1400 ms.
    flashTimer_->start(kFlashFor);
    // An open panel re-applies the style when it closes; otherwise once after the last of a burst of keys.
    if (!target_.isSubtitlePanelOpen()) reapplyTimer_->start(kReapplyAfter);
}

void PlayerKeyboard::flushOnDispose() {
    flashTimer_->stop();
    // Must be read before the stop, which would make the timer inactive and lose the pending
    // re-application.
    const bool reapplyPending = reapplyTimer_->isActive();
    reapplyTimer_->stop();
    // Disposed before the host is called, so from then on handle() refuses keys and queued changes
    // end at their next alive check. The call below has no mounted check, unlike the timer's.
    life_.dispose();
    if (reapplyPending) target_.runSubtitlePanelClosed();
}

}  // namespace tavirelo::player

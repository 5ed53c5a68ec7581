/*
 * Keeps the reading screen in step with its chapter number. start() builds the narration
 * controller, listens to the story and calls follow(), whose listener feeds show(), then handle(),
 * then loadNarration(). goTo() changes the number, clears what is shown and sends the new chapter
 * down the same path. handled_ marks the content already recorded and handed on; the tasks check
 * it after their waits to notice that the reader has moved on. The setters change the screen at
 * once and write to the store in detached tasks.
 */
#include "features/stories/story_reader_state.h"

#include "data/story/story_library.h"
#include "data/story/story_providers.h"
#include "features/stories/audio/story_audio_providers.h"
#include "features/stories/story_logic.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/async/detached.h"

#include <QtCore/QDateTime>

namespace tavirelo {

using namespace Qt::StringLiterals;

StoryReaderState::StoryReaderState(QObject* parent) : StoryScreenState(parent) {}

StoryReaderState::~StoryReaderState() {
    // Narration never outlives the screen.
    prefetchListener_.close();
    chapterListener_.close();
    storyListener_.close();
    // audio_ is still null when the screen goes away without start() having run.
    if (audio_) audio_->dispose();
}

StoryPrefs& StoryReaderState::prefs() const { return *scope()->read(storyPrefsProvider); }

void StoryReaderState::setChapter(qint64 n) {
    // Without a scope there is nothing to listen through, so the number is only kept and start()
    // opens it later.
    if (!scope()) {
        n_ = n;
        emit chapterChanged();
        return;
    }
    goTo(n);
}

void StoryReaderState::start() {
    player::SessionClock clock(*scope()->read(clockProvider), *scope()->read(timerFactoryProvider));
    // The controller has to exist before follow() runs, because the content it delivers ends in
    // loadNarration(), which uses audio_.
    audio_ = new StoryAudioController(scope()->read(storyAudioEngineFactoryProvider),
                                      *scope()->read(storyAudioKeepAliveProvider), clock, this);
    audio_->onChapterEnd = [this] { onChapterEnd(); };
    connect(audio_, &StoryAudioController::changed, this, &StoryReaderState::prefetchNext);
    // The audio property notifies through configured, so bindings that read null before now pick
    // up the controller.
    emit configured();
    storyListener_ = scope()->listen(
        storyDetailProvider(slug_),
        [this](const AsyncValue<Story>& story) {
            story_ = story.hasValue() ? std::optional(story.value()) : std::nullopt;
            emit storyChanged();
        },
        true);
    // Runs beside the chapter's loading, so the text does not wait for the settings; until they
    // arrive, size 18 and auto-next on apply.
    runDetached(loadSettings());
    follow(n_);
}

QCoro::Task<> StoryReaderState::loadSettings() {
    const AliveToken alive = life_.alive();
    StoryPrefs& store = prefs();
    StoryPrefsX typed(store);
    // The store goes with the screen's scope: every read checks that the screen still lives.
    const double size = co_await typed.fontSize();
    if (!alive) co_return;
    const StoryReaderStyle style = co_await StoryReaderStyleX(store).readerStyle();
    if (!alive) co_return;
    const bool autoNext = co_await typed.autoNext();
    if (!alive) co_return;
    const double rate = co_await typed.rate();
    if (!alive) co_return;
    // A value the viewer changed while these were read stays as chosen.
    if (!chosen_.fontSize) fontSize_ = size;
    if (!chosen_.style) style_ = style;
    if (!chosen_.autoNext) autoNext_ = autoNext;
    emit settingsChanged();
    // The rate belongs to the controller and not to a field here, so it is applied apart from
    // settingsChanged.
    if (!chosen_.rate) co_await audio_->setRate(rate);
}

void StoryReaderState::follow(qint64 n) {
    // n is captured with the listener so that show() can tell which chapter a state belongs to.
    chapterListener_ = scope()->listen(
        storyChapterProvider({n, slug_}), [this, n](const AsyncValue<ChapterContent>& state) { show(n, state); }, true);
}

void StoryReaderState::show(qint64 n, const AsyncValue<ChapterContent>& state) {
    // A late state of a chapter already left is dropped: after going from 4 to 5, one for 4 no
    // longer matches n_.
    if (n != n_) return;
    if (state.hasValue()) {
        // Equal content keeps the paragraph list, so the text is split again only when it has
        // changed.
        if (!shown_ || *shown_ != state.value()) {
            shown_ = state.value();
            paragraphs_ = shown_->paragraphs();
        }
        error_ = nullptr;
    } else {
        shown_.reset();
        paragraphs_.clear();
        // An error is held back while a new attempt is loading, so after a retry the page shows
        // loading and not the old failure.
        error_ = state.hasError() && !state.isLoading() ? state.error() : nullptr;
    }
    emit contentChanged();
    if (shown_) handle(*shown_);
}

void StoryReaderState::handle(const ChapterContent& content) {
    // Compares the whole content, not the number: an unchanged refresh is ignored, while changed
    // text or audio of the same chapter is loaded again.
    if (handled_ && *handled_ == content) return;
    handled_ = content;
    // goTo() leaves the prefetch listener open; it is closed only here, once the content shown has
    // arrived through its own listener.
    prefetchListener_.close();
    prefetched_.reset();
    // The wish to play is used up by one content, so a later refresh of the chapter does not start
    // narration by itself.
    const bool autoplay = autoplayNext_;
    autoplayNext_ = false;
    runDetached(StoryPrefsX(prefs()).setLastChapter(slug_, content.n));
    runDetached(loadNarration(content, autoplay));
}

// Takes the content by value because the coroutine keeps its own copy across the waits, while
// shown_ and handled_ may be cleared meanwhile.
QCoro::Task<> StoryReaderState::loadNarration(ChapterContent content, bool autoplay) {
    const AliveToken alive = life_.alive();
    StoryPrefs& store = prefs();
    const QString slug = slug_;
    std::optional<Story> story;
    const auto detail = storyDetailProvider(slug);  // named: a temporary in a co_await may be destroyed twice
    // A story that fails to load does not stop the narration: the history entry is left out, and
    // the title and the voice fall back below.
    try {
        story = co_await scope()->future(detail);
    } catch (...) {
    }
    if (!alive) co_return;
    if (story) {
        runDetached(StoryLibraryX(store).recordHistory(StoryMark{.slug = slug,
                                                                 .title = story->title,
                                                                 .author = story->author,
                                                                 .chapterCount = story->chapterCount,
                                                                 .hasAudio = story->audioChapterCount > 0,
                                                                 .n = content.n,
                                                                 .chapterTitle = content.title,
                                                                 .at = QDateTime::currentDateTime()}));
    }
    // The voice the story page shows as chosen, unless one was picked in this screen.
    std::optional<QString> voice = chosenVoice_;
    if (!voice) {
        const std::optional<QString> stored = co_await StoryPrefsX(store).voice(slug);
        if (!alive) co_return;
        const std::optional<QString> preferred = co_await StoryPrefsX(store).preferredVoice();
        if (!alive) co_return;
        // Without the story there is no list of voices to check against, so the stored key is
        // passed on unchecked, else the preferred one.
        voice = story ? resolveStoryVoice(*story, stored, preferred) : (stored ? stored : preferred);
    }
    // During the waits goTo() may have cleared handled_ or newer content may have been handled;
    // going on would load the old chapter's audio over the new one.
    if (!handled_ || *handled_ != content) co_return;
    const QString title = story && !story->title.isEmpty() ? story->title : kListeningTitle;
    audio_->setNowPlaying(title, content.title);
    const std::optional<QString> defaultVoice = story ? story->defaultVoice : std::nullopt;
    co_await audio_->loadChapter(content.audio, autoplay, defaultVoice, voice);
}

void StoryReaderState::goTo(qint64 n, std::optional<bool> autoplay) {
    if (n == n_ || !audio_) return;
    // Unless told otherwise, narration carries on as it is now: pressing next while playing goes
    // on playing, while paused it stays silent.
    autoplayNext_ = autoplay.value_or(audio_->playing());
    n_ = n;
    // Clearing this stops a loadNarration() still waiting for the old chapter, and lets a return
    // from 4 to 3 handle chapter 3 again although its content is the same.
    handled_.reset();
    shown_.reset();
    paragraphs_.clear();
    error_ = nullptr;
    emit chapterChanged();
    emit contentChanged();
    follow(n);
}

void StoryReaderState::goPrev() {
    if (shown_ && shown_->prev) goTo(*shown_->prev);
}

void StoryReaderState::goNext() {
    if (shown_ && shown_->next) goTo(*shown_->next);
}

// The listener set by follow() stays in place, so the reloaded chapter comes back through show().
void StoryReaderState::retry() { scope()->invalidate(storyChapterProvider({n_, slug_})); }

void StoryReaderState::onChapterEnd() {
    // Uses handled_ rather than shown_, since a pending or failed reload empties shown_ while the
    // narration of the handled content may still run.
    if (!handled_ || !autoNext_ || !handled_->next) return;
    goTo(*handled_->next, true);
}

// While the last part plays, the next chapter's request runs and its answer stays cached, so the chapter
// change at the end finds it at once.
void StoryReaderState::prefetchNext() {
    if (!handled_ || !audio_->playing() || !audio_->onLastPart() || !autoNext_ || !handled_->next) return;
    // This runs on every change of the controller, so the guard keeps it from subscribing to the
    // same chapter again.
    if (prefetched_ == handled_->next) return;
    prefetched_ = handled_->next;
    prefetchListener_ = scope()->listen(storyChapterProvider({*handled_->next, slug_}), [](const auto&) {});
}

QVariant StoryReaderState::content() const { return shown_ ? QVariant::fromValue(*shown_) : QVariant::fromValue(nullptr); }

QString StoryReaderState::heading() const { return shown_ ? chapterLabel(shown_->n, shown_->title) : QString::number(n_); }

QVariant StoryReaderState::error() const { return storyErrorValue(error_); }

QVariant StoryReaderState::chapterCount() const {
    return story_ && story_->chapterCount >= 1 ? QVariant(story_->chapterCount) : QVariant::fromValue(nullptr);
}

void StoryReaderState::pickVoice(const QString& voice) {
    // From here on loadNarration() takes this voice for every chapter of this screen and skips the
    // stored and preferred ones.
    chosenVoice_ = voice;
    runDetached(StoryPrefsX(prefs()).setVoice(slug_, voice));
    runDetached(audio_->selectVoice(voice));
    scope()->invalidate(storyVoicePrefProvider(slug_));
}

void StoryReaderState::setRate(double rate) {
    // Raised first, so a loadSettings() still waiting on the store does not put the stored rate
    // over this one.
    chosen_.rate = true;
    runDetached(audio_->setRate(rate));
    runDetached(StoryPrefsX(prefs()).setRate(rate));
}

void StoryReaderState::setAutoNext(bool on) {
    chosen_.autoNext = true;
    autoNext_ = on;
    emit settingsChanged();
    runDetached(StoryPrefsX(prefs()).setAutoNext(on));
}

void StoryReaderState::setFontSize(double size) {
    chosen_.fontSize = true;
    // The clamped size, not the requested one, is both shown and stored.
    fontSize_ = clampStoryFontSize(size);
    emit settingsChanged();
    runDetached(StoryPrefsX(prefs()).setFontSize(fontSize_));
}

void StoryReaderState::setReaderStyle(const QVariantMap& style) {
    chosen_.style = true;
    // The map should carry all four names: a missing or unknown one becomes its enum's default,
    // not the current choice.
    style_ = readerStyleFromVariant(style);
    emit settingsChanged();
    // The four names are written one after another: the writer lives in the task.
    runDetached([](StoryPrefs* store, StoryReaderStyle style) -> QCoro::Task<> {
        // The store and the style come in as parameters, which the coroutine's frame copies;
        // captures would go with the lambda object when the statement ends.
        co_await StoryReaderStyleX(*store).setReaderStyle(style);
    }(&prefs(), style_));
}

}  // namespace tavirelo

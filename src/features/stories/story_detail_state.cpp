/*
 * Gathers a story, the last chapter read, a chapter page, the voices and the favourites from
 * providers into fields, and computes what the page shows from those fields on each read.
 * Listeners registered in start write the fields and signal a change. The story and last-chapter
 * listeners also run followChapterPage, which picks the chapter page to listen to. Voice and
 * favourite changes are written to storage first, then their provider is invalidated so the new
 * value comes back through its listener.
 */
#include "features/stories/story_detail_state.h"

#include "features/stories/story_logic.h"
#include "toolkit/async/detached.h"

#include <QtCore/QDateTime>

#include <algorithm>

namespace tavirelo {

using namespace Qt::StringLiterals;

namespace {

// Listens to a provider for the life of the page: each state goes to `field`, then the page redraws.
template <typename P, typename V>
ProviderSubscription follow(ProviderScope& scope, const P& provider, V& field, StoryDetailState* page,
                            std::function<void()> then) {
    // The field is captured by reference, so it has to outlive the subscription. The class
    // declares its subscriptions after the fields they write, and members are destroyed in reverse
    // order, so the subscriptions go first.
    return scope.listen(
        provider,
        [&field, page, then = std::move(then)](const V& state) {
            field = state;
            // Runs after the field is stored, because followChapterPage reads story_ and last_,
            // and before the signal, so the page redraws with both changes in place.
            if (then) then();
            emit page->changed();
        },
        true);
}

std::optional<QString> valueOrNone(const AsyncValue<std::optional<QString>>& state) {
    return state.hasValue() ? state.value() : std::nullopt;
}

}  // namespace

void StoryDetailState::start() {
    // Given to both listeners since either the story or L may arrive last.
    auto chapters = [this] { followChapterPage(); };
    storyListener_ = follow(*scope(), storyDetailProvider(slug_), story_, this, chapters);
    lastListener_ = follow(*scope(), storyLastChapterProvider(slug_), last_, this, chapters);
    voiceListener_ = scope()->listen(
        storyVoicePrefProvider(slug_),
        [this](const AsyncValue<std::optional<QString>>& state) {
            storyVoice_ = valueOrNone(state);
            emit changed();
        },
        true);
    preferredListener_ = scope()->listen(
        storyPreferredVoiceProvider,
        [this](const AsyncValue<std::optional<QString>>& state) {
            preferredVoice_ = valueOrNone(state);
            emit changed();
        },
        true);
    favoritesListener_ = scope()->listen(
        storyFavoritesProvider,
        [this](const AsyncValue<QList<StoryMark>>& state) {
            favorites_ = state.hasValue() ? state.value() : QList<StoryMark>();
            emit changed();
        },
        true);
}

// The chapter page is asked for once the story is there and either L is known or a page was chosen, so the
// first request is the page that holds L.
void StoryDetailState::followChapterPage() {
    // A failed read of L counts as known: lastChapter() is then empty and the page from chapter 1
    // is asked for, so the list does not wait forever.
    const bool lastKnown = last_.hasValue() || last_.hasError();
    if (!story_.hasValue() || (!lastKnown && !chosenFrom_)) return;
    const StoryChapterPageKey key{.from = from(), .slug = slug_};
    // Story and L updates can repeat without moving the page. Returning here keeps the loaded
    // chapters and their subscription instead of falling back to loading.
    if (followed_ == key) return;
    followed_ = key;
    // Drops the former page's chapters, so they are not shown under the new page's number.
    chapterPage_ = AsyncValue<StoryChaptersPage>::loading();
    chapterListener_ = follow(*scope(), storyChapterPageProvider(key), chapterPage_, this, {});
}

// Holds L within the story's count: a stored 120 in a story of 100 chapters gives 100. A stored
// number below 1 counts as none, and while the count is unknown or 0 the stored number is used as
// it is.
std::optional<qint64> StoryDetailState::lastChapter() const {
    if (!last_.hasValue() || !last_.value() || *last_.value() < 1) return std::nullopt;
    const qint64 stored = *last_.value();
    const qint64 count = story_.hasValue() ? story_.value().chapterCount : 0;
    return count > 0 && count < stored ? count : stored;
}

QVariant StoryDetailState::story() const {
    return story_.hasValue() ? QVariant(storyToVariant(story_.value())) : QVariant::fromValue(nullptr);
}

QVariant StoryDetailState::error() const { return storyErrorValue(story_.isLoading() ? nullptr : story_.error()); }

QVariant StoryDetailState::last() const {
    const std::optional<qint64> n = lastChapter();
    return n ? QVariant(*n) : QVariant::fromValue(nullptr);
}

QString StoryDetailState::resumeLabel() const {
    const std::optional<qint64> n = lastChapter();
    return n ? u"Đọc tiếp · Chương "_s + QString::number(*n) : u"Đọc từ chương 1"_s;
}

bool StoryDetailState::resumeEnabled() const {
    return lastChapter() || (story_.hasValue() && story_.value().chapterCount >= 1);
}

// A chosen page wins over L, so a later change of L does not move it. Otherwise the start of the
// page of 50 that holds L: for 120, 119 / 50 * 50 + 1 = 101, and for 50 it is 1. Without L it is
// 1.
qint64 StoryDetailState::from() const {
    if (chosenFrom_) return *chosenFrom_;
    return ((std::max<qint64>(lastChapter().value_or(1), 1) - 1) / kPageSize) * kPageSize + 1;
}

// Rounds up, so 101 chapters give (101 + 49) / 50 = 3 pages. An unknown or empty count still gives
// one page.
qint64 StoryDetailState::pages() const {
    const qint64 count = story_.hasValue() ? story_.value().chapterCount : 0;
    return count > 0 ? (count + kPageSize - 1) / kPageSize : 1;
}

QVariantList StoryDetailState::rows() const {
    // The story is needed as well as the page, since its parts supply the headers.
    if (!chapterPage_.hasValue() || !story_.hasValue()) return {};
    // An empty optional equals no number, so without L no row is marked as current.
    const std::optional<qint64> current = lastChapter();
    QVariantList rows;
    for (const ChapterListEntry& entry : groupChapters(chapterPage_.value().items, story_.value().parts)) {
        if (const auto* header = std::get_if<ChapterPartHeader>(&entry)) {
            rows.append(QVariantMap{{u"header"_s, true}, {u"label"_s, header->label}});
            continue;
        }
        const StoryChapter& chapter = std::get<ChapterRow>(entry).chapter;
        rows.append(QVariantMap{{u"header"_s, false},
                                {u"n"_s, chapter.n},
                                {u"label"_s, chapterLabel(chapter.n, chapter.title)},
                                {u"hasAudio"_s, chapter.hasAudio()},
                                {u"current"_s, current == chapter.n}});
    }
    return rows;
}

QVariant StoryDetailState::chaptersError() const {
    return storyErrorValue(chapterPage_.isLoading() ? nullptr : chapterPage_.error());
}

// The part of the page's first chapter (the page start while the page is empty).
std::optional<StoryPart> StoryDetailState::currentPart() const {
    if (!story_.hasValue()) return std::nullopt;
    const bool loaded = chapterPage_.hasValue() && !chapterPage_.value().items.isEmpty();
    return partOfChapter(story_.value().parts, loaded ? chapterPage_.value().items.first().n : from());
}

QVariant StoryDetailState::partStart() const {
    const std::optional<StoryPart> part = currentPart();
    return part ? QVariant(part->fromN) : QVariant::fromValue(nullptr);
}

// A part without a title gets the same text as no part at all.
QString StoryDetailState::partLabel() const {
    const std::optional<StoryPart> part = currentPart();
    return (part && !part->title.isEmpty() ? part->title : u"Chọn phần"_s) + u" ▾"_s;
}

QString StoryDetailState::chosenVoice() const {
    if (!story_.hasValue()) return {};
    return resolveStoryVoice(story_.value(), storyVoice_, preferredVoice_).value_or(QString());
}

bool StoryDetailState::favorite() const {
    return std::any_of(favorites_.cbegin(), favorites_.cend(), [&](const StoryMark& mark) { return mark.slug == slug_; });
}

// Once set, chosenFrom_ stays for the life of the page. A choice made before the story arrives is
// kept: followChapterPage returns early and the story listener calls it again.
void StoryDetailState::goFrom(qint64 from) {
    chosenFrom_ = std::max<qint64>(from, 1);
    emit changed();
    followChapterPage();
}

// Parts need not begin on a page boundary, so the number is rounded down: a part from chapter 120
// opens the page from 101.
void StoryDetailState::goPart(qint64 fromN) {
    goFrom(((std::max<qint64>(fromN, 1) - 1) / kPageSize) * kPageSize + 1);
}

// Only checks and returns the number; going to the chapter is left to the caller. Each call
// rewrites jumpError_, so a valid entry clears the earlier message.
QVariant StoryDetailState::submitJump(const QString& text) {
    const qint64 count = story_.hasValue() ? story_.value().chapterCount : 0;
    const std::optional<qint64> n = parseChapterNumber(text, count);
    // With 230 chapters the message names the range 1 to 230; with no count there is no range to
    // name, so it just asks for a chapter number.
    jumpError_ = n ? QString() : count >= 1 ? u"Nhập số từ 1 đến "_s + QString::number(count) : u"Nhập số chương"_s;
    emit changed();
    return n ? QVariant(*n) : QVariant::fromValue(nullptr);
}

void StoryDetailState::pickVoice(const QString& key) { runDetached(writeVoice(key)); }

// The key is taken by value because the caller's reference may end while the write is suspended.
// The scope and slug are copied to locals, so nothing after the await reads a member.
QCoro::Task<> StoryDetailState::writeVoice(QString key) {
    const AliveToken alive = life_.alive();
    ProviderScope* scope = this->scope();
    const QString slug = slug_;
    co_await StoryPrefsX(*scope->read(storyPrefsProvider)).setVoice(slug, key);
    // storyVoice_ is not set here; the invalidated provider brings the stored value back through
    // voiceListener_.
    if (alive) scope->invalidate(storyVoicePrefProvider(slug));
}

void StoryDetailState::toggleFavorite() {
    // QCoro tasks start running at once, so toggling_ is already set when the first call returns,
    // and a second tap during the write does nothing.
    if (toggling_ || !story_.hasValue()) return;
    const Story& story = story_.value();
    // A favourite marks the story and not a place in it, hence chapter 0 and no chapter title. One
    // narrated chapter is enough for hasAudio.
    runDetached(toggle(StoryMark{.slug = story.slug,
                                 .title = story.title,
                                 .author = story.author,
                                 .chapterCount = story.chapterCount,
                                 .hasAudio = story.audioChapterCount > 0,
                                 .n = 0,
                                 .chapterTitle = {},
                                 .at = QDateTime::currentDateTime()}));
}

QCoro::Task<> StoryDetailState::toggle(StoryMark mark) {
    const AliveToken alive = life_.alive();
    ProviderScope* scope = this->scope();
    toggling_ = true;
    co_await StoryLibraryX(*scope->read(storyPrefsProvider)).toggleFavorite(std::move(mark));
    // The page may be gone after the await, so this test stands before toggling_ is touched.
    if (!alive) co_return;
    toggling_ = false;
    scope->invalidate(storyFavoritesProvider);
}

// The new L reaches lastListener_, which runs followChapterPage: going from 50 to 51 moves the
// list from page 1 to page 2, unless a page was chosen.
void StoryDetailState::refreshLast() { scope()->invalidate(storyLastChapterProvider(slug_)); }

void StoryDetailState::retry() { scope()->invalidate(storyDetailProvider(slug_)); }

void StoryDetailState::retryChapters() {
    // followed_ is empty until the first page request, and then there is nothing to repeat. The
    // key stays the same, so the present subscription receives the new answer.
    if (followed_) scope()->invalidate(storyChapterPageProvider(*followed_));
}

}  // namespace tavirelo

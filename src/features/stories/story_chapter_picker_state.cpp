/*
 * Shows chapters in groups of 100 and turns a loaded group into list rows. Control runs through
 * goGroup: start and the header controls call it, it clears what was shown and signals, then load
 * asks the repository, builds the rows and signals a second time. The title and the next button
 * are worked out on each read from from_, the loaded group and the total.
 */
#include "features/stories/story_chapter_picker_state.h"

#include "data/story/story_providers.h"
#include "features/stories/story_logic.h"
#include "toolkit/async/detached.h"

#include <algorithm>

namespace tavirelo {

using namespace Qt::StringLiterals;

// Clamping to 1 comes before the division, so 0 and negative numbers land in the first group: 100
// gives 99 / 100 * 100 + 1 = 1, and 101 gives 101.
qint64 StoryChapterPickerState::groupStart(qint64 n) { return ((std::max<qint64>(n, 1) - 1) / kGroupSize) * kGroupSize + 1; }

QVariant StoryChapterPickerState::total() const { return total_ ? QVariant(*total_) : QVariant::fromValue(nullptr); }

void StoryChapterPickerState::setTotal(const QVariant& total) {
    total_ = total.isValid() && !total.isNull() ? std::optional(total.toLongLong()) : std::nullopt;
    emit changed();
}

// Taken from the chapters received, so a short group that starts at 201 and ends at 230 gives 230.
qint64 StoryChapterPickerState::last() const {
    return group_ && !group_->items.isEmpty() ? group_->items.last().n : from_;
}

QString StoryChapterPickerState::title() const {
    QString text = u"Chương "_s + QString::number(from_) + u"–"_s + QString::number(last());
    if (total_) text += u" / "_s + QString::number(*total_);
    return text;
}

// A known total decides over the group's own hasNext: with a total of 230, last 200 allows a next
// group and last 230 does not.
bool StoryChapterPickerState::nextEnabled() const {
    if (total_) return last() < *total_;
    return group_ && group_->hasNext;
}

QVariantList StoryChapterPickerState::parts() const { return toVariantList(parts_); }

void StoryChapterPickerState::start() {
    // The story as cached now, not watched: a picker opened before the story loaded shows no parts.
    if (scope()->exists(storyDetailProvider(slug_))) {
        const AsyncValue<Story> story = scope()->read(storyDetailProvider(slug_));
        if (story.hasValue()) parts_ = story.value().parts;
    }
    goGroup(groupStart(n_));
}

void StoryChapterPickerState::goGroup(qint64 from) {
    from_ = std::max<qint64>(from, 1);
    group_.reset();
    rows_.clear();
    currentRow_ = -1;
    loading_ = true;
    emit changed();
    if (scope()) runDetached(load());
}

QCoro::Task<> StoryChapterPickerState::load() {
    // Taken before the request and tested after it, so a lapsed answer touches no member.
    const AliveToken ticket = life_.next();
    StoryRepository* repository = scope()->read(storyRepositoryProvider);
    std::optional<StoryChaptersPage> group;
    try {
        group = co_await repository->chapters(slug_, from_, kGroupSize);
    } catch (...) {
    }
    if (!ticket) co_return;
    loading_ = false;
    // Empty after an exception; with loading_ already false, that is the state failed() reports.
    group_ = std::move(group);
    if (group_) {
        for (const ChapterListEntry& entry : groupChapters(group_->items, parts_)) {
            if (const auto* header = std::get_if<ChapterPartHeader>(&entry)) {
                rows_.append(QVariantMap{{u"header"_s, true}, {u"label"_s, header->label}});
                continue;
            }
            const StoryChapter& chapter = std::get<ChapterRow>(entry).chapter;
            // Counts header rows too and must come before the append: a chapter right after one
            // leading header gets row 1.
            if (chapter.n == n_) currentRow_ = int(rows_.size());
            rows_.append(QVariantMap{{u"header"_s, false},
                                     {u"n"_s, chapter.n},
                                     {u"label"_s, chapterLabel(chapter.n, chapter.title)},
                                     {u"hasAudio"_s, chapter.hasAudio()}});
        }
    }
    emit changed();
}

}  // namespace tavirelo

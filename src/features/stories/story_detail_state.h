#pragma once

// A story page's state: the story, the last chapter read on this device (L, held within the story's count),
// the chapter page of 50 shown (the one that holds L until the viewer picks another), the voice shown as
// chosen, the favourite mark and the jump field's error. The first chapter request waits for the story and
// L, so it asks for the page that holds L.
//
//     StoryDetailState { id: state; slug: root.slug }
//     KxPrimaryButton { label: state.resumeLabel; enabled: state.resumeEnabled }

#include "data/story/story.h"
#include "data/story/story_chapter.h"
#include "data/story/story_library.h"
#include "data/story/story_providers.h"
#include "features/stories/story_screen_state.h"
#include "toolkit/async/life_guard.h"

#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tavirelo {

class StoryDetailState : public StoryScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString slug MEMBER slug_ NOTIFY changed)
    // The story (storyToVariant), or null while it loads or failed.
    Q_PROPERTY(QVariant story READ story NOTIFY changed)
    Q_PROPERTY(QVariant error READ error NOTIFY changed)
    // L, or null.
    Q_PROPERTY(QVariant last READ last NOTIFY changed)
    Q_PROPERTY(QString resumeLabel READ resumeLabel NOTIFY changed)
    Q_PROPERTY(bool resumeEnabled READ resumeEnabled NOTIFY changed)
    // The chapter the primary button opens.
    Q_PROPERTY(qint64 resumeChapter READ resumeChapter NOTIFY changed)
    Q_PROPERTY(qint64 from READ from NOTIFY changed)
    Q_PROPERTY(qint64 page READ page NOTIFY changed)
    Q_PROPERTY(qint64 pages READ pages NOTIFY changed)
    // [{ header: true, label }] or [{ header: false, n, label, hasAudio, current }].
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool chaptersLoading READ chaptersLoading NOTIFY changed)
    Q_PROPERTY(QVariant chaptersError READ chaptersError NOTIFY changed)
    Q_PROPERTY(bool hasParts READ hasParts NOTIFY changed)
    // The part button's text.
    Q_PROPERTY(QString partLabel READ partLabel NOTIFY changed)
    // The first chapter of the current part, or null.
    Q_PROPERTY(QVariant partStart READ partStart NOTIFY changed)
    Q_PROPERTY(QString chosenVoice READ chosenVoice NOTIFY changed)
    Q_PROPERTY(bool favorite READ favorite NOTIFY changed)
    Q_PROPERTY(QString jumpError READ jumpError NOTIFY changed)

public:
    static constexpr qint64 kPageSize = 50;

    using StoryScreenState::StoryScreenState;

    QVariant story() const;
    QVariant error() const;
    QVariant last() const;
    QString resumeLabel() const;
    bool resumeEnabled() const;
    qint64 resumeChapter() const { return lastChapter().value_or(1); }
    qint64 from() const;
    qint64 page() const { return (from() - 1) / kPageSize + 1; }
    qint64 pages() const;
    QVariantList rows() const;
    bool chaptersLoading() const { return !chapterPage_.hasValue() && !chapterPage_.hasError(); }
    QVariant chaptersError() const;
    bool hasParts() const { return story_.hasValue() && story_.value().parts.size() >= 2; }
    QString partLabel() const;
    QVariant partStart() const;
    QString chosenVoice() const;
    bool favorite() const;
    QString jumpError() const { return jumpError_; }

    // Shows the page of 50 that starts there (1 when below).
    Q_INVOKABLE void goFrom(qint64 from);
    Q_INVOKABLE void goPage(qint64 page) { goFrom(page * kPageSize - kPageSize + 1); }
    // The page that holds a part's first chapter.
    Q_INVOKABLE void goPart(qint64 fromN);
    // The typed chapter, or null with the error text set.
    Q_INVOKABLE QVariant submitJump(const QString& text);
    Q_INVOKABLE void pickVoice(const QString& key);
    Q_INVOKABLE void toggleFavorite();
    // After the reader closed: L and the page that holds it follow the last chapter read.
    Q_INVOKABLE void refreshLast();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void retryChapters();

signals:
    void changed();

protected:
    void start() override;

private:
    std::optional<qint64> lastChapter() const;
    std::optional<StoryPart> currentPart() const;
    void followChapterPage();
    QCoro::Task<> writeVoice(QString key);
    QCoro::Task<> toggle(StoryMark mark);

    QString slug_;
    AsyncValue<Story> story_ = AsyncValue<Story>::loading();
    AsyncValue<std::optional<qint64>> last_ = AsyncValue<std::optional<qint64>>::loading();
    AsyncValue<StoryChaptersPage> chapterPage_ = AsyncValue<StoryChaptersPage>::loading();
    std::optional<QString> storyVoice_;
    std::optional<QString> preferredVoice_;
    QList<StoryMark> favorites_;
    std::optional<qint64> chosenFrom_;
    std::optional<StoryChapterPageKey> followed_;
    QString jumpError_;
    bool toggling_ = false;
    ProviderSubscription storyListener_;
    ProviderSubscription lastListener_;
    ProviderSubscription chapterListener_;
    ProviderSubscription voiceListener_;
    ProviderSubscription preferredListener_;
    ProviderSubscription favoritesListener_;
    LifeGuard life_;
};

}  // namespace tavirelo

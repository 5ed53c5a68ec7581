#pragma once

// The story list's state: the applied search text (after a 400 ms pause in typing, or at once on submit),
// the author filter (first from the address), the page number, and what the page shows of the catalogue
// page, the author list and the favourites (pinned first on page 1, left out of later pages).
//
//     StoryListState { id: state; author: root.author }
//     KxTextField { onTextEdited: state.searchChanged(text); onAccepted: state.applySearch(text) }

#include "data/story/story.h"
#include "data/story/story_library.h"
#include "data/story/story_providers.h"
#include "features/stories/story_screen_state.h"

#include <QtQml/qqmlregistration.h>

namespace tavirelo {

class Timer;

class StoryListState : public StoryScreenState {
    Q_OBJECT
    QML_ELEMENT
    // The author slug of the address ("" for all), read once when the page starts.
    Q_PROPERTY(QString author READ author WRITE setAuthor NOTIFY changed)
    Q_PROPERTY(QString query READ query NOTIFY changed)
    Q_PROPERTY(qint64 page READ page NOTIFY changed)
    Q_PROPERTY(qint64 pages READ pages NOTIFY changed)
    // The catalogue's count, -1 without a page.
    Q_PROPERTY(qint64 total READ total NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QVariant error READ error NOTIFY changed)
    // Stories (storyToVariant), favourites first on page 1.
    Q_PROPERTY(QVariantList stories READ stories NOTIFY changed)
    Q_PROPERTY(QStringList favoriteSlugs READ favoriteSlugs NOTIFY changed)
    // StoryAuthor values.
    Q_PROPERTY(QVariantList authors READ authors NOTIFY changed)
    Q_PROPERTY(QString authorLabel READ authorLabel NOTIFY changed)

public:
    static constexpr std::chrono::milliseconds kDebounce{400};

    using StoryScreenState::StoryScreenState;

    QString author() const { return key_.author; }
    void setAuthor(const QString& author);
    QString query() const { return key_.q; }
    qint64 page() const { return key_.page; }
    qint64 pages() const;
    qint64 total() const { return page_.hasValue() ? page_.value().total : -1; }
    bool loading() const { return page_.isLoading(); }
    QVariant error() const { return storyErrorValue(page_.isLoading() ? nullptr : page_.error()); }
    QVariantList stories() const;
    QStringList favoriteSlugs() const;
    QVariantList authors() const { return toVariantList(authors_); }
    QString authorLabel() const;

    // Every edit restarts the pause; the text is applied when it ends.
    Q_INVOKABLE void searchChanged(const QString& text);
    // Applies the text (trimmed) at once; the same text changes nothing.
    Q_INVOKABLE void applySearch(const QString& text);
    // "" for all authors.
    Q_INVOKABLE void pickAuthor(const QString& slug);
    Q_INVOKABLE void goPage(qint64 page);
    Q_INVOKABLE void retry();

signals:
    void changed();

protected:
    void start() override;

private:
    void setKey(StoryListPageKey key);

    StoryListPageKey key_;
    bool started_ = false;
    AsyncValue<Paged<Story>> page_ = AsyncValue<Paged<Story>>::loading();
    QList<StoryAuthor> authors_;
    QList<StoryMark> favorites_;
    Timer* debounce_ = nullptr;
    QString typed_;
    ProviderSubscription pageListener_;
    ProviderSubscription authorsListener_;
    ProviderSubscription favoritesListener_;
};

}  // namespace tavirelo

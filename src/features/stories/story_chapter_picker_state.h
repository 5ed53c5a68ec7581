#pragma once

// The chapter picker's state: the group of 100 chapters shown (from the group that holds the chapter being
// read), loaded straight from the repository, its rows with part headers and the header's controls. Only
// the newest group's answer is shown.
//
//     StoryChapterPickerState { id: state; slug: root.slug; n: root.n; total: root.total }
//     ListView { model: state.rows; contentY: state.currentRow < 3 ? 0 : (state.currentRow - 2) * 52 }

#include "data/story/story.h"
#include "data/story/story_chapter.h"
#include "features/stories/story_screen_state.h"
#include "toolkit/async/life_guard.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tavirelo {

class StoryChapterPickerState : public StoryScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString slug MEMBER slug_ NOTIFY changed)
    Q_PROPERTY(qint64 n MEMBER n_ NOTIFY changed)
    // The story's chapter count, or null when the caller has none.
    Q_PROPERTY(QVariant total READ total WRITE setTotal NOTIFY changed)
    Q_PROPERTY(qint64 from READ from NOTIFY changed)
    Q_PROPERTY(qint64 last READ last NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    // [{ header: true, label }] or [{ header: false, n, label, hasAudio }].
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // The row of the chapter being read, -1 when the group does not hold it.
    Q_PROPERTY(int currentRow READ currentRow NOTIFY changed)
    Q_PROPERTY(bool prevEnabled READ prevEnabled NOTIFY changed)
    Q_PROPERTY(bool nextEnabled READ nextEnabled NOTIFY changed)
    // The story's parts as cached when the picker opened (StoryPart values; none when not loaded).
    Q_PROPERTY(QVariantList parts READ parts NOTIFY changed)

public:
    static constexpr qint64 kGroupSize = 100;

    using StoryScreenState::StoryScreenState;

    // The first chapter of the group of 100 that holds n.
    static qint64 groupStart(qint64 n);

    QVariant total() const;
    void setTotal(const QVariant& total);
    qint64 from() const { return from_; }
    qint64 last() const;
    QString title() const;
    bool loading() const { return loading_; }
    bool failed() const { return !loading_ && !group_; }
    QVariantList rows() const { return rows_; }
    int currentRow() const { return currentRow_; }
    bool prevEnabled() const { return from_ >= 2; }
    bool nextEnabled() const;
    QVariantList parts() const;

    // Shows the group from that chapter (1 when below), loading it anew.
    Q_INVOKABLE void goGroup(qint64 from);
    Q_INVOKABLE void goPrevGroup() { goGroup(from_ - kGroupSize); }
    Q_INVOKABLE void goNextGroup() { goGroup(last() + 1); }
    // The group that holds a part's first chapter.
    Q_INVOKABLE void goPart(qint64 fromN) { goGroup(groupStart(fromN)); }

signals:
    void changed();

protected:
    void start() override;

private:
    QCoro::Task<> load();

    QString slug_;
    qint64 n_ = 1;
    std::optional<qint64> total_;
    qint64 from_ = 1;
    QList<StoryPart> parts_;
    std::optional<StoryChaptersPage> group_;
    bool loading_ = true;
    QVariantList rows_;
    int currentRow_ = -1;
    LifeGuard life_;
};

}  // namespace tavirelo

#pragma once

// The chapter reader's state: the chapter shown (changed in place, so narration runs from chapter to
// chapter), its narration controller, the reader's look and the settings of the audio bar. The chapter is
// followed through a listener of its own, never a frame callback, so a chapter change at the end of the
// narration also happens while nothing is drawn (a minimised window). Each content is handled once: the
// last chapter and the history are recorded and the narration is loaded.
//
//     StoryReaderState { id: state; slug: root.slug; chapter: root.chapter; listen: root.listen }
//     StoryAudioBar { controller: state.audio; autoNext: state.autoNext; voiceAction: v => state.pickVoice(v) }

#include "data/story/story.h"
#include "data/story/story_chapter.h"
#include "features/stories/audio/story_audio_controller.h"
#include "features/stories/story_reader_style.h"
#include "features/stories/story_screen_state.h"
#include "toolkit/async/life_guard.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tavirelo {

class StoryReaderState : public StoryScreenState {
    Q_OBJECT
    QML_ELEMENT
    // Set by the route before the page completes.
    Q_PROPERTY(QString slug MEMBER slug_ NOTIFY configured)
    Q_PROPERTY(qint64 chapter READ chapter WRITE setChapter NOTIFY chapterChanged)
    Q_PROPERTY(bool listen MEMBER autoplayNext_ NOTIFY configured)

    Q_PROPERTY(QObject* audio READ audio NOTIFY configured)
    // The ChapterContent shown, or null while it loads or failed.
    Q_PROPERTY(QVariant content READ content NOTIFY contentChanged)
    // The text's paragraphs, read one row at a time (a list handed to QML whole would be copied for each row).
    Q_PROPERTY(int paragraphCount READ paragraphCount NOTIFY contentChanged)
    // The chapter's label, or its number while it loads.
    Q_PROPERTY(QString heading READ heading NOTIFY contentChanged)
    // The chapter's failure as the story error view reads it, null without one or while content is shown.
    Q_PROPERTY(QVariant error READ error NOTIFY contentChanged)
    // The story's chapter count for the chapter list, null while the story is not loaded or has none.
    Q_PROPERTY(QVariant chapterCount READ chapterCount NOTIFY storyChanged)
    Q_PROPERTY(double fontSize READ fontSize NOTIFY settingsChanged)
    Q_PROPERTY(QVariantMap readerStyle READ readerStyle NOTIFY settingsChanged)
    Q_PROPERTY(bool autoNext READ autoNext NOTIFY settingsChanged)

public:
    static inline const QString kListeningTitle = QStringLiteral("Đang nghe truyện");

    explicit StoryReaderState(QObject* parent = nullptr);
    ~StoryReaderState() override;

    qint64 chapter() const { return n_; }
    // Before start: the chapter to open. Afterwards: goes there as the previous and next buttons do.
    void setChapter(qint64 n);
    StoryAudioController* audio() const { return audio_; }
    QVariant content() const;
    int paragraphCount() const { return int(paragraphs_.size()); }
    Q_INVOKABLE QString paragraph(int index) const { return paragraphs_.value(index); }
    QString heading() const;
    QVariant error() const;
    QVariant chapterCount() const;
    double fontSize() const { return fontSize_; }
    QVariantMap readerStyle() const { return readerStyleToVariant(style_); }
    bool autoNext() const { return autoNext_; }
    // The content last handed to the narration.
    const std::optional<ChapterContent>& handledContent() const { return handled_; }

    // Another chapter, in this screen: narration starts there when `autoplay` says so, else when it plays now.
    void goTo(qint64 n, std::optional<bool> autoplay = std::nullopt);
    Q_INVOKABLE void goToChapter(qint64 n) { goTo(n); }
    Q_INVOKABLE void goPrev();
    Q_INVOKABLE void goNext();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void pickVoice(const QString& voice);
    Q_INVOKABLE void setRate(double rate);
    Q_INVOKABLE void setAutoNext(bool on);
    Q_INVOKABLE void setFontSize(double size);
    Q_INVOKABLE void setReaderStyle(const QVariantMap& style);

signals:
    void configured();
    // The chapter number changed: the text goes back to its top.
    void chapterChanged();
    void contentChanged();
    void storyChanged();
    void settingsChanged();

protected:
    void start() override;

private:
    void follow(qint64 n);
    void show(qint64 n, const AsyncValue<ChapterContent>& state);
    void handle(const ChapterContent& content);
    QCoro::Task<> loadNarration(ChapterContent content, bool autoplay);
    QCoro::Task<> loadSettings();
    void prefetchNext();
    void onChapterEnd();
    StoryPrefs& prefs() const;

    QString slug_;
    qint64 n_ = 1;
    bool autoplayNext_ = false;
    StoryAudioController* audio_ = nullptr;
    std::optional<ChapterContent> shown_;
    QStringList paragraphs_;
    std::exception_ptr error_;
    std::optional<Story> story_;
    std::optional<ChapterContent> handled_;
    std::optional<QString> chosenVoice_;
    double fontSize_ = 18.0;
    StoryReaderStyle style_;
    bool autoNext_ = true;
    // The settings the viewer changed on this screen: the stored ones read later do not replace them.
    struct {
        bool fontSize = false;
        bool style = false;
        bool autoNext = false;
        bool rate = false;
    } chosen_;
    std::optional<qint64> prefetched_;
    ProviderSubscription chapterListener_;
    ProviderSubscription prefetchListener_;
    ProviderSubscription storyListener_;
    LifeGuard life_;
};

}  // namespace tavirelo

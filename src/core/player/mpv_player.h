#pragma once

// Our one owner of a libmpv player: creates it with its creation options, sets options and properties,
// runs commands, observes the properties the engine follows and pumps libmpv's events on the UI thread
// (libmpv wakes us from its own thread; the pump runs queued on ours). After dispose() no call reaches libmpv.
// The render side (MpvVideoItem) shares the core through MpvCore, so a render context is always freed
// before the core it belongs to.

#include "toolkit/async/errors.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

struct mpv_handle;

namespace tavirelo::player {

// A libmpv call that failed: the call and libmpv's reason.
class MpvFailure : public Exception {
public:
    using Exception::Exception;
};

// Whether an open failed (MpvPlayer::openFailed's reason) because no sound device could be opened.
bool isAudioOutputFailure(const QString& reason);

// The libmpv core; destroyed when its last holder (the player, a render context) lets it go, on a thread of
// its own: shutting libmpv down waits, and the holder may be the scene's render thread with the UI thread
// waiting on it.
class MpvCore {
public:
    explicit MpvCore(mpv_handle* handle) : handle_(handle) {}
    ~MpvCore();
    MpvCore(const MpvCore&) = delete;
    MpvCore& operator=(const MpvCore&) = delete;
    mpv_handle* handle() const { return handle_; }

    // The disposed player's playback has stopped and libmpv let its video output go: freeing the render
    // context no longer waits for it.
    bool hasStopped() const { return stopped_.load(); }
    void markStopped();
    // The owner's listener hears markStopped, on the stopping thread; once clearStopListener returns, it is not
    // called any more. One owner at a time (the core's render context); a later one takes over.
    void setStopListener(const void* owner, std::function<void()> listener);
    void clearStopListener(const void* owner);

private:
    mpv_handle* handle_;
    std::atomic<bool> stopped_{false};
    std::mutex listenerMutex_;
    const void* listenerOwner_ = nullptr;
    std::function<void()> stopListener_;
};

struct MpvTrack {
    QString id;
    QString type;  // "audio", "video", "sub"
    std::optional<QString> title;
    std::optional<QString> language;
    std::optional<QString> codec;
    std::optional<int> channels;  // the demuxer's channel count, else the decoder's
    bool isDefault = false;
    bool external = false;  // added from an address ("sub-add")
    bool selected = false;  // the one of its type libmpv plays
};

class MpvPlayer : public QObject {
    Q_OBJECT
public:
    // Creates and initialises the player with these options, in order; an option libmpv refuses is printed.
    explicit MpvPlayer(const QList<QPair<QString, QString>>& creationOptions, QObject* parent = nullptr);
    ~MpvPlayer() override;

    // Lets the core go: no callback reaches this player any more and later calls fail with MpvFailure; the
    // playback stops on a thread of its own (it waits until libmpv has closed the file and gone idle, its video
    // output gone), which then marks the core stopped and drops its hold on it. The future completes then.
    QFuture<void> dispose();
    bool isDisposed() const { return !core_; }
    std::shared_ptr<MpvCore> core() const { return core_; }

    void setProperty(const QString& name, const QString& value);
    void setStringList(const QString& name, const QStringList& values);
    std::optional<QString> property(const QString& name) const;
    void command(const QStringList& arguments);
    // Runs the command on libmpv's thread; `done` gets libmpv's reason when it failed. It is not called once
    // the player is disposed.
    void commandAsync(const QStringList& arguments, std::function<void(const std::optional<QString>& failure)> done);
    // Replaces what plays by the address. A load that ends with an error, or without a picture or a sound
    // played, is reported by openFailed; its end is reported as completed only after something played.
    void load(const QString& url);
    // What the last load still reports (its end, its failure) no longer counts: a new load is being prepared.
    void forgetLoad();
    // Whether a load was asked for since the last forgetLoad, and libmpv has started it: the lines it logs
    // before that start are the last load's.
    bool hasStartedLoad() const { return loadEntry_ > 0 && loadStarted_; }
    QList<MpvTrack> tracks() const { return tracks_; }

    // libmpv draws into one view at a time: the newest of the views that show this player and still exist
    // (the page's player, then the mini window's, then the full-screen one; when that goes, the one before).
    void addView(QObject* view);
    bool drawsInto(const QObject* view) const;

signals:
    void playingChanged(bool playing);
    void completedChanged(bool completed);
    void bufferingChanged(bool buffering);
    // The load's first picture reached the video output, or its first sound was decoded.
    void firstFrame();
    void positionChanged(double seconds);
    void durationChanged(double seconds);
    void bufferEndChanged(double seconds);
    void volumeChanged(double volume);
    void rateChanged(double rate);
    void tracksChanged(const QList<tavirelo::player::MpvTrack>& tracks);
    void audioTrackChanged(const QString& id);
    void logLine(const QString& prefix, const QString& level, const QString& text);
    // The load ended without playing: libmpv's reason. Sent once the lines libmpv logged before are out.
    void openFailed(const QString& reason);
    // Everything libmpv had to tell has been told. libmpv hands out its log lines only once no other event
    // waits, so the lines that led to an event (a command's reply, a file's end) come after it, before this.
    void settled();
    // dispose() let the core go.
    void released();
    // Another view is drawn into.
    void viewChanged();

private:
    void drain();
    void handleProperty(const QString& name, const void* data, int format);
    void settle();
    void handleEndOfFile(qint64 entry, int reason, int error);
    // The first picture or sound of this load was shown or decoded.
    void markPlayed();
    void endReached(bool reached);
    bool ofThisLoad(qint64 entry) const { return loadEntry_ > 0 && entry >= loadEntry_; }
    mpv_handle* handle() const;

    std::shared_ptr<MpvCore> core_;
    QList<MpvTrack> tracks_;
    QHash<quint64, std::function<void(const std::optional<QString>&)>> pendingCommands_;
    quint64 lastCommandId_ = 0;
    // The playlist entry of the last load (the entries a playlist expands to come after it), whether one of
    // them has started, and whether a picture or a sound of it was played.
    qint64 loadEntry_ = 0;
    bool loadStarted_ = false;
    bool played_ = false;
    std::optional<QString> openFailure_;  // reported when the pass over libmpv's events ends
    QList<QPointer<QObject>> views_;  // oldest first
    std::atomic<bool> drainQueued_{false};
};

}  // namespace tavirelo::player

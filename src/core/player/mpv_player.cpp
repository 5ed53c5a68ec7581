/*
 * Runs one libmpv instance behind a QObject: commands and properties go in through MpvPlayer, and
 * libmpv's events come out as signals. The wakeup callback queues drain, which empties the event
 * queue, feeds property changes to handleProperty and ends with settle. loadEntry_, loadStarted_,
 * played_ and openFailure_ describe the current load and keep late events of an earlier file from
 * being taken for it. The handle belongs to a shared MpvCore: dispose passes the player's share to
 * a thread that stops playback, and the last holder to let go shuts libmpv down.
 */
#include "core/player/mpv_player.h"

#include "core/player/engine_events.h"
#include "core/player/mpv_library.h"

#include <QtCore/QDebug>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QMetaObject>
#include <QtCore/QPointer>
#include <QtCore/QPromise>

#include <mpv/client.h>

#include <clocale>
#include <thread>
#include <utility>
#include <vector>

namespace tavirelo::player {

namespace {

struct Observed {
    const char* name;
    mpv_format format;
};
// All are observed with reply id 0, so that dispose can drop them in one call. The format also
// picks the branch in handleProperty: whatever is observed as MPV_FORMAT_INT64 counts there as a
// sign that something played, so another whole number added here would trigger markPlayed too.
constexpr Observed kObserved[] = {{"pause", MPV_FORMAT_FLAG},
                                  {"eof-reached", MPV_FORMAT_FLAG},
                                  {"paused-for-cache", MPV_FORMAT_FLAG},
                                  {"time-pos", MPV_FORMAT_DOUBLE},
                                  {"duration", MPV_FORMAT_DOUBLE},
                                  {"demuxer-cache-time", MPV_FORMAT_DOUBLE},
                                  {"volume", MPV_FORMAT_DOUBLE},
                                  {"speed", MPV_FORMAT_DOUBLE},
                                  {"track-list", MPV_FORMAT_NODE},
                                  {"aid", MPV_FORMAT_STRING},
                                  // Set once a picture reached the output, or a sound was decoded, in each file.
                                  {"video-out-params/w", MPV_FORMAT_INT64},
                                  {"audio-params/samplerate", MPV_FORMAT_INT64}};

// Searches the parallel key and value arrays of a map node. The pointer returned lies inside the
// node and lasts only as long as it does; null means no such key, or not a map.
const mpv_node* field(const mpv_node& map, const char* key) {
    if (map.format != MPV_FORMAT_NODE_MAP)
        return nullptr;
    for (int i = 0; i < map.u.list->num; ++i)
        if (qstrcmp(map.u.list->keys[i], key) == 0)
            return &map.u.list->values[i];
    return nullptr;
}

// Whole numbers are accepted as well, because a track's id arrives as a number: 2 becomes "2".
std::optional<QString> textField(const mpv_node& map, const char* key) {
    const mpv_node* value = field(map, key);
    if (value && value->format == MPV_FORMAT_STRING)
        return QString::fromUtf8(value->u.string);
    if (value && value->format == MPV_FORMAT_INT64)
        return QString::number(value->u.int64);
    return std::nullopt;
}

std::optional<int> intField(const mpv_node& map, const char* key) {
    const mpv_node* value = field(map, key);
    if (value && value->format == MPV_FORMAT_INT64)
        return int(value->u.int64);
    return std::nullopt;
}

bool flagField(const mpv_node& map, const char* key) {
    const mpv_node* value = field(map, key);
    return value && value->format == MPV_FORMAT_FLAG && value->u.flag;
}

// Copies everything out of libmpv's node, so the result may outlive the event. A missing text id
// or type becomes an empty string and a missing flag becomes false.
QList<MpvTrack> tracksOf(const mpv_node& list) {
    QList<MpvTrack> tracks;
    if (list.format != MPV_FORMAT_NODE_ARRAY)
        return tracks;
    for (int i = 0; i < list.u.list->num; ++i) {
        const mpv_node& entry = list.u.list->values[i];
        MpvTrack track;
        track.id = textField(entry, "id").value_or(QString());
        track.type = textField(entry, "type").value_or(QString());
        track.title = textField(entry, "title");
        track.language = textField(entry, "lang");
        track.codec = textField(entry, "codec");
        track.channels = intField(entry, "demux-channel-count");
        // Falls back to the second key only when the first is absent or not a whole number.
        if (!track.channels)
            track.channels = intField(entry, "audio-channels");
        track.isDefault = flagField(entry, "default");
        track.external = flagField(entry, "external");
        track.selected = flagField(entry, "selected");
        tracks.append(track);
    }
    return tracks;
}

// Needs libmpv to be open, since even the error texts come from the library.
QString reason(int status) {
    return QString::fromUtf8(mpv_error_string(status));
}

// The arguments as libmpv takes them: UTF-8 texts and a null at the end. `texts` keeps them alive.
std::vector<const char*> commandArguments(const QStringList& arguments, QList<QByteArray>& texts) {
    for (const QString& argument : arguments)
        texts.append(argument.toUtf8());
    // The pointers are taken only once all texts are in place, and hold as long as `texts` is left
    // unchanged.
    std::vector<const char*> pointers;
    for (const QByteArray& text : texts)
        pointers.push_back(text.constData());
    pointers.push_back(nullptr);
    return pointers;
}

// Waits, a few seconds at most, until libmpv is idle: "stop" only asks its playback thread to close the file,
// and the video output goes once it has. The events the player no longer reads are passed over.
void waitUntilIdle(mpv_handle* handle) {
    constexpr quint64 kIdleReply = 1;  // the player observes with 0, which dispose unobserved
    // Observing a property also reports its present value, so a player that is already idle ends
    // the wait without a further change.
    mpv_observe_property(handle, kIdleReply, "idle-active", MPV_FORMAT_FLAG);
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        // libmpv takes seconds, so 2500 ms left become 2.5. A wait that times out yields
        // MPV_EVENT_NONE, which is passed over below before the deadline is checked again.
        const mpv_event* event = mpv_wait_event(handle, deadline.remainingTime() / 1000.0);
        if (event->event_id == MPV_EVENT_SHUTDOWN) return;
        if (event->event_id != MPV_EVENT_PROPERTY_CHANGE || event->reply_userdata != kIdleReply) continue;
        const auto* idle = static_cast<const mpv_event_property*>(event->data);
        if (idle->format == MPV_FORMAT_FLAG && *static_cast<const int*>(idle->data)) return;
    }
    qDebug() << "mpv: trình phát chưa dừng hẳn sau 10 giây";
}

}  // namespace

// Compares texts, so it recognises a failure only when it is passed exactly as reason() produced
// it, with nothing put in front. libmpv must already be loaded.
bool isAudioOutputFailure(const QString& failure) {
    return failure == reason(MPV_ERROR_AO_INIT_FAILED);
}

MpvCore::~MpvCore() {
    // Shutting libmpv down waits for its threads, which may need the render thread or the UI thread (either may
    // be the one letting the core go, with the other waiting on it): a thread of its own does it.
    std::thread([handle = handle_] { mpv_terminate_destroy(handle); }).detach();
}

// The listener runs with the mutex held, on the thread that dispose started. Once
// clearStopListener has returned to the owner, that listener is neither running nor about to run.
void MpvCore::markStopped() {
    const std::lock_guard lock(listenerMutex_);
    stopped_ = true;
    if (stopListener_) stopListener_();
}

void MpvCore::setStopListener(const void* owner, std::function<void()> listener) {
    const std::lock_guard lock(listenerMutex_);
    listenerOwner_ = owner;
    stopListener_ = std::move(listener);
}

void MpvCore::clearStopListener(const void* owner) {
    const std::lock_guard lock(listenerMutex_);
    // A later owner may have put its own listener in place; an earlier one clearing late must not
    // remove it.
    if (listenerOwner_ != owner) return;
    listenerOwner_ = nullptr;
    stopListener_ = nullptr;
}

// The order matters: the library is opened before any libmpv call, the numeric locale is set
// before mpv_create, which refuses others, and the creation options go in before mpv_initialize.
// An option that libmpv rejects is only logged, while a failure to create or initialise throws.
MpvPlayer::MpvPlayer(const QList<QPair<QString, QString>>& creationOptions, QObject* parent) : QObject(parent) {
    loadMpvLibrary();
    // libmpv parses numbers with the C locale's decimal point.
    std::setlocale(LC_NUMERIC, "C");
    mpv_handle* handle = mpv_create();
    if (!handle)
        throw MpvFailure(QStringLiteral("mpv_create"));
    // From here the core owns the handle, so an exception later in the constructor still destroys
    // it.
    core_ = std::make_shared<MpvCore>(handle);
    for (const auto& [name, value] : creationOptions) {
        const int status = mpv_set_option_string(handle, name.toUtf8().constData(), value.toUtf8().constData());
        if (status < 0)
            qDebug().noquote() << "mpv: không đặt được" << name + QStringLiteral(":") << reason(status);
    }
    const int status = mpv_initialize(handle);
    if (status < 0) {
        core_.reset();
        throw MpvFailure(QStringLiteral("mpv_initialize: ") + reason(status));
    }
    mpv_request_log_messages(handle, "warn");
    for (const Observed& observed : kObserved)
        mpv_observe_property(handle, 0, observed.name, observed.format);
    // Installed last, when nothing after it in the constructor can throw and leave libmpv with a
    // pointer to a half-made player.
    mpv_set_wakeup_callback(
        handle,
        [](void* context) {
            auto* self = static_cast<MpvPlayer*>(context);
            // libmpv calls this on its own threads, where no player state but the atomic flag may
            // be touched. Many wakeups before the next drain queue one call, since only the change
            // from false to true posts it.
            if (!self->drainQueued_.exchange(true))
                QMetaObject::invokeMethod(self, &MpvPlayer::drain, Qt::QueuedConnection);
        },
        this);
}

MpvPlayer::~MpvPlayer() {
    dispose();
}

// Safe to repeat: once core_ has been moved out, a second call, such as the destructor's, returns
// a finished future. The returned future completes when the playback has stopped or the wait for
// it ran out, not when libmpv is destroyed.
QFuture<void> MpvPlayer::dispose() {
    if (!core_)
        return QtFuture::makeReadyFuture();
    // After this returns libmpv no longer calls us; a render context may still hold the core.
    mpv_set_wakeup_callback(core_->handle(), nullptr, nullptr);
    // Replies still awaited are dropped and their callbacks are never called.
    pendingCommands_.clear();
    auto stopped = std::make_shared<QPromise<void>>();
    stopped->start();
    QFuture<void> done = stopped->future();
    // Moving core_ empties the member before released() is emitted, so drain stops reading events
    // and leaves this thread as the only one waiting on the handle. The thread uses nothing of the
    // player, which may be destroyed meanwhile.
    std::thread([core = std::move(core_), stopped] {
        mpv_unobserve_property(core->handle(), 0);
        const char* stop[] = {"stop", nullptr};
        mpv_command(core->handle(), stop);
        waitUntilIdle(core->handle());
        core->markStopped();
        stopped->finish();
    }).detach();
    emit released();
    return done;
}

// Throws after dispose, so setters and commands on a closed player fail with MpvFailure.
// property() checks core_ itself and returns none instead.
mpv_handle* MpvPlayer::handle() const {
    if (!core_)
        throw MpvFailure(QStringLiteral("trình phát đã đóng"));
    return core_->handle();
}

void MpvPlayer::setProperty(const QString& name, const QString& value) {
    const int status = mpv_set_property_string(handle(), name.toUtf8().constData(), value.toUtf8().constData());
    if (status < 0)
        throw MpvFailure(reason(status));
}

// Sends the values as an array node, not as one joined text, so a comma inside a value does not
// split it.
void MpvPlayer::setStringList(const QString& name, const QStringList& values) {
    QList<QByteArray> texts;
    for (const QString& value : values)
        texts.append(value.toUtf8());
    std::vector<mpv_node> items(texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        items[i].format = MPV_FORMAT_STRING;
        // The nodes only point into `texts`, and `list` points into `items`; all three must stay
        // in place until mpv_set_property returns.
        items[i].u.string = texts[i].data();
    }
    mpv_node_list list{int(items.size()), items.data(), nullptr};
    mpv_node node;
    node.format = MPV_FORMAT_NODE_ARRAY;
    node.u.list = &list;
    const int status = mpv_set_property(handle(), name.toUtf8().constData(), MPV_FORMAT_NODE, &node);
    if (status < 0)
        throw MpvFailure(reason(status));
}

std::optional<QString> MpvPlayer::property(const QString& name) const {
    if (!core_)
        return std::nullopt;
    char* value = mpv_get_property_string(core_->handle(), name.toUtf8().constData());
    if (!value)
        return std::nullopt;
    const QString text = QString::fromUtf8(value);
    // The text is libmpv's allocation and is freed once copied.
    mpv_free(value);
    return text;
}

void MpvPlayer::command(const QStringList& arguments) {
    QList<QByteArray> texts;
    // The temporary vector lives until the end of this full expression, so its pointers hold for
    // the whole call.
    const int status = mpv_command(handle(), commandArguments(arguments, texts).data());
    if (status < 0)
        throw MpvFailure(reason(status));
}

// The callback runs from drain when the reply arrives, with none for success. If libmpv does not
// accept the command, this throws and the callback is not kept.
void MpvPlayer::commandAsync(const QStringList& arguments,
                             std::function<void(const std::optional<QString>& failure)> done) {
    QList<QByteArray> texts;
    // Ids start at 1 and grow, so each reply finds its own callback in pendingCommands_.
    const quint64 id = ++lastCommandId_;
    const int status = mpv_command_async(handle(), id, commandArguments(arguments, texts).data());
    if (status < 0)
        throw MpvFailure(reason(status));
    pendingCommands_.insert(id, std::move(done));
}

void MpvPlayer::load(const QString& url) {
    // Cleared before the command, so a loadfile that throws leaves no state of the earlier file
    // behind.
    forgetLoad();
    command({QStringLiteral("loadfile"), url, QStringLiteral("replace")});
    // The playlist holds only this entry now; entries before it belong to earlier loads.
    bool ok = false;
    // Read right after the synchronous command. Events of the new file wait in the queue until
    // drain runs, by which time the entry is known, provided load is called on the player's
    // thread.
    loadEntry_ = property(QStringLiteral("playlist/0/id")).value_or(QString()).toLongLong(&ok);
    if (!ok)
        loadEntry_ = 1;
}

void MpvPlayer::forgetLoad() {
    loadEntry_ = 0;
    loadStarted_ = false;
    played_ = false;
    openFailure_.reset();
}

void MpvPlayer::drain() {
    // Cleared before reading, not after: an event that arrives while the loop is finishing then
    // queues another drain instead of being left unread.
    drainQueued_ = false;
    // A handler may dispose the player, or destroy it: every turn looks again.
    const QPointer<MpvPlayer> self(this);
    while (self && core_) {
        // A timeout of 0 never blocks the thread. The event is overwritten by the next wait, so
        // the cases copy what they need before they emit.
        mpv_event* event = mpv_wait_event(core_->handle(), 0);
        if (event->event_id == MPV_EVENT_NONE) {
            settle();
            return;
        }
        switch (event->event_id) {
        case MPV_EVENT_PROPERTY_CHANGE: {
            const auto* change = static_cast<const mpv_event_property*>(event->data);
            handleProperty(QString::fromUtf8(change->name), change->data, change->format);
            break;
        }
        case MPV_EVENT_LOG_MESSAGE: {
            const auto* message = static_cast<const mpv_event_log_message*>(event->data);
            emit logLine(QString::fromUtf8(message->prefix), QString::fromUtf8(message->level),
                         QString::fromUtf8(message->text).trimmed());
            break;
        }
        case MPV_EVENT_START_FILE:
            loadStarted_ = loadStarted_ || ofThisLoad(static_cast<const mpv_event_start_file*>(event->data)->playlist_entry_id);
            break;
        case MPV_EVENT_END_FILE: {
            const auto* end = static_cast<const mpv_event_end_file*>(event->data);
            handleEndOfFile(end->playlist_entry_id, end->reason, end->error);
            break;
        }
        case MPV_EVENT_COMMAND_REPLY: {
            // Taken out before it is called, so a callback may send further commands or dispose
            // the player.
            const auto done = pendingCommands_.take(event->reply_userdata);
            if (done)
                done(event->error < 0 ? std::optional(reason(event->error)) : std::nullopt);
            break;
        }
        default:
            break;
        }
    }
}

// Runs once the queue is empty, so a failure is reported after all events that came with it.
// Taking it out first means it is emitted once, and a load started by the handler begins with a
// clean state.
void MpvPlayer::settle() {
    const std::optional<QString> failure = std::exchange(openFailure_, std::nullopt);
    const QPointer<MpvPlayer> self(this);
    if (failure)
        emit openFailed(*failure);
    if (self)
        emit settled();
}

// An end with an error always counts as a failure to open, while a normal end counts only if
// nothing was shown or heard. Other reasons, such as a stop, are ignored.
void MpvPlayer::handleEndOfFile(qint64 entry, int endReason, int error) {
    if (!ofThisLoad(entry))
        return;
    if (endReason == MPV_END_FILE_REASON_ERROR)
        openFailure_ = reason(error);
    else if (endReason == MPV_END_FILE_REASON_EOF && !played_)
        openFailure_ = reason(MPV_ERROR_NOTHING_TO_PLAY);
}

void MpvPlayer::handleProperty(const QString& name, const void* data, int format) {
    if (name == u"track-list") {
        // An unavailable list clears the tracks, unlike the numbers below, which keep their last
        // value.
        tracks_ = format == MPV_FORMAT_NODE ? tracksOf(*static_cast<const mpv_node*>(data)) : QList<MpvTrack>();
        emit tracksChanged(tracks_);
        return;
    }
    if (name == u"aid") {
        // For a string the data points to a char pointer, not to the characters themselves.
        if (format == MPV_FORMAT_STRING)
            emit audioTrackChanged(QString::fromUtf8(*static_cast<char* const*>(data)));
        return;
    }
    // Only the picture width and the sample rate are observed in this format. Their arrival is
    // what matters, so the value is not read.
    if (format == MPV_FORMAT_INT64) {
        markPlayed();
        return;
    }
    if (format == MPV_FORMAT_FLAG) {
        const bool flag = *static_cast<const int*>(data) != 0;
        if (name == u"pause")
            emit playingChanged(!flag);
        else if (name == u"eof-reached")
            endReached(flag);
        else if (name == u"paused-for-cache")
            emit bufferingChanged(flag);
        return;
    }
    if (format != MPV_FORMAT_DOUBLE)
        return;  // unavailable (no file loaded): the last value stands
    const double value = *static_cast<const double*>(data);
    // Before anything played the position is where libmpv means to start, or where a file cut short ends.
    if (name == u"time-pos" && played_)
        emit positionChanged(secondsAtMillis(value));
    else if (name == u"duration")
        emit durationChanged(secondsAtMillis(value));
    else if (name == u"demuxer-cache-time")
        emit bufferEndChanged(secondsAtMillis(value));
    else if (name == u"volume")
        emit volumeChanged(value);
    else if (name == u"speed")
        emit rateChanged(value);
}

// Either sign can come first, so the second is ignored and firstFrame goes out once a load. Signs
// that arrive before the load's own start belong to the file before it.
void MpvPlayer::markPlayed() {
    if (played_ || !loadStarted_)
        return;
    played_ = true;
    emit firstFrame();
}

void MpvPlayer::endReached(bool reached) {
    if (!reached)
        emit completedChanged(false);
    else if (played_)
        emit completedChanged(true);
    else if (loadStarted_)
        openFailure_ = reason(MPV_ERROR_NOTHING_TO_PLAY);  // the end of a file that played nothing
}

// Adding a view again moves it to the end, which makes it the one that draws.
void MpvPlayer::addView(QObject* view) {
    views_.removeAll(view);
    views_.append(view);
    connect(view, &QObject::destroyed, this, [this] {
        // Qt clears QPointers before it emits destroyed, so the entry of the dead view is null by
        // now.
        views_.removeAll(nullptr);
        emit viewChanged();
    });
    emit viewChanged();
}

// The most recently added view still alive is the one drawn into. With views a, b, c and c
// destroyed, the answer is true for b only.
bool MpvPlayer::drawsInto(const QObject* view) const {
    for (auto it = views_.crbegin(); it != views_.crend(); ++it)
        if (*it) return it->data() == view;
    return false;
}

}  // namespace tavirelo::player

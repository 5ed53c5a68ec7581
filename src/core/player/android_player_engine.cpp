/*
 * Drives a native player over two channels: commands go out as method calls, and events come back
 * as maps that are turned into typed values. Opening checks the request, waits for the optional
 * readers and sends a single argument map; each command ends in call(), which hands the reply to
 * requireChannelSuccess. Events start with the first connection to `event` and pass through
 * readChannelEvent before onChannelEvent gives them to a signal or a callback. The disposed flag
 * is set once and never cleared, and both the commands and the start of listening check it.
 */
#include "core/player/android_player_engine.h"

#include "core/player/channel_call.h"
#include "core/player/playback_guards.h"
#include "toolkit/channel/standard_message_codec.h"

#include <QtCore/QMetaMethod>

#include <cmath>

namespace tavirelo::player {

namespace {

using namespace Qt::StringLiterals;

// The numbers of the standard codec: int32, int64 and float64.
bool isNumber(const QVariant& value) {
    const int type = value.typeId();
    return type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double;
}

// A numeric field: none when absent or null; a present value of another type fails the whole event.
std::optional<double> numberField(const QVariantMap& event, const QString& key) {
    const QVariant value = event.value(key);
    // QVariantMap::value gives an invalid QVariant for a missing key, and that counts as null too,
    // so both cases take this path.
    if (value.isNull())
        return std::nullopt;
    if (!isNumber(value))
        throw Exception(u"Sự kiện trình phát có trường “%1” không phải số."_s.arg(key));
    return value.toDouble();
}

double realField(const QVariantMap& event, const QString& key) {
    return numberField(event, key).value_or(0);
}

// Cut toward zero; a number beyond what 64 bits hold reads as 0.
std::optional<qint64> integerField(const QVariantMap& event, const QString& key) {
    // Comes first for its type check: a value that is not a number throws here, before the integer
    // conversion is tried.
    const std::optional<double> number = numberField(event, key);
    if (!number)
        return std::nullopt;
    // Tried before the double is used, because a double rounds large 64-bit integers:
    // 9007199254740993 would become 9007199254740992.
    if (const std::optional<qint64> integer = channel::StandardMessageCodec::integerOf(event.value(key)))
        return integer;
    return std::isfinite(*number) && std::fabs(*number) < 9.2e18 ? qint64(std::trunc(*number)) : 0;
}

std::optional<QString> nonEmptyText(const QVariantMap& event, const QString& key) {
    const QVariant value = event.value(key);
    if (value.typeId() != QMetaType::QString || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

// A strict test: the number 1, the text "true" and a missing field all count as false.
bool exactlyTrue(const QVariantMap& event, const QString& key) {
    const QVariant value = event.value(key);
    return value.typeId() == QMetaType::Bool && value.toBool();
}

std::optional<PlayerState> stateNamed(const QString& name) {
    static const QHash<QString, PlayerState> states{{u"opening"_s, PlayerState::opening},
                                                    {u"buffering"_s, PlayerState::buffering},
                                                    {u"playing"_s, PlayerState::playing},
                                                    {u"paused"_s, PlayerState::paused},
                                                    {u"ended"_s, PlayerState::ended}};
    const auto found = states.constFind(name);
    return found == states.cend() ? std::nullopt : std::optional<PlayerState>(*found);
}

// Compares with playerSuggestionName, so the names sent with "open" and the names read back stay
// the same. A new enum value is recognised only once it is in this list.
std::optional<PlayerSuggestion> suggestionNamed(const QString& name) {
    for (const PlayerSuggestion suggestion : {PlayerSuggestion::download, PlayerSuggestion::speedTest}) {
        if (playerSuggestionName(suggestion) == name)
            return suggestion;
    }
    return std::nullopt;
}

// Handles the types that go out through the `event` signal. None tells the caller to drop the
// event, while an exception from a numeric field passes through to onChannelEvent.
std::optional<PlayerEvent> readPlayerEvent(const QString& type, const QVariantMap& event) {
    if (type == u"position")
        return PlayerPosition{realField(event, u"positionSec"_s), realField(event, u"durationSec"_s)};
    if (type == u"closed")
        return PlayerClosed{realField(event, u"positionSec"_s), realField(event, u"durationSec"_s)};
    if (type == u"state") {
        const std::optional<PlayerState> state = stateNamed(event.value(u"state"_s).toString());
        return state ? std::optional<PlayerEvent>(PlayerStateChanged{*state}) : std::nullopt;
    }
    if (type == u"stats") {
        return PlayerStats{.kbps = realField(event, u"bitrateKbps"_s),
                           .bufferedSec = realField(event, u"bufferedSec"_s),
                           .stallCount = int(integerField(event, u"stallCount"_s).value_or(0)),
                           .waitMs = integerField(event, u"waitMs"_s).value_or(0),
                           .networkBytes = integerField(event, u"networkBytes"_s)};
    }
    if (type == u"error") {
        // Text fields are read leniently, so a malformed error still reaches the listeners: a code
        // that is not text becomes "UNKNOWN" and such a message becomes empty.
        const QVariant code = event.value(u"code"_s);
        return PlayerError{.code = code.typeId() == QMetaType::QString ? code.toString() : u"UNKNOWN"_s,
                           .message = event.value(u"message"_s).typeId() == QMetaType::QString
                                          ? event.value(u"message"_s).toString()
                                          : QString(),
                           .linkExpired = exactlyTrue(event, u"linkExpired"_s),
                           .decoder = exactlyTrue(event, u"decoder"_s)};
    }
    if (type == u"nextEpisode")
        return PlayerNextEpisodeRequested{exactlyTrue(event, u"auto"_s)};
    if (type == u"variant") {
        const std::optional<QString> id = nonEmptyText(event, u"sourceId"_s);
        return id ? std::optional<PlayerEvent>(PlayerVariantRequested{*id}) : std::nullopt;
    }
    if (type == u"episode") {
        const std::optional<QString> id = nonEmptyText(event, u"episodeId"_s);
        return id ? std::optional<PlayerEvent>(PlayerEpisodeRequested{*id}) : std::nullopt;
    }
    return std::nullopt;
}

// Built outside the coroutines: GCC cannot keep an initializer list's array in a coroutine frame.
QVariantMap replaceUrlArguments(const QString& url, double positionSec) {
    return {{u"url"_s, url}, {u"positionSec"_s, positionSec}};
}

// The key is sent even without a message; its value is then an invalid QVariant.
QVariantMap stopArguments(const std::optional<QString>& message) {
    return {{u"message"_s, message ? QVariant(*message) : QVariant()}};
}

// Waits for a reader; one that is missing or fails gives nothing.
template <typename T>
QCoro::Task<std::optional<T>> readOptional(const std::function<QCoro::Task<T>()>& reader) {
    if (!reader)
        co_return std::nullopt;
    // The exception ends here, so a failing reader costs its own setting and not the whole open().
    try {
        co_return co_await reader();
    } catch (...) {
        co_return std::nullopt;
    }
}

QVariantList jsonList(const auto& items) {
    QVariantList list;
    for (const auto& item : items)
        list.append(item.toJson().toVariantMap());
    return list;
}

}  // namespace

// Any value but download is named "speedTest", so a third enum value needs its own branch here as
// well as an entry in suggestionNamed.
QString playerSuggestionName(PlayerSuggestion suggestion) {
    return suggestion == PlayerSuggestion::download ? u"download"_s : u"speedTest"_s;
}

ChannelPlayerEvent readChannelEvent(const QVariant& value) {
    if (value.typeId() != QMetaType::QVariantMap)
        return std::monostate();
    const QVariantMap event = value.toMap();
    const QString type = event.value(u"type"_s).toString();
    // A style event whose "style" is not a map falls through to readPlayerEvent, which does not
    // know the type, and is dropped.
    if (type == u"subtitleStyle" && event.value(u"style"_s).typeId() == QMetaType::QVariantMap)
        return PlayerStyleChanged{SubtitleStyle::fromJson(QJsonObject::fromVariantMap(event.value(u"style"_s).toMap()))};
    if (type == u"mirror") {
        const std::optional<QString> id = nonEmptyText(event, u"mirrorId"_s);
        return id ? ChannelPlayerEvent(PlayerMirrorChanged{*id}) : std::monostate();
    }
    if (type == u"suggestion") {
        const std::optional<PlayerSuggestion> suggestion = suggestionNamed(event.value(u"action"_s).toString());
        if (!suggestion)
            return std::monostate();
        const QVariant position = event.value(u"positionSec"_s);
        // Read without numberField, so a position of the wrong type counts as 0 instead of failing
        // the suggestion.
        const double sec = isNumber(position) ? position.toDouble() : 0;
        // NaN fails this comparison just as a negative number does, so both become 0.
        return PlayerSuggestionEvent{*suggestion, sec >= 0 ? sec : 0};
    }
    const std::optional<PlayerEvent> playerEvent = readPlayerEvent(type, event);
    return playerEvent ? ChannelPlayerEvent(*playerEvent) : std::monostate();
}

QVariantMap requestArguments(const PlaybackRequest& request, const std::optional<SubtitleStyle>& style,
                             std::optional<bool> matchFrameRate, const std::set<PlayerSuggestion>& suggestActions) {
    QVariantMap headers;
    for (auto it = request.headers.cbegin(); it != request.headers.cend(); ++it)
        headers.insert(it.key(), it.value());
    // These keys are present in every request, with a null "subtitleUrl" when there is none. The
    // keys added one by one below appear only when their condition holds.
    QVariantMap arguments{{u"movieId"_s, request.movieId},
                          {u"episodeId"_s, request.episodeId},
                          {u"sourceId"_s, request.sourceId},
                          {u"kind"_s, sourceKindName(request.kind)},
                          {u"url"_s, request.url},
                          {u"subtitleUrl"_s, request.subtitleUrl ? QVariant(*request.subtitleUrl) : QVariant()},
                          {u"title"_s, request.title},
                          {u"episodeTitle"_s, request.episodeTitle},
                          {u"resumeSec"_s, request.resumeSec},
                          {u"skipIntroSec"_s, request.skipIntroSec},
                          {u"variant"_s, request.variant},
                          {u"headers"_s, headers}};
    // The two tracks travel as a pair: with only one of them set, neither key is sent.
    if (request.dialogSubtitleUrl && request.infoSubtitleUrl) {
        arguments.insert(u"dialogSubtitleUrl"_s, *request.dialogSubtitleUrl);
        arguments.insert(u"infoSubtitleUrl"_s, *request.infoSubtitleUrl);
    }
    if (request.bitrateKbps > 0)
        arguments.insert(u"bitrateKbps"_s, request.bitrateKbps);
    // Every preference other than original is sent as "dub".
    if (request.preferredAudio != AudioPreference::original)
        arguments.insert(u"preferredAudio"_s, u"dub"_s);
    if (request.nextEpisodeTitle)
        arguments.insert(u"nextEpisodeTitle"_s, *request.nextEpisodeTitle);
    if (request.autoplayNext)
        arguments.insert(u"autoplayNext"_s, true);
    if (!request.variants.isEmpty())
        arguments.insert(u"variants"_s, jsonList(request.variants));
    if (!request.episodes.isEmpty())
        arguments.insert(u"episodes"_s, jsonList(request.episodes));
    if (request.selectedVariantId)
        arguments.insert(u"selectedVariantId"_s, *request.selectedVariantId);
    if (request.thumbnails)
        arguments.insert(u"thumbnails"_s, request.thumbnails->toJson().toVariantMap());
    if (request.lighterVariantId)
        arguments.insert(u"lighterVariantId"_s, *request.lighterVariantId);
    // A single mirror leaves nothing to switch to, so the key needs at least two.
    if (request.mirrors.size() >= 2)
        arguments.insert(u"mirrors"_s, jsonList(request.mirrors));
    if (!suggestActions.empty()) {
        QStringList names;
        // std::set iterates in enum order, so "download" comes before "speedTest" however the
        // options were filled.
        for (const PlayerSuggestion suggestion : suggestActions)
            names.append(playerSuggestionName(suggestion));
        arguments.insert(u"suggestActions"_s, names);
    }
    if (style) {
        arguments.insert(u"subtitleStyle"_s, style->normalized().toJson().toVariantMap());
        arguments.insert(u"subtitlesOn"_s, style->show);
    }
    if (matchFrameRate)
        arguments.insert(u"matchFrameRate"_s, *matchFrameRate);
    // Inserting a whole map overwrites keys that are already there, so this has to stay the last
    // insertion for the gesture settings to win.
    arguments.insert(request.gestures.toJson().toVariantMap());
    return arguments;
}

AndroidPlayerEngine::AndroidPlayerEngine(channel::BinaryMessenger& messenger, AndroidPlayerEngineOptions options,
                                         QObject* parent)
    : PlayerEngine(parent),
      options_(std::move(options)),
      methods_(QString::fromUtf16(kPlayerChannelName), messenger),
      events_(QString::fromUtf16(kPlayerEventsChannelName), messenger) {}

// Does not send "dispose" to the native player; that is left to dispose(). Members are destroyed
// in reverse order, so the subscription goes before the event channel it came from.
AndroidPlayerEngine::~AndroidPlayerEngine() = default;

// A disposed engine or a faulty request throws before any reader runs. The request is taken by
// value, so it lives in the coroutine across the waits and can be replaced by a copy with other
// gestures.
QCoro::Task<> AndroidPlayerEngine::open(PlaybackRequest request) {
    if (disposed_)
        throw PlayerStateError(kDisposedMessage);
    if (const std::optional<QString> problem = playbackRequestProblem(request))
        throw PlayerFailure(kBadArgs, *problem);
    // The readers run one after the other, and a failure in one does not stop the next, because
    // readOptional turns it into none.
    const std::optional<SubtitleStyle> style = co_await readOptional(options_.loadSubtitleStyle);
    const std::optional<bool> matchFrameRate = co_await readOptional(options_.matchFrameRate);
    const std::optional<PlayerGestureSettings> gestures = co_await readOptional(options_.loadGestures);
    // Released while the readers ran: the native player is gone.
    if (disposed_)
        throw PlayerStateError(kDisposedMessage);
    // This is what onChannelEvent compares reported styles with. When the reader gave nothing it
    // is none, and the first style reported then counts as a change.
    lastStyle_ = style;
    // Without loaded gestures the request keeps the ones it came with.
    if (gestures)
        request = request.copyWith({.gestures = *gestures});
    co_await call(u"open"_s, requestArguments(request, style, matchFrameRate, options_.suggestActions));
}

QCoro::Task<> AndroidPlayerEngine::replaceUrl(QString url, double positionSec) {
    if (disposed_)
        throw PlayerStateError(kDisposedMessage);
    // A refused link fails here with kBadArgs, and nothing is sent to the native player.
    if (!isAllowedPlaybackUrl(url))
        throw PlayerFailure(kBadArgs, kBadUrlMessage);
    co_await call(u"replaceUrl"_s, replaceUrlArguments(url, positionSec));
}

// After dispose() this returns quietly, as stop() does, since nothing is left to pause. open() and
// replaceUrl() throw instead, because their caller expects playback.
QCoro::Task<> AndroidPlayerEngine::pause() {
    if (disposed_)
        co_return;
    co_await call(u"pause"_s);
}

QCoro::Task<> AndroidPlayerEngine::stop(std::optional<QString> message) {
    if (disposed_)
        co_return;
    co_await call(u"stop"_s, stopArguments(message));
}

QCoro::Task<> AndroidPlayerEngine::dispose() {
    if (disposed_)
        co_return;
    // Set before the wait, so a second dispose() or another command arriving meanwhile sees it.
    // The engine stays disposed even when the call below fails.
    disposed_ = true;
    // No event follows a release.
    subscription_.reset();
    co_await call(u"dispose"_s);
}

QCoro::Task<> AndroidPlayerEngine::call(QString method, QVariant arguments) {
    // `method` is a by-value parameter, so it is still there for the check after the reply has
    // arrived.
    requireChannelSuccess(co_await methods_.invokeMethod(method, std::move(arguments)), method);
}

// Qt calls this for a connection to any signal of the object. Only `event` starts the stream, so a
// listener connected to suggestion or eventFailed alone does not start it.
void AndroidPlayerEngine::connectNotify(const QMetaMethod& signal) {
    if (signal == QMetaMethod::fromSignal(&PlayerEngine::event))
        listen();
}

void AndroidPlayerEngine::listen() {
    // Further connections to `event` share the one subscription, and a connection made after
    // dispose() starts nothing.
    if (subscription_ || disposed_)
        return;
    // The callbacks hold a bare `this`, so the subscription must not outlast the engine; dispose()
    // resets it and otherwise it is destroyed with the members.
    subscription_ = events_.listen({}, {.onEvent = [this](const QVariant& value) { onChannelEvent(value); },
                                        .onError = [this](const channel::MethodResponse& problem) {
                                            onChannelProblem(problem);
                                        }});
}

void AndroidPlayerEngine::onChannelEvent(const QVariant& value) {
    ChannelPlayerEvent read;
    // Only the reading is inside the try, so an exception thrown by a listener is not reported as
    // an unreadable event. A bad event is skipped and the subscription stays in place.
    try {
        read = readChannelEvent(value);
    } catch (...) {
        emit eventFailed(describeError(std::current_exception()));
        return;
    }
    // A dropped event is std::monostate, which matches none of these branches and so ends here
    // without a signal.
    if (const auto* changed = std::get_if<PlayerStyleChanged>(&read)) {
        // A style equal to the last known one is ignored. A new one is stored before the callback
        // runs, and also when no callback is set, so the next comparison uses it.
        if (lastStyle_ == changed->style)
            return;
        lastStyle_ = changed->style;
        if (options_.onSubtitleStyleChanged)
            options_.onSubtitleStyleChanged(changed->style);
    } else if (const auto* mirror = std::get_if<PlayerMirrorChanged>(&read)) {
        if (options_.onMirrorChanged)
            options_.onMirrorChanged(mirror->mirrorId);
    } else if (const auto* made = std::get_if<PlayerSuggestionEvent>(&read)) {
        emit suggestion(*made);
    } else if (const auto* playerEvent = std::get_if<PlayerEvent>(&read)) {
        emit event(*playerEvent);
    }
}

void AndroidPlayerEngine::onChannelProblem(const channel::MethodResponse& problem) {
    // An error reply goes out as a PlayerError through `event`, so listeners treat it like an
    // error the player reported itself. Other problems concern the channel and go to eventFailed.
    if (problem.isError()) {
        emit event(PlayerError{.code = problem.error().code, .message = problem.error().message});
        return;
    }
    emit eventFailed(problem.isFailure() ? problem.failure().message()
                                         : u"Trình phát của thiết bị không phát sự kiện."_s);
}

}  // namespace tavirelo::player

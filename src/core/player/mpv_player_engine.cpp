/*
 * Plays media through one libmpv player, turning requests into options and loads, and libmpv's
 * signals into a status and events. open() and replaceUrl() check their input and end in load(),
 * which waits for configure(), sets the request's options and then runs libmpv's open beside the
 * redirect check. Most player signals pass through the mapper, whose events return by
 * handleMapped(), and status edits go through change(). While the redirect check or a subtitle
 * load is pending, log lines are held back, so that each is judged against the right source. Code
 * that resumes after a wait must test its alive token, and in load() also the load serial, before
 * it touches the engine.
 */
#include "core/player/mpv_player_engine.h"

#include "core/player/media_redirects.h"
#include "core/player/media_tls_roots.h"
#include "core/player/playback_guards.h"
#include "toolkit/async/detached.h"

#include <QCoro/QCoroFuture>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QUrl>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tavirelo::player {

namespace {

constexpr std::chrono::seconds kTickPeriod{1};
// Two seconds apart, so a stats sample comes with every second tick; both timers start together in
// startTimers().
constexpr std::chrono::seconds kStatsPeriod{2};

// Remote streams need secure HTTP, TCP under it, decryption of HLS keys and inline data; plain HTTP only for a
// stream of this machine's loopback server (the only plain address a request may name), so that neither a
// playlist nor anything it names reads from the network in the clear.
const QString kSecureProtocols = QStringLiteral("https,tls,tcp,crypto,data");
// load() sets stream-lavf-o anew for each source and has to repeat this part, because setting the
// option replaces its whole earlier value.
const QString kStreamReconnect = QStringLiteral("reconnect=1,reconnect_streamed=1,reconnect_delay_max=5");

// The constructor passes an empty address, as no request is known yet; load() passes the request's
// own.
QString protocolWhitelist(const QString& firstUrl) {
    return mediaProtocolWhitelist(firstUrl, kSecureProtocols);
}

// The brackets are libmpv's quoting for a value inside a key=value list. With only "file" allowed,
// a playlist on disk cannot lead to a network address.
const QString kLocalFileWhitelist = QStringLiteral("protocol_whitelist=[file]");

// A downloaded episode: the video, and the subtitles when there are some, are files of this machine that exist,
// given as file addresses or, for the subtitle files the app writes or reads, as absolute paths.
std::optional<QString> localFileRequestProblem(const PlaybackRequest& request) {
    // A path such as /data/a.srt parses as a URL without a scheme, so it is accepted only through
    // the second branch, which subtitles may use and the video may not. Text containing "://"
    // never counts as a path.
    const auto isLocalFile = [](const QString& text, bool allowPath) {
        const QUrl url(text);
        QString path;
        if (url.isLocalFile())
            path = url.toLocalFile();
        else if (allowPath && !text.contains(QLatin1String("://")) && QDir::isAbsolutePath(text))
            path = text;
        // A folder or a missing file fails here, and so does text that gave no path at all.
        return !path.isEmpty() && QFileInfo(path).isFile();
    };
    if (!isLocalFile(request.url, false))
        return QStringLiteral("Link phát không hợp lệ.");
    // An absent or empty subtitle address means there is none and is no problem.
    for (const std::optional<QString>& subtitle : {request.subtitleUrl, request.alwaysOnSubtitleUrl}) {
        if (subtitle && !subtitle->isEmpty() && !isLocalFile(*subtitle, true))
            return QStringLiteral("Link phụ đề không hợp lệ.");
    }
    return std::nullopt;
}

// Applied by configure() once the player runs, so demuxer-max-back-bytes here replaces the 400 MiB
// (419430400 bytes) given at creation. An option of the same name from the video output wins over
// the value here.
const MpvOptions kBaseOptions{
    {QStringLiteral("target-colorspace-hint"), QStringLiteral("no")},
    {QStringLiteral("target-prim"), QStringLiteral("bt.709")},
    {QStringLiteral("target-trc"), QStringLiteral("bt.1886")},
    {QStringLiteral("tone-mapping"), QStringLiteral("bt.2390")},
    {QStringLiteral("hdr-compute-peak"), QStringLiteral("yes")},
    {QStringLiteral("sub-ass-override"), QStringLiteral("no")},
    {QStringLiteral("embeddedfonts"), QStringLiteral("yes")},
    {QStringLiteral("sub-auto"), QStringLiteral("no")},
    {QStringLiteral("cache"), QStringLiteral("yes")},
    {QStringLiteral("cache-secs"), QStringLiteral("300")},
    {QStringLiteral("demuxer-readahead-secs"), QStringLiteral("120")},
    {QStringLiteral("demuxer-max-back-bytes"), QStringLiteral("64MiB")},
    {QStringLiteral("network-timeout"), QStringLiteral("30")},
    {QStringLiteral("stream-lavf-o"), kStreamReconnect},
};

// "auto" and "no" are settings of libmpv's track choice, not tracks, so they must neither be
// listed nor stored as the current track.
bool isRealTrackId(const QString& id) {
    return !id.isEmpty() && id != u"auto" && id != u"no";
}

// The user agent (the last of any letter case) and the other headers in their order.
QPair<std::optional<QString>, QStringList> splitUserAgent(const QMap<QString, QString>& headers) {
    // QMap walks its keys in ascending, case-sensitive order: with both "User-Agent" and
    // "user-agent" present, the lower-case one comes later and its value is kept.
    std::optional<QString> userAgent;
    QStringList others;
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        if (it.key().toLower() == u"user-agent")
            userAgent = it.value();
        else
            others.append(it.key() + QStringLiteral(": ") + it.value());
    }
    return {userAgent, others};
}

QString yesNo(bool value) {
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

void print(const QString& line) {
    qDebug().noquote() << withoutQueries(line);
}

}  // namespace

// Worked out once per process, and a failure is remembered too: an empty result stays empty, and
// every engine then starts with libmpv's configuration turned off.
QString mpvHomeFolder() {
    static const QString path = [] {
        const QDir home(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/mpv"));
        const QString fonts = home.filePath(QStringLiteral("fonts"));
        // Creates the parent folder as well, and succeeds when both exist already.
        if (!QDir().mkpath(fonts))
            return QString();
        // Only the fonts: a configuration, script or saved position found here is never libmpv's to read.
        for (const QFileInfo& entry :
             home.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            // A link named "fonts" is not kept, since it could lead to a folder with other
            // content; it falls through to the removal below.
            if (entry.fileName() == u"fonts" && entry.isDir() && !entry.isSymLink())
                continue;
            // A link to a folder is removed as a file, which deletes the link itself; recursive
            // removal is kept for real folders, so nothing outside this one is emptied.
            const bool removed = entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                                                      : QFile::remove(entry.filePath());
            // One entry left behind is enough to give the folder up, because libmpv would be
            // pointed at a place with foreign content.
            if (!removed) {
                print(QStringLiteral("mpv: không dọn được thư mục của trình phát: ") + entry.fileName());
                return QString();
            }
        }
        for (const QFileInfo& font : QDir(QStringLiteral(":/fonts")).entryInfoList({QStringLiteral("*.ttf")})) {
            const QString target = fonts + QLatin1Char('/') + font.fileName();
            // A missing target has size 0 and is therefore written; a file of the full size is
            // taken as complete.
            if (QFileInfo(target).size() == font.size())
                continue;  // written by an earlier run
            QFile source(font.filePath());
            // QSaveFile writes beside the target and renames on commit, so a run that breaks off
            // halfway leaves no partial font under the final name.
            QSaveFile file(target);
            if (!source.open(QIODevice::ReadOnly) || !file.open(QIODevice::WriteOnly) ||
                file.write(source.readAll()) != font.size() || !file.commit()) {
                print(QStringLiteral("mpv: không ghi được phông phụ đề: ") + file.errorString());
                return QString();
            }
        }
        return home.path();
    }();
    return path;
}

// Returns before the player is fully set up: configure() runs on detached and may wait for the
// video output. A load asked for meanwhile waits in configured().
MpvPlayerEngine::MpvPlayerEngine(MpvEngineOptions options, QObject* parent)
    : SwitchableDesktopPlayerEngine(parent),
      clock_(options.clock),
      tls_(mediaTls(options.tlsRootsFile)),
      localFiles_(options.localFiles),
      output_(options.output ? std::move(options.output) : std::make_unique<TextureVideoOutput>()),
      onVideoOutputFailed_(std::move(options.onVideoOutputFailed)),
      audioPassthrough_(std::move(options.audioPassthrough)) {
    // libass takes its fonts from "fonts" in libmpv's own folder (libmpv 0.35 has no option naming a fonts
    // folder; later ones default to the same place): that folder is ours and holds nothing else, so its
    // configuration is read only when it could be set. Without it libmpv reads none.
    const QString home = mpvHomeFolder();
    // These go in while libmpv is created, since the configuration folder and script loading count
    // from its start. keep-open makes libmpv pause at the end of a file instead of closing it, so
    // load() has to clear the pause for the next one. "ao" is added only when the caller names an
    // output; otherwise libmpv chooses.
    MpvOptions creation{{QStringLiteral("config"), yesNo(!home.isEmpty())},
                        {QStringLiteral("config-dir"), home},
                        {QStringLiteral("load-scripts"), QStringLiteral("no")},
                        {QStringLiteral("load-osd-console"), QStringLiteral("no")},
                        {QStringLiteral("load-stats-overlay"), QStringLiteral("no")},
                        {QStringLiteral("load-auto-profiles"), QStringLiteral("no")},
                        {QStringLiteral("ytdl"), QStringLiteral("no")},
                        {QStringLiteral("vo"), QStringLiteral("null")},
                        {QStringLiteral("title"), QStringLiteral("TAVIRELO")},
                        {QStringLiteral("sub-ass"), QStringLiteral("yes")},
                        {QStringLiteral("sub-visibility"), QStringLiteral("yes")},
                        {QStringLiteral("secondary-sub-visibility"), QStringLiteral("yes")},
                        {QStringLiteral("demuxer-max-bytes"), QStringLiteral("419430400")},
                        {QStringLiteral("demuxer-max-back-bytes"), QStringLiteral("419430400")},
                        {QStringLiteral("keep-open"), QStringLiteral("yes")},
                        {QStringLiteral("tls-verify"), QStringLiteral("yes")},
                        {QStringLiteral("demuxer-lavf-o"), protocolWhitelist(QString())}};
    if (!options.audioOutput.isEmpty())
        creation.append({QStringLiteral("ao"), options.audioOutput});
    player_ = std::make_unique<MpvPlayer>(creation);
    // Made before the signals are connected, because the slots use the mapper without testing for
    // null.
    mapper_ = std::make_unique<MpvEventMapper>([this](const PlayerEvent& event) { handleMapped(event); });
    status_.outputLabel = output_->label();
    connectPlayer();
    runDetached(configure());
}

// The coroutine runs at once up to its first wait, and by then it has used every member it needs;
// the rest only waits for the stop. After an earlier dispose() it returns immediately.
MpvPlayerEngine::~MpvPlayerEngine() {
    runDetached(dispose());
}

// Edits the status in place and signals once, however many fields the edit touches. Listeners can
// run inside the signal and may dispose the engine or open another source, so callers should not
// assume that nothing changed when this returns.
void MpvPlayerEngine::change(const std::function<void(DesktopPlayerStatus&)>& edit) {
    if (life_.isDisposed())
        return;
    edit(status_);
    emit statusChanged();
}

// Tests for disposal again even right after change(), since a listener of statusChanged may have
// disposed the engine.
void MpvPlayerEngine::emitEvent(const PlayerEvent& reported) {
    if (!life_.isDisposed())
        emit event(reported);
}

// The status is updated before the event goes out, so a listener that reads the status on an event
// finds the matching state or error.
void MpvPlayerEngine::handleMapped(const PlayerEvent& reported) {
    if (const auto* changed = std::get_if<PlayerStateChanged>(&reported)) {
        if (changed->state == PlayerState::playing)
            statsTracker_->onPlaybackStarted();
        change([&](DesktopPlayerStatus& status) { status.state = changed->state; });
    } else if (const auto* error = std::get_if<PlayerError>(&reported)) {
        change([&](DesktopPlayerStatus& status) { status.error = *error; });
    }
    emitEvent(reported);
}

// All connections have the engine as receiver, which lets dispose() cut them with a single
// disconnect.
void MpvPlayerEngine::connectPlayer() {
    MpvPlayer* player = player_.get();
    connect(player, &MpvPlayer::playingChanged, this, [this](bool value) { mapper_->onPlaying(value); });
    connect(player, &MpvPlayer::completedChanged, this, [this](bool value) { mapper_->onCompleted(value); });
    connect(player, &MpvPlayer::firstFrame, this, [this] { mapper_->onFirstFrame(); });
    connect(player, &MpvPlayer::bufferingChanged, this, [this](bool value) {
        statsTracker_->onBuffering(value, clock_.now());
        mapper_->onBuffering(value);
    });
    connect(player, &MpvPlayer::durationChanged, this, [this](double seconds) {
        mapper_->onDuration(seconds);
        // The mapper's duration is used instead of the raw value, so the status agrees with what
        // seekTo() and the stats calculate with.
        change([&](DesktopPlayerStatus& status) { status.durationSec = mapper_->durationSec(); });
    });
    connect(player, &MpvPlayer::positionChanged, this, [this](double seconds) {
        mapper_->onPosition(seconds);
        const double position = mapper_->positionSec();
        // The mapper hears each position, but the status changes only when isPositionStep()
        // accepts the distance from the last one sent. load() sets that mark to -1, so the last
        // source's position is not compared with the new one's.
        if (!isPositionStep(lastPositionSent_, position))
            return;
        lastPositionSent_ = position;
        change([&](DesktopPlayerStatus& status) { status.positionSec = position; });
    });
    connect(player, &MpvPlayer::bufferEndChanged, this,
            [this](double seconds) { change([&](DesktopPlayerStatus& status) { status.bufferedToSec = seconds; }); });
    connect(player, &MpvPlayer::volumeChanged, this,
            [this](double volume) { change([&](DesktopPlayerStatus& status) { status.volume = volume; }); });
    connect(player, &MpvPlayer::rateChanged, this,
            [this](double rate) { change([&](DesktopPlayerStatus& status) { status.rate = rate; }); });
    connect(player, &MpvPlayer::tracksChanged, this, &MpvPlayerEngine::onTracks);
    connect(player, &MpvPlayer::audioTrackChanged, this, [this](const QString& id) {
        // For "auto" or "no" the last real track id stays in the status.
        if (isRealTrackId(id))
            change([&](DesktopPlayerStatus& status) { status.audioTrackId = id; });
    });
    connect(player, &MpvPlayer::logLine, this, &MpvPlayerEngine::onLogLine);
    connect(player, &MpvPlayer::openFailed, this, &MpvPlayerEngine::onOpenFailed);
    connect(player, &MpvPlayer::settled, this, &MpvPlayerEngine::releaseSubtitleLines);
}

QCoro::Task<> MpvPlayerEngine::configure() {
    // Whatever happens, loads waiting for the options go on.
    struct OpenOnExit {
        // Its own copy of the latch, because the engine may be gone when this coroutine ends and
        // the destructor runs on each way out.
        network::Latch latch;
        ~OpenOnExit() { latch.open(); }
    } opener{configured_};
    // Taken before the first wait: afterwards the engine may no longer exist, and the token is the
    // one thing that can be asked.
    const AliveToken alive = life_.alive();
    MpvOptions outputOptions;
    try {
        outputOptions = co_await output_->attach(player_.get());
    } catch (...) {
        // Kept instead of thrown, since this coroutine runs detached and has no caller to catch
        // it; configured() throws it again in each load.
        if (alive)
            configureFailure_ = std::current_exception();
        co_return;
    }
    if (!alive)
        co_return;
    // Merges by name so that each option is set once: a name found in the base list gets the
    // output's value in its old place, and a new name goes to the end.
    MpvOptions options = kBaseOptions;
    for (const auto& [name, value] : outputOptions) {
        const auto same =
            std::find_if(options.begin(), options.end(), [&](const auto& entry) { return entry.first == name; });
        if (same != options.end())
            same->second = value;
        else
            options.append({name, value});
    }
    for (const auto& [name, value] : options)
        setOption(name, value);
}

// Catches only libmpv's refusals; any other exception passes through. Callers that can go on
// without the call ignore the result, while load() uses it to end a load that never began. A call
// made after the player was disposed also ends here as a printed line.
bool MpvPlayerEngine::attempt(const QString& failurePrefix, const std::function<void()>& call) {
    try {
        call();
        return true;
    } catch (const MpvFailure& failure) {
        print(failurePrefix + failure.message());
        return false;
    }
}

void MpvPlayerEngine::setOption(const QString& name, const QString& value) {
    attempt(QStringLiteral("mpv: không đặt được ") + name + QStringLiteral(": "),
            [&] { player_->setProperty(name, value); });
}

void MpvPlayerEngine::runCommand(const QStringList& arguments) {
    // value(0) gives an empty name for an empty list, where at(0) would assert.
    attempt(QStringLiteral("mpv: không chạy được lệnh ") + arguments.value(0) + QStringLiteral(": "),
            [&] { player_->command(arguments); });
}

// Throws when the video output could not be attached, so the error reaches whoever asked for the
// load. If the engine went away during the wait it returns normally, and the caller must test its
// own token.
QCoro::Task<> MpvPlayerEngine::configured() {
    const AliveToken alive = life_.alive();
    co_await configured_.wait();
    if (alive && configureFailure_)
        std::rethrow_exception(configureFailure_);
}

std::optional<double> MpvPlayerEngine::numberProperty(const QString& name) const {
    return parseMpvNumber(player_->property(name));
}

// Rejected input ends the call by an exception from rejectArgs(), before the old request or the
// audio choice is replaced.
QCoro::Task<> MpvPlayerEngine::open(PlaybackRequest request) {
    if (life_.isDisposed())
        co_return;
    if (const std::optional<QString> problem =
            localFiles_ ? localFileRequestProblem(request) : playbackRequestProblem(request, true))
        rejectArgs(*problem);
    // Has to be asked before the status takes the new request, as it compares the two. An in-place
    // switch keeps the wanted audio, the stats and the byte count; anything else starts them
    // afresh.
    if (isInPlaceSwitch(status_.request, request)) {
        statsTracker_->onSourceChanged();
    } else {
        wantedAudio_.reset();
        statsTracker_ = std::make_unique<PlaybackStatsTracker>();
        byteEstimator_.reset();
    }
    // Lets the first usable track list of the new source choose the audio again.
    audioChosen_ = false;
    change([&](DesktopPlayerStatus& status) { status = statusForOpen(status, request); });
    co_await load(request.resumeSec);
}

// Moves the current request to another address and keeps the rest of it, such as headers and
// subtitles. Without a current request it does nothing.
QCoro::Task<> MpvPlayerEngine::replaceUrl(QString url, double positionSec) {
    if (life_.isDisposed() || !status_.request)
        co_return;
    if (!isAllowedPlaybackUrl(url))
        rejectArgs(QStringLiteral("Link phát không hợp lệ."));
    audioChosen_ = false;
    // An earlier choice stays; without one, the track playing now becomes the wish, so the sound
    // remains the same across addresses.
    if (!wantedAudio_)
        wantedAudio_ = status_.currentAudioTrack();
    // The request stores whole seconds while the load gets the exact position: for 83.6 the
    // request says 84 and playback starts at 83.6.
    const PlaybackRequest request =
        status_.request->copyWith({.url = url, .resumeSec = int(std::lround(positionSec))});
    statsTracker_->onSourceChanged();
    change([&](DesktopPlayerStatus& status) {
        status.request = request;
        status.error.reset();
        status.stopMessage.reset();
        status.positionSec = positionSec;
    });
    co_await load(positionSec);
}

// Clears what belongs to the last load, waits for the setup, sets the options and starts playback.
// The options must be set before player_->load(), because libmpv reads them as it opens the file.
QCoro::Task<> MpvPlayerEngine::load(double startSec) {
    // The last load may still report its end while this one resolves its address: that end is not this one's.
    if (!life_.isDisposed())
        player_->forgetLoad();
    // An earlier load may still be waiting for its redirect check; it will return on the serial
    // test without clearing this, so it is cleared here.
    checking_ = false;
    heldFailure_.reset();
    subtitleApplied_ = false;
    lastPositionSent_ = -1;
    mapper_->reset(startSec);
    const AliveToken alive = life_.alive();
    // Marks this load as the newest. If load 1 still waits when load 2 starts, load 1 wakes to
    // find 1 != 2 and returns before it touches the player.
    const quint64 serial = ++loadSerial_;
    co_await configured();
    if (!alive)
        co_return;
    if (audioPassthrough_) {
        bool passthrough = false;
        try {
            // Asked anew at each load, so a changed setting takes effect with the next source.
            // Both options below are set when it is off too, because they outlast the load that
            // set them.
            passthrough = co_await audioPassthrough_();
        } catch (...) {
            passthrough = false;  // a reader that fails counts as off
        }
        if (!alive)
            co_return;
        setOption(QStringLiteral("audio-spdif"),
                  passthrough ? QStringLiteral("ac3,eac3,dts,dts-hd,truehd") : QString());
        setOption(QStringLiteral("audio-exclusive"), yesNo(passthrough));
    }
    const MediaTls tls = co_await tls_;
    // From here until the redirect check is awaited there is no other wait, so the options set and
    // the address loaded belong to the same request.
    if (!alive || serial != loadSerial_)
        co_return;
    setOption(QStringLiteral("tls-ca-file"), tls.rootsFile);
    // A copy, taken after the waits: it is the newest request, and later edits of the status
    // cannot change it during this load.
    const PlaybackRequest request = *status_.request;
    const auto [userAgent, headers] = splitUserAgent(request.headers);
    if (userAgent)
        setOption(QStringLiteral("user-agent"), *userAgent);
    // Passed as a list, since in the option's text form a comma separates headers and would split
    // a value that contains one.
    attempt(QStringLiteral("mpv: không đặt được http-header-fields: "),
            [&] { player_->setStringList(QStringLiteral("http-header-fields"), headers); });
    const QString whitelist = localFiles_ ? kLocalFileWhitelist : protocolWhitelist(request.url);
    // The same whitelist goes to the demuxer, which opens what a playlist names, and below to the
    // stream that opens the address itself.
    setOption(QStringLiteral("demuxer-lavf-o"), whitelist);
    // An https address's redirects are checked here, beside libmpv's open of the address as given, which follows
    // none of them: what plays meanwhile is that address's own answer, and a redirect goes only where the check
    // allowed it.
    const bool checked = QUrl(request.url).scheme() == u"https";
    // For a local file this gives
    // "reconnect=1,reconnect_streamed=1,reconnect_delay_max=5,protocol_whitelist=[file]", without
    // max_redirects, since its scheme is not https.
    setOption(QStringLiteral("stream-lavf-o"), kStreamReconnect + QLatin1Char(',') + whitelist +
                                                   (checked ? QStringLiteral(",max_redirects=0") : QString()));
    // Rounded to milliseconds in plain decimals: 83.4567 becomes "83.457". "none" clears the start
    // left by the load before, which would otherwise apply to this file.
    setOption(QStringLiteral("start"), startSec > 0 ? QString::number(std::round(startSec * 1000) / 1000, 'f', 3)
                                                    : QStringLiteral("none"));
    // libmpv picks a track of its own in every file, which the audio choice keeps or replaces (the id chosen in
    // the last file may name none here).
    setOption(QStringLiteral("aid"), QStringLiteral("auto"));
    // A load plays at once, also after a pause; libmpv reports no change when it was playing already.
    setOption(QStringLiteral("pause"), QStringLiteral("no"));
    mapper_->onPlaying(true);
    heldLines_.clear();  // lines of the last load's subtitles
    std::optional<QCoro::Task<ResolvedMediaAddress>> check;
    // The task begins its work when it is created, so the check runs while libmpv opens the
    // address; its result is collected further down.
    if (checked)
        check = resolveMediaRedirects(request.url, request.headers, tls.configuration, clock_.timers());
    checking_ = checked;  // until the check ends, libmpv's failure and lines of the load are held
    // When libmpv refuses the command itself, no end of file will follow to report the failure, so
    // the mapper is told here. The timers have not started yet.
    if (!attempt(QStringLiteral("mpv: không mở được nguồn phát: "), [&] { player_->load(request.url); })) {
        checking_ = false;
        mapper_->onOpenFailed(QString());
        co_return;
    }
    startTimers();
    if (!check)
        co_return;
    const ResolvedMediaAddress address = co_await std::move(*check);
    // Another load may have begun during the check; the flags and held lines are then that load's
    // and must be left alone.
    if (!alive || serial != loadSerial_)
        co_return;
    checking_ = false;
    // Emptied as it is read, so a held failure is told at most once. In the refusal and redirect
    // branches it is dropped, because it concerned only the address as given.
    const std::optional<QString> failure = std::exchange(heldFailure_, std::nullopt);
    if (!address.refusal.isEmpty()) {
        // The refusal ends the load even when the given address had begun to play, since
        // onOpenFailed() stops the player.
        heldLines_.clear();
        onOpenFailed(QStringLiteral("chuyển hướng bị từ chối: ") + address.refusal);
    } else if (address.url != request.url) {
        // The second load starts at the address the check arrived at and keeps the options set
        // above, max_redirects=0 included, so libmpv follows no further redirect. The status keeps
        // the request as given.
        heldLines_.clear();  // the given address's refusal to libmpv, which followed no redirect
        if (!attempt(QStringLiteral("mpv: không mở được nguồn phát: "), [&] { player_->load(address.url); }))
            onOpenFailed(QString());
    } else {
        // The lines come before the failure, so the mapper knows what libmpv logged when it hears
        // that the open failed.
        releaseHeldLines();
        // A line told may have made the listener open the next source: the failure is then this load's no more.
        if (failure && alive && serial == loadSerial_)
            onOpenFailed(*failure);
    }
}

void MpvPlayerEngine::onOpenFailed(const QString& reason) {
    if (checking_) {
        heldFailure_ = reason;  // told once the check allowed the address
        return;
    }
    print(QStringLiteral("mpv: không phát được nguồn: ") + reason);
    stopTimers();
    runCommand({QStringLiteral("stop")});  // a playlist goes no further
    // Told last: a listener may answer the failure by opening the next source, and a stop sent
    // after that would end the new load.
    mapper_->onOpenFailed(reason);
}

// Never returns normally: it stops what plays, marks the status failed, sends both events and
// throws. Code after a call to it is not reached.
void MpvPlayerEngine::rejectArgs(const QString& message) {
    const PlayerError error{kBadArgs, message, false, false};
    if (!life_.isDisposed()) {
        try {
            player_->command({QStringLiteral("stop")});
        } catch (const MpvFailure&) {
            // The player stays as it was; the rejection stands.
        }
    }
    stopTimers();
    // The events below go out directly and not through handleMapped(), so the status has to be set
    // here, ahead of them.
    change([&](DesktopPlayerStatus& status) {
        status.state = PlayerState::failed;
        status.error = error;
    });
    emitEvent(PlayerStateChanged{PlayerState::failed});
    emitEvent(error);
    throw PlayerFailure(kBadArgs, message);
}

void MpvPlayerEngine::startTimers() {
    // A second load may start while the timers of the first still run; without this both pairs
    // would go on ticking.
    stopTimers();
    tickTimer_ = clock_.periodic(kTickPeriod, this, [this] { mapper_->tick(); });
    statsTimer_ = clock_.periodic(kStatsPeriod, this, [this] { pollStats(); });
}

void MpvPlayerEngine::stopTimers() {
    // Walks over the addresses of the members so that each is set to null, which makes a repeated
    // call harmless.
    for (Timer** timer : {&tickTimer_, &statsTimer_}) {
        if (*timer) {
            (*timer)->stop();
            (*timer)->dispose();
            *timer = nullptr;
        }
    }
}

void MpvPlayerEngine::pollStats() {
    if (life_.isDisposed())
        return;
    const QDateTime now = clock_.now();
    const std::optional<double> cacheSpeed = numberProperty(QStringLiteral("cache-speed"));
    statsTracker_->sample(numberProperty(QStringLiteral("demuxer-cache-duration")), cacheSpeed);
    const QString host = status_.request ? QUrl(status_.request->url).host() : QString();
    // Bytes from this machine's own server did not cross the network, so they count as a rate of 0
    // in the total; the cache speed itself still goes to the stats tracker.
    const bool local = host == u"127.0.0.1" || host == u"localhost";
    byteEstimator_.addRate(local ? std::optional<double>(0) : cacheSpeed, now);
    PlayerStats stats = statsTracker_->snapshot(now);
    stats.networkBytes = byteEstimator_.total();
    double bitrate = status_.sourceBitrateKbps;
    // Estimated from size and length when no bitrate is known: 1,350,000,000 bytes over 5400 s
    // give 1,350,000,000 * 8 / 1000 / 5400 = 2000 kbit/s. A positive value stays in the status and
    // is not worked out again; without a file size it stays as it was.
    if (bitrate <= 0 && mapper_->durationSec() > 0) {
        const std::optional<double> fileSize = numberProperty(QStringLiteral("file-size"));
        if (fileSize && *fileSize > 0)
            bitrate = *fileSize * 8 / 1000 / mapper_->durationSec();
    }
    change([&](DesktopPlayerStatus& status) {
        status.stats = stats;
        status.sourceBitrateKbps = bitrate;
    });
    emitEvent(stats);
}

// Runs for each track list libmpv sends, several per load. The lists in the status follow each
// usable one, while the audio choice and the subtitle load happen once per load.
void MpvPlayerEngine::onTracks(const QList<MpvTrack>& tracks) {
    if (life_.isDisposed() || !status_.request)
        return;
    const PlaybackRequest& request = *status_.request;
    QList<AudioTrackInfo> audio;
    std::optional<AudioTrackInfo> playingAudio;  // libmpv's own choice
    int embeddedSubtitles = 0;
    bool hasVideo = false;
    for (const MpvTrack& track : tracks) {
        if (!isRealTrackId(track.id))
            continue;
        if (track.type == u"audio") {
            audio.append({track.id, track.title, track.language, track.codec, track.channels, track.isDefault});
            if (track.selected)
                playingAudio = audio.last();
        } else if (track.type == u"sub" && !track.external) {
            // Subtitles added by address are left out here, as they are the engine's own; the
            // request's subtitle address accounts for them below.
            ++embeddedSubtitles;
        } else if (track.type == u"video") {
            hasVideo = true;
        }
    }
    audio = oneTrackPerSound(dropEmbeddedDuplicateTracks(audio),
                             playingAudio ? std::optional(playingAudio->id) : std::nullopt);
    // A list with neither sound nor picture comes while a load starts: the media's tracks are not known yet, and
    // an in-place switch keeps listing the last file's meanwhile.
    if (audio.isEmpty() && !hasVideo)
        return;
    const bool loadExternal = request.subtitleUrl && !request.subtitleUrl->isEmpty();
    change([&](DesktopPlayerStatus& status) {
        status.audioTracks = audio;
        status.hasSubtitles = embeddedSubtitles >= 1 || loadExternal;
    });
    // The choice waits for libmpv's own pick, which comes in a later list when this one has none yet.
    if (!audioChosen_ && playingAudio) {
        // Set before "aid" changes: the change brings a new track list, and a second pass would
        // override a track the user has picked since.
        audioChosen_ = true;
        // The wanted track comes first, whether picked by the user or carried over from the last
        // source, then the preferred one. When neither is found, libmpv's pick stays.
        std::optional<AudioTrackInfo> wanted = wantedAudio_ ? matchAudioTrack(audio, *wantedAudio_) : std::nullopt;
        if (!wanted)
            wanted = pickPreferredAudioTrack(audio);
        // Each variant of an HLS stream carries its own copy of the sound; moving to another variant's copy makes
        // libmpv fetch that variant too, and once the demuxer has read to the end the new copy never comes and
        // playback waits for it for good. The copy that plays already is as good.
        if (wanted && !isSameAudio(*playingAudio, *wanted))
            setOption(QStringLiteral("aid"), wanted->id);
    }
    if (subtitleApplied_)
        return;
    // Set before the subtitle is added, because adding it changes the track list and leads back
    // into this method.
    subtitleApplied_ = true;
    // With subtitles on, the normal file is loaded and shown. Off with an always-on file, that
    // file is loaded and shown instead. Off without one, the normal file is loaded but hidden, so
    // turning subtitles on needs only the visibility.
    const bool alwaysOn =
        !status_.subtitlesEnabled && request.alwaysOnSubtitleUrl && !request.alwaysOnSubtitleUrl->isEmpty();
    if (loadExternal)
        addSubtitle(alwaysOn ? *request.alwaysOnSubtitleUrl : *request.subtitleUrl, QStringLiteral("external"),
                    QStringLiteral("auto"));
    setOption(QStringLiteral("sub-visibility"), yesNo(status_.subtitlesEnabled || (loadExternal && alwaysOn)));
}

void MpvPlayerEngine::addSubtitle(const QString& url, const QString& title, const QString& language) {
    // libmpv reads the file on its own thread: a slow or large subtitle never holds the UI thread.
    ++subtitleLoads_;
    const bool issued = attempt(QStringLiteral("mpv: không thêm được phụ đề: "), [&] {
        player_->commandAsync({QStringLiteral("sub-add"), url, QStringLiteral("select"), title, language},
                              [this](const std::optional<QString>& failure) { subtitleLoaded(failure); });
    });
    // A command that was not taken gets no reply, so its count is withdrawn here; otherwise log
    // lines would be held for good.
    if (!issued)
        --subtitleLoads_;
}

// Runs once for each accepted sub-add. The count drops on success and failure alike, and only the
// last outstanding reply starts the settling.
void MpvPlayerEngine::subtitleLoaded(const std::optional<QString>& failure) {
    --subtitleLoads_;
    if (failure) {
        // Stays set until the lines are settled, so when loads overlap, one failure marks the
        // whole group and all lines held in that time are dropped.
        subtitleLoadFailed_ = true;
        print(QStringLiteral("mpv: không thêm được phụ đề: ") + *failure);
    }
    // The lines the load logged come after its reply: the decision waits until libmpv has told everything.
    subtitleSettling_ = subtitleLoads_ == 0;
}

// Hears every settled signal but acts only on the first one after the last subtitle reply.
void MpvPlayerEngine::releaseSubtitleLines() {
    if (!subtitleSettling_)
        return;
    // Cleared first, because releaseHeldLines() keeps holding while it is set.
    subtitleSettling_ = false;
    // The lines logged while a subtitle failed to load are that subtitle's (its 404 is not the film's); when
    // every subtitle loaded they were the film's.
    if (std::exchange(subtitleLoadFailed_, false))
        heldLines_.clear();
    releaseHeldLines();
}

void MpvPlayerEngine::releaseHeldLines() {
    if (checking_ || subtitleLoads_ > 0 || subtitleSettling_)
        return;  // still held for another reason
    // The list is emptied before the loop, which runs over its own copy: a line told to the mapper
    // can lead to a new load, which clears or refills the member.
    for (const auto& [level, text] : std::exchange(heldLines_, {}))
        mapper_->onLog(level, text);
}

// Without an id, sub-remove takes the current subtitle track. A refusal does not stop the swap, as
// the new file is added with "select" and becomes the current one anyway.
void MpvPlayerEngine::swapSubtitle(const QString& url) {
    try {
        player_->command({QStringLiteral("sub-remove")});
    } catch (const MpvFailure& failure) {
        print(QStringLiteral("mpv: không gỡ được phụ đề cũ: ") + failure.message());
    }
    addSubtitle(url, QStringLiteral("TAVIRELO"), QStringLiteral("vi"));
}

void MpvPlayerEngine::onLogLine(const QString& prefix, const QString& level, const QString& text) {
    // Tested before any holding or dropping, since a broken video output concerns the engine and
    // not one source. It is reported once, and a new load does not clear the flag.
    if (isVideoOutputFailure(prefix, level, text) && !outputFailureReported_ && !life_.isDisposed() &&
        output_->reportsFailures()) {
        outputFailureReported_ = true;
        const QString message = prefix + QStringLiteral(": ") + text;
        print(QStringLiteral("mpv: đầu ra hình hỏng: ") + message);
        if (onVideoOutputFailed_)
            onVideoOutputFailed_(message);
    }
    if (!player_->hasStartedLoad())
        return;  // a load is being prepared or starting: the lines are the last one's, whose failure was told
    // The same three conditions as in releaseHeldLines(), and they must stay the same: otherwise
    // new lines would overtake held ones, or lines would be held with nothing left to release
    // them.
    if (checking_ || subtitleLoads_ > 0 || subtitleSettling_)
        heldLines_.append({level, text});
    else
        mapper_->onLog(level, text);
}

// Only asks libmpv; the state in the status follows when playingChanged comes back through the
// mapper.
QCoro::Task<> MpvPlayerEngine::pause() {
    if (!life_.isDisposed())
        setOption(QStringLiteral("pause"), QStringLiteral("yes"));
    co_return;
}

QCoro::Task<> MpvPlayerEngine::resume() {
    if (!life_.isDisposed())
        setOption(QStringLiteral("pause"), QStringLiteral("no"));
    co_return;
}

// Lets libmpv flip its own pause, so the result does not depend on a status that may lag behind
// it.
QCoro::Task<> MpvPlayerEngine::playOrPause() {
    if (!life_.isDisposed())
        runCommand({QStringLiteral("cycle"), QStringLiteral("pause")});
    co_return;
}

QCoro::Task<> MpvPlayerEngine::seekTo(double positionSec) {
    if (life_.isDisposed())
        co_return;
    // Kept within the media: with a length of 1400 s, 1500 becomes 1400 and -5 becomes 0. While
    // the length is unknown (0), only the lower bound applies.
    double target = std::max(positionSec, 0.0);
    if (mapper_->durationSec() > 0)
        target = std::min(target, mapper_->durationSec());
    statsTracker_->onSeek(clock_.now());
    // Set ahead of libmpv's answer, so the shown position moves at once; later positions from the
    // player replace it.
    change([&](DesktopPlayerStatus& status) { status.positionSec = target; });
    runCommand({QStringLiteral("seek"), QString::number(std::round(target * 1000) / 1000, 'f', 3),
                      QStringLiteral("absolute")});
    co_return;
}

// Counts from the mapper's position and leaves the bounds to seekTo(): 10 s back from second 4
// ends at 0.
QCoro::Task<> MpvPlayerEngine::seekBy(double deltaSec) {
    co_await seekTo(mapper_->positionSec() + deltaSec);
}

QCoro::Task<> MpvPlayerEngine::setRate(double rate) {
    if (!life_.isDisposed())
        setOption(QStringLiteral("speed"), QString::number(rate));
    co_return;
}

QCoro::Task<> MpvPlayerEngine::setVolume(double volume) {
    if (life_.isDisposed())
        co_return;
    // The status takes the volume from volumeChanged, not from here.
    setOption(QStringLiteral("volume"), QString::number(std::clamp(volume, 0.0, 100.0)));
    // Raising the volume ends a mute, while setting it to 0 leaves the mute as it is.
    if (status_.muted && volume > 0)
        co_await setMuted(false);
}

QCoro::Task<> MpvPlayerEngine::setMuted(bool muted) {
    if (life_.isDisposed())
        co_return;
    setOption(QStringLiteral("mute"), yesNo(muted));
    // Written by hand because the player has no signal for a change of mute.
    change([&](DesktopPlayerStatus& status) { status.muted = muted; });
}

QCoro::Task<> MpvPlayerEngine::selectAudioTrack(QString id) {
    if (life_.isDisposed())
        co_return;
    const auto known = std::find_if(status_.audioTracks.cbegin(), status_.audioTracks.cend(),
                                    [&](const AudioTrackInfo& track) { return track.id == id; });
    // Remembered even when the track cannot be selected now, so the next track choice can look for
    // it. For an unknown id only the id is kept.
    wantedAudio_ = known != status_.audioTracks.cend() ? *known : AudioTrackInfo{.id = id};
    // Asks libmpv's current list and not the one in the status, which can still show the last
    // file's tracks during a switch.
    const QList<MpvTrack> tracks = player_->tracks();
    if (std::any_of(tracks.cbegin(), tracks.cend(),
                    [&](const MpvTrack& track) { return track.type == u"audio" && track.id == id; }))
        setOption(QStringLiteral("aid"), id);
}

// With both a normal and an always-on file, text stays visible in either setting and the file is
// swapped; otherwise only the visibility changes.
QCoro::Task<> MpvPlayerEngine::setSubtitlesEnabled(bool enabled) {
    if (life_.isDisposed())
        co_return;
    const std::optional<PlaybackRequest>& request = status_.request;
    const bool both = request && request->alwaysOnSubtitleUrl && !request->alwaysOnSubtitleUrl->isEmpty() &&
                      request->subtitleUrl && !request->subtitleUrl->isEmpty();
    if (both) {
        // Before the first track list has arrived nothing is swapped: onTracks() then loads the
        // file that fits the setting stored below.
        if (enabled != status_.subtitlesEnabled && subtitleApplied_)
            swapSubtitle(enabled ? *request->subtitleUrl : *request->alwaysOnSubtitleUrl);
        setOption(QStringLiteral("sub-visibility"), QStringLiteral("yes"));
    } else {
        setOption(QStringLiteral("sub-visibility"), yesNo(enabled));
    }
    // Stored last, as the test above compares the new setting with the old one.
    change([&](DesktopPlayerStatus& status) { status.subtitlesEnabled = enabled; });
}

QCoro::Task<> MpvPlayerEngine::reloadSubtitle(QString url, bool generated, bool infoOnly) {
    if (life_.isDisposed() || !status_.request)
        co_return;
    // A generated file is either info-only or styled, never both; for one that is not generated
    // both flags are false.
    const PlaybackRequest request = status_.request->copyWith(
        {.subtitleUrl = url, .subtitleInfoOnly = generated && infoOnly, .subtitleStyled = generated && !infoOnly});
    // Checked before the status changes: a bad address throws and leaves playback and the current
    // subtitle as they are, unlike rejectArgs().
    if (const std::optional<QString> problem =
            localFiles_ ? localFileRequestProblem(request) : playbackRequestProblem(request, generated))
        throw PlayerFailure(kBadArgs, *problem);
    change([&](DesktopPlayerStatus& status) { status.request = request; });
    // The always-on file keeps the screen while subtitles are off; the new address is only
    // remembered, and setSubtitlesEnabled(true) loads it from the request.
    if (!status_.subtitlesEnabled && request.alwaysOnSubtitleUrl && !request.alwaysOnSubtitleUrl->isEmpty())
        co_return;
    swapSubtitle(url);
    setOption(QStringLiteral("sub-visibility"), yesNo(status_.subtitlesEnabled));
}

QCoro::Task<> MpvPlayerEngine::skipIntro() {
    // The value is a position in the media, not a length to jump by; 0 means there is no intro to
    // skip.
    if (!life_.isDisposed() && status_.request && status_.request->skipIntroSec > 0)
        co_await seekTo(status_.request->skipIntroSec);
}

QQuickItem* MpvPlayerEngine::buildVideo(QQuickItem* parent) {
    return output_->build(parent);
}

// Pauses and keeps the player, so the engine can still be used until dispose().
QCoro::Task<> MpvPlayerEngine::close() {
    if (life_.isDisposed())
        co_return;
    // Sent first, with the last position and length. A listener may dispose the engine on it,
    // hence the second test before the pause.
    emitEvent(PlayerClosed{mapper_->positionSec(), mapper_->durationSec()});
    stopTimers();
    if (!life_.isDisposed())
        setOption(QStringLiteral("pause"), QStringLiteral("yes"));
}

QCoro::Task<> MpvPlayerEngine::stop(std::optional<QString> message) {
    if (life_.isDisposed())
        co_return;
    stopTimers();
    runCommand({QStringLiteral("stop")});
    // Without a message an empty one is stored, so a stopped player still differs from one whose
    // stopMessage is unset.
    change([&](DesktopPlayerStatus& status) { status.stopMessage = message.value_or(QString()); });
}

// The order matters: the life ends first, so no status or event goes out any more; then timers and
// signals are cut, the player begins to stop, and the output is released after that.
QCoro::Task<> MpvPlayerEngine::dispose() {
    if (life_.isDisposed())
        co_return;
    life_.dispose();
    stopTimers();
    disconnect(player_.get(), nullptr, this, nullptr);
    // Held in a local, because after the wait only the coroutine's own frame may be used.
    QFuture<void> stopped = player_->dispose();
    output_->dispose();
    // Nothing of the engine is touched once stopped: it may be gone by then.
    co_await stopped;
}

// Takes over another engine's status before this one plays: request, tracks and settings are kept,
// while state, errors, bitrate and output label start anew. It loads nothing itself.
void MpvPlayerEngine::adoptStatus(const DesktopPlayerStatus& adopted) {
    if (life_.isDisposed())
        return;
    // Survives the open that follows only when that open counts as an in-place switch; otherwise
    // open() clears it.
    wantedAudio_ = adopted.currentAudioTrack();
    change([&](DesktopPlayerStatus& status) {
        status = adopted;
        status.state = PlayerState::opening;
        status.error.reset();
        status.stopMessage.reset();
        status.sourceBitrateKbps = 0;
        status.outputLabel = output_->label();
    });
    // Waits for configure() to finish, also when it failed, and carries its own copy of the
    // status, since the caller's may be gone by then.
    configured_.whenOpen([this, alive = life_.alive(), adopted] {
        if (!alive)
            return;
        // One try covers all three settings: a refusal skips those after it.
        try {
            player_->setProperty(QStringLiteral("volume"), QString::number(std::clamp(adopted.volume, 0.0, 100.0)));
            player_->setProperty(QStringLiteral("mute"), yesNo(adopted.muted));
            player_->setProperty(QStringLiteral("speed"), QString::number(adopted.rate));
        } catch (const MpvFailure&) {
            // The new engine plays on with its own settings.
        }
    });
}

}  // namespace tavirelo::player

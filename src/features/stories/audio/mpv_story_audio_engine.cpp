/*
 * Plays narration by setting properties and sending commands on an MpvPlayer, whose signals it
 * passes on as the engine's own. open() numbers each load and suspends until settle() announces
 * that number through loadSettled, which happens on a known duration, the end of the file, a
 * failure, a newer open or a release. The last position, duration, playing and completed values
 * are remembered, and a signal goes out only when one changes. Once release() has let the player
 * go, further calls fail through live().
 */
#include "features/stories/audio/mpv_story_audio_engine.h"

#include "core/player/media_tls_roots.h"
#include "core/player/playback_guards.h"
#include "toolkit/async/errors.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QLocale>

#include <QtCore/QUrl>

#include <cmath>

namespace tavirelo {

using namespace Qt::StringLiterals;
using player::MpvFailure;
using player::MpvPlayer;

namespace {

// Narration parts are single files over https: no inline data, files, UDP or RTP.
const QString kSecureProtocols = u"https,tls,tcp,crypto"_s;

const QStringList kErrorModules{u"file"_s, u"vd"_s, u"ad"_s, u"cplayer"_s};

qint64 micros(double seconds) {
    return std::llround(seconds * 1e6);
}

// Fixed notation keeps exponents out of what libmpv is given: 1500000 microseconds with 3 decimals
// is "1.500".
QString seconds(std::chrono::microseconds offset, int decimals) {
    return QString::number(offset.count() / 1e6, 'f', decimals);
}

}  // namespace

MpvStoryAudioEngine::MpvStoryAudioEngine(MpvStoryAudioOptions options, QObject* parent) : StoryAudioEngine(parent) {
    const QString roots = options.tlsRootsFile.isEmpty() ? player::mediaTlsRootsFile() : options.tlsRootsFile;
    // Options shared by every player this engine makes. idle keeps libmpv running with no file
    // loaded, pause makes it wait until told to play, and keep-open holds a finished file so that
    // play() can seek back into it.
    QList<QPair<QString, QString>> creation{{u"config"_s, u"no"_s},
                                            {u"load-scripts"_s, u"no"_s},
                                            {u"ytdl"_s, u"no"_s},
                                            {u"vid"_s, u"no"_s},
                                            {u"vo"_s, u"null"_s},
                                            {u"audio-display"_s, u"no"_s},
                                            {u"title"_s, u"TAVIRELO"_s},
                                            {u"idle"_s, u"yes"_s},
                                            {u"pause"_s, u"yes"_s},
                                            {u"keep-open"_s, u"yes"_s},
                                            {u"network-timeout"_s, u"5"_s},
                                            {u"cache"_s, u"yes"_s},
                                            {u"demuxer-max-bytes"_s, u"33554432"_s},
                                            {u"demuxer-max-back-bytes"_s, u"33554432"_s},
                                            {u"hr-seek"_s, u"yes"_s},
                                            {u"hr-seek-framedrop"_s, u"no"_s},
                                            {u"tls-verify"_s, u"yes"_s},
                                            {u"tls-ca-file"_s, roots},
                                            {u"demuxer-lavf-o"_s, u"seg_max_retry=5,strict=experimental,"_s +
                                                                      player::mediaProtocolWhitelist({}, kSecureProtocols)}};
    if (!options.audioOutput.isEmpty())
        creation.append({u"ao"_s, options.audioOutput});
    // Must be stored before makePlayer(), which reads it now and again for each later file.
    creation_ = creation;
    player_ = makePlayer();
}

std::unique_ptr<MpvPlayer> MpvStoryAudioEngine::makePlayer() {
    auto player = std::make_unique<MpvPlayer>(creation_);
    connect(player.get(), &MpvPlayer::positionChanged, this, &MpvStoryAudioEngine::sendPosition);
    connect(player.get(), &MpvPlayer::durationChanged, this, [this](double seconds) {
        sendDuration(seconds);
        // A known duration counts as a successful load. Later duration changes find no pending
        // load and settle nothing.
        settle(false, {});
    });
    connect(player.get(), &MpvPlayer::playingChanged, this, &MpvStoryAudioEngine::sendPlaying);
    connect(player.get(), &MpvPlayer::completedChanged, this, [this](bool completed) {
        sendCompleted(completed);
        // A file that ends without having told a duration still ends its open here.
        if (completed)
            settle(false, {});
    });
    connect(player.get(), &MpvPlayer::openFailed, this, [this](const QString& reason) {
        settle(true, reason);
        if (player::isAudioOutputFailure(reason))
            emit audioOutputFailed();
        else
            emit errorOccurred(reason);  // libmpv logs a missing or refused file under "stream"
    });
    connect(player.get(), &MpvPlayer::logLine, this, &MpvStoryAudioEngine::onLogLine);
    return player;
}

void MpvStoryAudioEngine::retire(std::unique_ptr<MpvPlayer> player) {
    // Cut off before dispose(), so that nothing the old player still reports is taken for the
    // state of its successor.
    disconnect(player.get(), nullptr, this, nullptr);
    player->dispose();
    // It may be telling us something right now: it goes once that is over.
    player.release()->deleteLater();
}

MpvStoryAudioEngine::~MpvStoryAudioEngine() {
    release();
}

// Throws once release() has emptied player_. In the coroutines that call it, the exception reaches
// whoever awaits them.
MpvPlayer& MpvStoryAudioEngine::live() const {
    if (!player_)
        throw MpvFailure(u"trình phát đã đóng"_s);
    return *player_;
}

void MpvStoryAudioEngine::settle(bool failed, const QString& reason) {
    // The number is taken out before the signal is emitted, so a load settles at most once, even
    // if a listener calls back in here.
    if (const std::optional<quint64> load = std::exchange(pendingLoad_, std::nullopt))
        emit loadSettled(*load, failed, reason);
}

QCoro::Task<> MpvStoryAudioEngine::open(QString url, bool play, std::chrono::microseconds start) {
    live();
    // Written the way libmpv will request it: blanks and Vietnamese letters percent-encoded.
    const QString address = QString::fromUtf8(QUrl(url).toEncoded());
    // Checked before anything changes: a refused address leaves the current file and an open in
    // flight as they were.
    if (!player::isAllowedPlaybackUrl(address))
        throw MpvFailure(u"Link phát không hợp lệ."_s);
    // Has to come before pendingLoad_ is overwritten below, or an older open would wait for a
    // number that is never announced.
    settle(true, u"thay bằng tệp khác"_s);
    if (lastLoad_ > 0) {
        // The next part is opened from the report of the last one's end, while its player still has that
        // file's events to tell, which would make the new file count as one that played nothing: each file
        // gets a fresh player, at the speed of the last.
        const std::optional<QString> speed = player_->property(u"speed"_s);
        // makePlayer() runs before the exchange, so if it throws, player_ still holds the old
        // player.
        retire(std::exchange(player_, makePlayer()));
        if (speed)
            player_->setProperty(u"speed"_s, *speed);
    }
    MpvPlayer& player = *player_;
    const QString whitelist = player::mediaProtocolWhitelist(address, kSecureProtocols);
    // The protocol list now depends on the address, so the value given at creation is replaced.
    // These properties must be in place before load(), since libmpv applies them when it opens the
    // file.
    player.setProperty(u"demuxer-lavf-o"_s, u"seg_max_retry=5,strict=experimental,"_s + whitelist);
    player.setProperty(u"stream-lavf-o"_s, whitelist);
    // A start of zero or less becomes "none", which also clears any earlier start.
    player.setProperty(u"start"_s, start < std::chrono::microseconds(1) ? u"none"_s : seconds(start, 3));
    player.setProperty(u"pause"_s, play ? u"no"_s : u"yes"_s);
    sendCompleted(false);
    // With the old values forgotten, the first position and duration of the new file are sent even
    // if they equal the last file's.
    position_.reset();
    duration_.reset();
    const quint64 load = ++lastLoad_;
    pendingLoad_ = load;
    player.load(address);
    while (true) {
        const auto [settled, failed, reason] = co_await qCoro(this, &MpvStoryAudioEngine::loadSettled);
        // loadSettled carries the results of all opens: one waiting for load 2 that hears of load
        // 3 goes on waiting.
        if (settled != load)
            continue;
        // A type of its own lets the caller tell a missing sound device from a file that would not
        // play.
        if (failed && player::isAudioOutputFailure(reason))
            throw StoryAudioOutputFailure(reason);
        if (failed)
            throw MpvFailure(reason);
        co_return;
    }
}

QCoro::Task<> MpvStoryAudioEngine::play() {
    MpvPlayer& player = live();
    // The finished file is still held at its end, so playing it again needs a seek to 0 first.
    if (completed_.value_or(false))
        player.command({u"seek"_s, u"0"_s, u"absolute"_s});
    player.setProperty(u"pause"_s, u"no"_s);
    sendCompleted(false);
    co_return;
}

QCoro::Task<> MpvStoryAudioEngine::pause() {
    live().setProperty(u"pause"_s, u"yes"_s);
    co_return;
}

QCoro::Task<> MpvStoryAudioEngine::seek(std::chrono::microseconds offset) {
    // Four decimals round to a tenth of a millisecond: 1234567 microseconds goes out as "1.2346".
    live().command({u"seek"_s, seconds(offset, 4), u"absolute"_s});
    sendCompleted(false);
    co_return;
}

QCoro::Task<> MpvStoryAudioEngine::setRate(double rate) {
    // Written as a negation so that NaN, for which every comparison is false, is refused too.
    if (!(rate > 0))
        throw InvalidArgumentException(u"rate"_s, rate, u"Must be greater than 0.0"_s);
    // The shortest text that reads back as the same double: 1.1 is sent as "1.1".
    live().setProperty(u"speed"_s, QString::number(rate, 'g', QLocale::FloatingPointShortest));
    co_return;
}

QCoro::Task<> MpvStoryAudioEngine::dispose() {
    release();
    co_return;
}

// Shared by dispose() and the destructor, so a second call finds no player and returns.
void MpvStoryAudioEngine::release() {
    if (!player_)
        return;
    // The move empties player_ before the waiting open is failed, so whoever reacts to that
    // already finds the engine closed.
    retire(std::move(player_));
    settle(true, u"trình phát đã đóng"_s);
}

void MpvStoryAudioEngine::onLogLine(const QString& prefix, const QString& level, const QString& text) {
    if (level != u"error")
        return;
    // Errors under other prefixes are dropped; from ffmpeg only the connection lines, which begin
    // with "tcp:", are passed on.
    if (kErrorModules.contains(prefix) || (prefix == u"ffmpeg" && text.startsWith(u"tcp:")))
        emit errorOccurred(text);
}

void MpvStoryAudioEngine::sendPosition(double seconds) {
    const qint64 value = micros(seconds);
    // Compared in whole microseconds: 1.0000001 and 1.0000002 seconds are both 1000000, so the
    // second is not sent.
    if (std::exchange(position_, value) != value)
        emit positionChanged(value);
}

void MpvStoryAudioEngine::sendDuration(double seconds) {
    const qint64 value = micros(seconds);
    if (std::exchange(duration_, value) != value)
        emit durationChanged(value);
}

void MpvStoryAudioEngine::sendPlaying(bool playing) {
    // An empty optional equals neither true nor false, so the first report is sent even when it is
    // false.
    if (std::exchange(playing_, playing) != playing)
        emit playingChanged(playing);
}

void MpvStoryAudioEngine::sendCompleted(bool completed) {
    if (std::exchange(completed_, completed) != completed)
        emit completedChanged(completed);
}

}  // namespace tavirelo

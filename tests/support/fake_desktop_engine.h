#pragma once

// A desktop engine for view and controller tests: every call is recorded by name (with its argument), and the
// test sets the published status with `publish` or `edit`. Transport calls change the status the way the real
// engine does (a volume step sets the volume, mute flips, a seek moves the position), so a view that reads the
// status back sees the effect. `RecordingEngine` over another engine type serves fakes of that type.

#include "core/player/desktop_player_engine.h"

#include <QtCore/QStringList>
#include <QtQuick/QQuickItem>

#include <functional>

namespace tavirelo::test {

template <typename Engine>
class RecordingEngine : public Engine {
public:
    // "open", "replaceUrl <url> <pos>", "pause", "resume", "playOrPause", "seekTo <s>", "seekBy <s>",
    // "setRate <r>", "setVolume <v>", "setMuted <b>", "selectAudioTrack <id>", "setSubtitlesEnabled <b>",
    // "reloadSubtitle <url>", "skipIntro", "close", "stop", "dispose".
    QStringList calls;
    QList<player::PlaybackRequest> opened;

    const player::DesktopPlayerStatus& status() const override { return status_; }

    void publish(player::DesktopPlayerStatus status) {
        status_ = std::move(status);
        emit this->statusChanged();
    }
    void edit(const std::function<void(player::DesktopPlayerStatus&)>& change) {
        change(status_);
        emit this->statusChanged();
    }
    int count(const QString& call) const {
        return int(std::count_if(calls.cbegin(), calls.cend(), [&](const QString& made) {
            return made == call || made.startsWith(call + QLatin1Char(' '));
        }));
    }

    QCoro::Task<> open(player::PlaybackRequest request) override {
        record(QStringLiteral("open"));
        opened.append(request);
        edit([&](player::DesktopPlayerStatus& status) { status = player::statusForOpen(status, request); });
        co_return;
    }
    QCoro::Task<> replaceUrl(QString url, double positionSec) override {
        record(QStringLiteral("replaceUrl %1 %2").arg(url).arg(positionSec));
        co_return;
    }
    QCoro::Task<> pause() override {
        record(QStringLiteral("pause"));
        co_return;
    }
    QCoro::Task<> stop(std::optional<QString> message) override {
        record(QStringLiteral("stop"));
        edit([&](player::DesktopPlayerStatus& status) { status.stopMessage = message.value_or(QString()); });
        co_return;
    }
    QCoro::Task<> dispose() override {
        record(QStringLiteral("dispose"));
        co_return;
    }
    QCoro::Task<> resume() override {
        record(QStringLiteral("resume"));
        co_return;
    }
    QCoro::Task<> playOrPause() override {
        record(QStringLiteral("playOrPause"));
        co_return;
    }
    QCoro::Task<> seekTo(double positionSec) override {
        record(QStringLiteral("seekTo %1").arg(positionSec));
        edit([&](player::DesktopPlayerStatus& status) { status.positionSec = positionSec; });
        co_return;
    }
    QCoro::Task<> seekBy(double deltaSec) override {
        record(QStringLiteral("seekBy %1").arg(deltaSec));
        co_return;
    }
    QCoro::Task<> setRate(double rate) override {
        record(QStringLiteral("setRate %1").arg(rate));
        edit([&](player::DesktopPlayerStatus& status) { status.rate = rate; });
        co_return;
    }
    QCoro::Task<> setVolume(double volume) override {
        record(QStringLiteral("setVolume %1").arg(volume));
        edit([&](player::DesktopPlayerStatus& status) { status.volume = volume; });
        co_return;
    }
    QCoro::Task<> setMuted(bool muted) override {
        record(QStringLiteral("setMuted %1").arg(muted ? u"true" : u"false"));
        edit([&](player::DesktopPlayerStatus& status) { status.muted = muted; });
        co_return;
    }
    QCoro::Task<> selectAudioTrack(QString id) override {
        record(QStringLiteral("selectAudioTrack %1").arg(id));
        edit([&](player::DesktopPlayerStatus& status) { status.audioTrackId = id; });
        co_return;
    }
    QCoro::Task<> setSubtitlesEnabled(bool enabled) override {
        record(QStringLiteral("setSubtitlesEnabled %1").arg(enabled ? u"true" : u"false"));
        edit([&](player::DesktopPlayerStatus& status) { status.subtitlesEnabled = enabled; });
        co_return;
    }
    QCoro::Task<> reloadSubtitle(QString url, bool, bool) override {
        record(QStringLiteral("reloadSubtitle %1").arg(url));
        co_return;
    }
    QCoro::Task<> skipIntro() override {
        record(QStringLiteral("skipIntro"));
        co_return;
    }
    // A plain black item stands for the picture.
    QQuickItem* buildVideo(QQuickItem* parent) override {
        auto* video = new QQuickItem(parent);
        video->setObjectName(QStringLiteral("fake-video"));
        return video;
    }
    QCoro::Task<> close() override {
        record(QStringLiteral("close"));
        co_return;
    }

protected:
    void record(QString call) { calls.append(std::move(call)); }

private:
    player::DesktopPlayerStatus status_;
};

using FakeDesktopEngine = RecordingEngine<player::DesktopPlayerEngine>;

}  // namespace tavirelo::test

// The watch page against the stand-in over real sockets, signed in, over a recording engine: the start
// (a missing episode, the sources a viewer without VIP may ask for, a stale start, the metered question),
// the endings (a take-over, by the service or by a push, shown once the player is closed; quitting the program),
// and what it does while playing (the metered switch, decoder fallbacks, the mirror notice and memory, the
// network hint, the preferred audio track, the subtitle panel's re-application).

#include "core/network/api_providers.h"
#include "core/player/playback_guards.h"
#include "core/player/player_contract.h"
#include "core/player/subtitle_style_store.h"
#include "core/player/variant_choice_store.h"
#include "core/shutdown/orderly_shutdown.h"
#include "data/session/signed_in_provider.h"
#include "features/player/other_device_request.h"
#include "features/player/watch_rules.h"
#include "features/player/windows/player_panel_rules.h"
#include "task_wait.h"
#include "watch_screen_stand.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;
using namespace Qt::StringLiterals;
using test::WatchScreenStand;

namespace {

const QString kSeries = u"dau-pha-thuong-khung"_s;    // HLS variants and the 4K file
const QString kFilesOnly = u"dai-ngu-hai-duong"_s;     // a 2160-row HDR file and a 1080p SDR file, no stream
const QString kLong = u"than-mo"_s;                    // 25-minute episodes, one file each

QString episodeIdOf(WatchScreenStand& stand, const QString& alias) { return stand.firstEpisode(alias)[u"id"].toString(); }

QString sourceIdEndingWith(WatchScreenStand& stand, const QString& alias, const QString& suffix) {
    for (const QJsonValue& source : stand.firstEpisode(alias)[u"sources"].toArray())
        if (source[u"id"].toString().endsWith(suffix)) return source[u"id"].toString();
    return {};
}

bool waitForPlaying(WatchScreenStand& stand) {
    return QTest::qWaitFor([&] { return stand.phase() == u"playing" && stand.player(); }, 15000);
}

// An HDR display: the 4K HDR file suits it best until the decoder limit makes it too heavy.
StaticDisplayCapsProvider hdrDisplay(DisplayCaps{.hdr10 = true, .hevcMain10_4k = true, .maxHeight = 2160, .desktopHdrOutput = true});

QString grantedSourceId(WatchScreenStand& stand) {
    PlaybackSession* session = stand.model() ? stand.model()->session() : nullptr;
    return session && session->grant() ? session->grant()->source.id : QString();
}

}  // namespace

class TestWatchScreen : public QObject {
    Q_OBJECT

private slots:
    // Without "tap" the title loads but no episode matches: a failure without "Thử lại".
    void aMissingEpisodeFailsWithoutRetry() {
        WatchScreenStand stand(WatchScreenStand::kVipEmail, WatchScreenStand::kVipPassword);
        stand.openWatch(kSeries, std::nullopt);
        QTRY_COMPARE_WITH_TIMEOUT(stand.phase(), u"failed"_s, 15000);
        QCOMPARE(stand.model()->failedCode(), u"NOT_FOUND"_s);
        QCOMPARE(stand.model()->failedMessage(), u"Tập này không còn trong phim."_s);
        QVERIFY(!stand.model()->retryable());
        QCOMPARE(stand.plays(), 0);
    }

    // A viewer without VIP may play HLS only: on a title of files alone nothing is left to pick, so the start
    // sends no source and the service decides (here: the file, which needs VIP).
    void aFreeViewerOfAFilesOnlyTitleSendsNoSource() {
        WatchScreenStand stand(WatchScreenStand::kFreeEmail, WatchScreenStand::kFreePassword);
        stand.openWatch(kFilesOnly, episodeIdOf(stand, kFilesOnly));
        QTRY_COMPARE_WITH_TIMEOUT(stand.phase(), u"vip"_s, 15000);
        QCOMPARE(stand.plays(), 1);
        QVERIFY(!stand.lastPlay().contains(u"sourceId"));
        QCOMPARE(stand.model()->vipMessage(), u"Bản 4K dành cho thành viên VIP."_s);
        QCOMPARE(stand.engine.count(u"open"_s), 0);
    }

    // A start overtaken by a newer one has no effect when its answer comes, not even the exit a dismissed
    // warning would cause.
    void aStaleStartIsIgnored() {
        WatchScreenStand stand(WatchScreenStand::kVipEmail, WatchScreenStand::kVipPassword);
        stand.holdAnswer = true;
        stand.openWatch(kSeries, episodeIdOf(stand, kSeries));
        QTRY_COMPARE_WITH_TIMEOUT(stand.prompts.size(), 1, 15000);
        const std::shared_ptr<network::Latch> first = std::exchange(stand.held, nullptr);
        stand.holdAnswer = false;
        stand.model()->retry();
        QVERIFY(waitForPlaying(stand));
        QCOMPARE(stand.prompts.size(), 2);
        stand.answer = std::nullopt;
        first->open();
        QTest::qWait(50);
        QCOMPARE(stand.phase(), u"playing"_s);
        QVERIFY(stand.appRouter->location().startsWith(u"/xem"));
        QCOMPARE(stand.engine.count(u"open"_s), 1);
    }

    // The warning before opening: dismissed leaves the page, "later" downloads then leaves, "lighter" plays the
    // lighter source, "watch" from the start opens at 0.
    void theMeteredQuestionBeforeOpening_data() {
        QTest::addColumn<QVariant>("decision");  // none, or the choice's name
        QTest::addColumn<bool>("exits");
        QTest::addColumn<int>("downloads");
        QTest::addColumn<int>("plays");
        QTest::newRow("dismissed") << QVariant() << true << 0 << 1;
        QTest::newRow("later") << QVariant(u"later"_s) << true << 1 << 1;
        QTest::newRow("lighter") << QVariant(u"lighter"_s) << false << 0 << 2;
        QTest::newRow("watch") << QVariant(u"watch"_s) << false << 0 << 1;
    }
    void theMeteredQuestionBeforeOpening() {
        QFETCH(QVariant, decision);
        QFETCH(bool, exits);
        QFETCH(int, downloads);
        QFETCH(int, plays);
        WatchScreenStand stand(WatchScreenStand::kVipEmail, WatchScreenStand::kVipPassword);
        stand.answer = decision.isNull() ? std::nullopt
                                         : std::optional(netquality::MeteredDecision{
                                               *netquality::meteredChoiceNamed(decision.toString()), true});
        stand.openWatch(kSeries, episodeIdOf(stand, kSeries));
        if (exits) {
            QTRY_COMPARE_WITH_TIMEOUT(stand.appRouter->location(), u"/"_s, 15000);
        } else {
            QVERIFY(waitForPlaying(stand));
            QCOMPARE(stand.engine.opened.size(), 1);
        }
        QCOMPARE(stand.downloads.size(), downloads);
        QCOMPARE(stand.plays(), plays);
        if (decision == u"watch"_s) QCOMPARE(stand.engine.opened.first().resumeSec, 0);
        if (decision == u"lighter"_s) {
            QCOMPARE(stand.prompts.size(), 1);  // the lighter start is not asked again
            QVERIFY(stand.prompts.first().lighterBytes.has_value());
            QCOMPARE(stand.lastPlay()[u"sourceId"].toString(), grantedSourceId(stand));
        }
    }

    // The account streams elsewhere: the other-device page opens with the pending request; left without a
    // result the watch page goes too, and a take-over there plays here.
    void theOtherDevicePageDecides_data() {
        QTest::addColumn<bool>("takeOver");
        QTest::newRow("left") << false;
        QTest::newRow("taken over") << true;
    }
    void theOtherDevicePageDecides() {
        QFETCH(bool, takeOver);
        WatchScreenStand stand(WatchScreenStand::kVipEmail, WatchScreenStand::kVipPassword);
        stand.session.s.server.admin("POST", u"/__admin/playback/refusals"_s,
                                     {{"userId", test::DevServer::vipUserId}, {"code", "TOO_MANY_STREAMS"}, {"times", 1}});
        stand.openWatch(kSeries, episodeIdOf(stand, kSeries));
        QTRY_COMPARE_WITH_TIMEOUT(stand.appRouter->location(), u"/dang-xem-may-khac"_s, 15000);
        const std::optional<OtherDeviceRequest> pending = stand.scope->read(pendingOtherDeviceProvider);
        QVERIFY(pending.has_value());
        QCOMPARE(pending->message, std::optional(u"Tài khoản đang xem trên TV phòng khách."_s));
        if (takeOver) {
            const PlayStartResult result = test::waitForTask(pending->takeOver());
            QVERIFY(std::holds_alternative<PlayStartOk>(result));
            stand.appRouter->pop(otherDeviceResultVariant(result));
            QVERIFY(waitForPlaying(stand));
            QCOMPARE(stand.session.s.server.requestCount(u"/api/v1/play/take-over"_s), 1);
        } else {
            stand.appRouter->pop();
            QTRY_COMPARE_WITH_TIMEOUT(stand.appRouter->location(), u"/"_s, 15000);
        }
        QVERIFY(!stand.scope->read(pendingOtherDeviceProvider).has_value());
    }

    // Another device takes the stream over: the player shows the engine's stop message first, and the page
    // shows the stopped view only once the viewer closes the player.
    void aTakeOverShowsTheStoppedViewAfterThePlayerCloses() {
        WatchScreenStand stand(WatchScreenStand::kVipEmail, WatchScreenStand::kVipPassword);
        const QString episodeId = episodeIdOf(stand, kSeries);
        stand.openWatch(kSeries, episodeId);
        QVERIFY(waitForPlaying(stand));
        const QString token =
            stand.session.s.server.mintTokens(test::DevServer::vipUserId, {{"deviceType", "tv"}})[u"accessToken"].toString();
        QNetworkAccessManager net;
        QNetworkRequest request = stand.session.s.server.request(u"/api/v1/play/take-over"_s);
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QCOMPARE(test::sendAndWait(net, request, "POST", QJsonDocument(QJsonObject{{"episodeId", episodeId}}).toJson()).status, 200);
        stand.session.s.clock.advance(std::chrono::seconds(30));
        QTRY_VERIFY_WITH_TIMEOUT(stand.engine.count(u"stop"_s) == 1, 15000);
        QTRY_VERIFY(!stand.model()->session()->isActive());
        QCOMPARE(stand.phase(), u"playing"_s);
        stand.player()->exit();
        QTRY_COMPARE_WITH_TIMEOUT(stand.phase(), u"stopped"_s, 15000);
        QVERIFY(stand.appRouter->location().startsWith(u"/xem"));
    }

    // A push naming another device as the stopped one leaves playback alone; one naming this device ends the
    // session as taken over, which the page shows once the player closes.
    void aTakeOverPushStopsOnlyThisDevice() {
        WatchScreenStand stand(WatchScreenStand::kVipEmail, WatchScreenStand::kVipPassword);
        stand.openWatch(kSeries, episodeIdOf(stand, kSeries));
        QVERIFY(waitForPlaying(stand));
        const std::optional<QString> mine = stand.scope->read(auth::signedInProvider)->deviceRowId;
        QVERIFY(mine && stand.takeOverPushes);

        stand.takeOverPushes->add(realtime::PlayTakenOverEvent{u"row-of-another-device"_s, *mine});
        stand.scope->flush();
        QCoreApplication::processEvents();
        QVERIFY(stand.model()->session()->isActive());
        QCOMPARE(stand.engine.count(u"stop"_s), 0);

        for (int push = 0; push < 2; ++push)  // the same push twice: the second finds the session ended
            stand.takeOverPushes->add(realtime::PlayTakenOverEvent{*mine, u"row-of-another-device"_s});
        QTRY_VERIFY_WITH_TIMEOUT(!stand.model()->session()->isActive(), 15000);
        QCOMPARE(stand.engine.count(u"stop"_s), 1);
        QCOMPARE(stand.phase(), u"playing"_s);
        stand.player()->exit();
        QTRY_COMPARE_WITH_TIMEOUT(stand.phase(), u"stopped"_s, 15000);
    }

    // Wi-Fi to a metered network while playing: one pause and one question for two quick changes; "watch"
    // resumes where it paused.
    void aMeteredNetworkWhilePlayingPausesOnce() {
        WatchScreenStand stand(WatchScreenStand::kVipEmail, WatchScreenStand::kVipPassword);
        stand.openWatch(kSeries, episodeIdOf(stand, kSeries));
        QVERIFY(waitForPlaying(stand));
        stand.holdAnswer = true;
        stand.session.network.report({netquality::NetKind::cellular, true});
        QTRY_COMPARE(stand.prompts.size(), 2);
        stand.session.network.report({netquality::NetKind::wifi, false});
        stand.session.network.report({netquality::NetKind::cellular, true});
        QTest::qWait(20);
        QCOMPARE(stand.prompts.size(), 2);
        QCOMPARE(stand.engine.count(u"pause"_s), 1);
        stand.release(netquality::MeteredDecision{});
        QTRY_COMPARE(stand.engine.count(u"resume"_s), 1);
        QCOMPARE(stand.engine.count(u"seekTo"_s), 0);
        QCOMPARE(stand.phase(), u"playing"_s);
    }

    // Another device takes the stream over while the metered question is open: dismissing it then does not
    // leave the page, which shows the take-over once the player closes.
    void aMeteredQuestionDismissedAfterATakeOverStays() {
        WatchScreenStand stand(WatchScreenStand::kVipEmail, WatchScreenStand::kVipPassword);
        stand.openWatch(kSeries, episodeIdOf(stand, kSeries));
        QVERIFY(waitForPlaying(stand));
        const std::optional<QString> mine = stand.scope->read(auth::signedInProvider)->deviceRowId;
        QVERIFY(mine && stand.takeOverPushes);
        stand.holdAnswer = true;
        stand.session.network.report({netquality::NetKind::cellular, true});
        QTRY_COMPARE(stand.prompts.size(), 2);
        stand.takeOverPushes->add(realtime::PlayTakenOverEvent{*mine, u"row-of-another-device"_s});
        QTRY_VERIFY_WITH_TIMEOUT(!stand.model()->session()->isActive(), 15000);
        stand.release(std::nullopt);
        QTest::qWait(50);
        QVERIFY(stand.appRouter->location().startsWith(u"/xem"));
        QCOMPARE(stand.engine.count(u"resume"_s), 0);
        stand.player()->exit();
        QTRY_COMPARE_WITH_TIMEOUT(stand.phase(), u"stopped"_s, 15000);
    }

    // A decoder failure on the 2160-row file switches to the 1080p file and stores "decodeUhdFailed"; the next
    // watch starts with the limited capabilities: without a remembered pick it starts on the 1080p file, where
    // the HDR display alone would take the 4K file.
    void aDecoderFailureOnUhdFallsBackAndLimitsLaterWatches() {
        WatchScreenStand stand(WatchScreenStand::kVipEmail, WatchScreenStand::kVipPassword);
        stand.extraOverrides.push_back(displayCapsSourceProvider.overrideWithValue(&hdrDisplay));
        const QString uhd = sourceIdEndingWith(stand, kFilesOnly, u"-hdr"_s);
        const QString fullHd = sourceIdEndingWith(stand, kFilesOnly, u"-sdr"_s);
        stand.openWatch(kFilesOnly, episodeIdOf(stand, kFilesOnly));
        QVERIFY(waitForPlaying(stand));
        QCOMPARE(grantedSourceId(stand), uhd);
        emit stand.engine.event(PlayerError{u"OPEN_FAILED"_s, u"Không giải mã được."_s, false, true});
        QTRY_COMPARE_WITH_TIMEOUT(stand.lastPlay()[u"sourceId"].toString(), fullHd, 15000);
        QTRY_COMPARE(grantedSourceId(stand), fullHd);
        QCOMPARE(stand.model()->decodeFallbacks(), 1);
        QTRY_COMPARE(stand.session.get(settings::settingKeys::decodeUhdFailed.storageKey()), std::optional(u"true"_s));

        stand.appRouter->pop();
        QTRY_VERIFY(!stand.model());
        test::waitForTask(stand.scope->read(variantChoiceStoreProvider)->write(stand.titleId(kFilesOnly), VariantChoice{}));
        stand.openWatch(kFilesOnly, episodeIdOf(stand, kFilesOnly));
        QVERIFY(waitForPlaying(stand));
        QCOMPARE(stand.lastPlay()[u"sourceId"].toString(), fullHd);
        QCOMPARE(grantedSourceId(stand), fullHd);
    }

    // Three fallbacks are taken in the page's life: after each the viewer picks the 4K file again; a fourth
    // decoder failure on it switches nothing.
    void aFourthDecoderFailureTakesNoFallback() {
        WatchScreenStand stand(WatchScreenStand::kVipEmail, WatchScreenStand::kVipPassword);
        stand.extraOverrides.push_back(displayCapsSourceProvider.overrideWithValue(&hdrDisplay));
        const QString uhd = sourceIdEndingWith(stand, kFilesOnly, u"-hdr"_s);
        const QString fullHd = sourceIdEndingWith(stand, kFilesOnly, u"-sdr"_s);
        stand.openWatch(kFilesOnly, episodeIdOf(stand, kFilesOnly));
        QVERIFY(waitForPlaying(stand));
        for (int fallback = 1; fallback <= 3; ++fallback) {
            QCOMPARE(grantedSourceId(stand), uhd);
            emit stand.engine.event(PlayerError{u"OPEN_FAILED"_s, u"Không giải mã được."_s, false, true});
            QTRY_COMPARE_WITH_TIMEOUT(grantedSourceId(stand), fullHd, 15000);
            QCOMPARE(stand.model()->decodeFallbacks(), fallback);
            stand.player()->selectVariant(uhd);
            QTRY_COMPARE_WITH_TIMEOUT(grantedSourceId(stand), uhd, 15000);
        }
        const int plays = stand.plays();
        emit stand.engine.event(PlayerError{u"OPEN_FAILED"_s, u"Không giải mã được."_s, false, true});
        QTest::qWait(50);
        QCOMPARE(stand.plays(), plays);
        QCOMPARE(grantedSourceId(stand), uhd);
        QCOMPARE(stand.model()->decodeFallbacks(), 3);

        // A file offers its download from the player, which pauses and stays.
        stand.player()->download();
        QTRY_COMPARE(stand.downloads, QStringList{stand.titleId(kFilesOnly) + u'/' + episodeIdOf(stand, kFilesOnly)});
        QCOMPARE(stand.engine.count(u"pause"_s), 1);
        QCOMPARE(stand.phase(), u"playing"_s);
    }

    // The viewer's mirror switch (on a stream, as a viewer without VIP watches): the notice names the new
    // mirror for 3 s, and the player shows its label.
    void aMirrorSwitchShowsItsNotice() {
        WatchScreenStand stand(WatchScreenStand::kFreeEmail, WatchScreenStand::kFreePassword);
        stand.openWatch(kSeries, episodeIdOf(stand, kSeries));
        QVERIFY(waitForPlaying(stand));
        const std::optional<QString> next = stand.player()->inputs().nextMirrorLabel;
        QVERIFY(next.has_value());
        stand.player()->switchMirror();
        QTRY_VERIFY_WITH_TIMEOUT(stand.find(u"kx-snack-bar"_s), 15000);
        QQuickItem* notice = stand.find(u"kx-snack-bar"_s);
        QCOMPARE(notice->property("text").toString(), u"Đã chuyển sang máy phát "_s + *next);
        QObject* bar = notice;  // the snack bar's text sits inside its row, inside the bar
        while (bar && !bar->property("duration").isValid()) bar = bar->parent();
        QVERIFY(bar);
        QCOMPARE(bar->property("duration").toInt(), 3000);
        QCOMPARE(stand.player()->inputs().mirrorLabel, next);
        QVERIFY(!stand.player()->inputs().onDownload);  // a stream: nothing to download from the player
        QCOMPARE(stand.player()->inputs().canStyleSubtitles, std::optional(true));
    }

    // The run's one switcher and start probe (the real probe here): the mirror the viewer switched to is
    // remembered and the next episode starts on it. The player judges the network afresh for each episode, and
    // a red reading offers the hint's actions: wait for the buffer, a lighter variant, a speed test (a stream
    // has no download).
    void theNextEpisodeStartsOnTheRememberedMirror() {
        WatchScreenStand stand(WatchScreenStand::kFreeEmail, WatchScreenStand::kFreePassword);
        const auto probe = watchMirrorStartProvider.overrideWithValue({}).key;
        std::erase_if(stand.extraOverrides, [&](const ProviderOverride& given) { return given.key == probe; });
        QNetworkAccessManager net;
        const QJsonArray episodes =
            test::sendAndWait(net, stand.session.s.server.request(u"/api/v1/movies/"_s + kSeries)).json()[u"episodes"].toArray();
        const QString first = episodes[0][u"id"].toString();
        const QString second = episodes[1][u"id"].toString();
        stand.openWatch(kSeries, first);
        QVERIFY(waitForPlaying(stand));
        const auto badNetwork = [&stand](int waitMs) {
            stand.engine.edit([waitMs](DesktopPlayerStatus& status) {
                status.stats = PlayerStats{.kbps = 300, .bufferedSec = 2, .stallCount = 0, .waitMs = waitMs};
            });
        };
        badNetwork(0);
        QVERIFY(stand.player()->reading());
        QCOMPARE(stand.player()->reading()->level, netquality::NetLevel::red);

        stand.player()->switchMirror();
        QTRY_VERIFY_WITH_TIMEOUT(stand.find(u"kx-snack-bar"_s), 15000);
        const std::optional<PlayMirror> switched = stand.model()->session()->activeMirror();
        QVERIFY(switched);
        QTRY_COMPARE(test::waitForTask(stand.scope->read(watchPreferMirrorProvider)()), std::optional(switched->id));

        stand.player()->inputs().onSelectEpisode(second);
        QTRY_VERIFY_WITH_TIMEOUT(!stand.engine.opened.isEmpty() && stand.engine.opened.last().episodeId == second, 15000);
        QCOMPARE(stand.lastPlay()[u"prefer"].toString(), switched->id);
        QVERIFY(stand.engine.opened.last().url.startsWith(switched->base + u'/'));
        QCOMPARE(stand.model()->session()->activeMirror(), switched);
        QCOMPARE(stand.scope->read(watchMirrorSwitcherProvider)->current(), switched);

        // A new episode, a new judgement: nothing until its own statistics.
        QTRY_VERIFY(stand.player() && stand.player()->currentRequest().episodeId == second);
        QVERIFY(!stand.player()->reading());
        badNetwork(0);
        QCOMPARE(stand.player()->reading()->level, netquality::NetLevel::red);
        const QVariantMap host = stand.player()->host();
        const netquality::NetAdvice advice =
            playerNetAdvice(netquality::NetLevel::red, {}, netquality::NetKind::wifi,
                            {host[u"canLighter"_s].toBool(), host[u"canDownload"_s].toBool(), host[u"canSpeedTest"_s].toBool()});
        QList<netquality::NetHintKind> offered;
        for (const netquality::NetHint& hint : advice.hints) offered.append(hint.kind);
        QCOMPARE(offered, (QList<netquality::NetHintKind>{netquality::NetHintKind::pauseToBuffer,
                                                          netquality::NetHintKind::lighterVariant,
                                                          netquality::NetHintKind::speedTest}));
        QVERIFY(stand.player()->inputs().onLighterVariant && stand.player()->inputs().onSpeedTest);
    }

    // Quitting while an episode plays (the host runs the module's orderly end before the event loop ends): the
    // last progress, the stop heartbeat and the statistics reach the service, and the episode resumes within a
    // second of where it was.
    void quittingSavesWhereTheEpisodeWas() {
        WatchScreenStand stand(WatchScreenStand::kVipEmail, WatchScreenStand::kVipPassword);
        const QString episodeId = episodeIdOf(stand, kLong);
        stand.openWatch(kLong, episodeId);
        QVERIFY(waitForPlaying(stand));
        QVERIFY(stand.engine.opened.first().url.endsWith(u"/long/episode.mkv"));
        emit stand.engine.event(PlayerStateChanged{PlayerState::playing});
        emit stand.engine.event(PlayerPosition{754.6, 1500});
        test::DevServer& server = stand.session.s.server;
        server.resetRequests();

        test::waitForTask(stand.scope->read(orderlyShutdownProvider)->runSteps());
        QCOMPARE(server.requestCount(u"/api/v1/progress"_s, "PUT"), 1);
        QCOMPARE(server.lastRequestBody(u"/api/v1/progress"_s)[u"positionSec"].toInt(), 754);
        QCOMPARE(server.requestCount(u"/api/v1/play/heartbeat"_s), 1);
        QCOMPARE(server.lastRequestBody(u"/api/v1/play/heartbeat"_s), QJsonObject({{"stop", true}}));
        QCOMPARE(server.requestCount(u"/api/v1/stats/playback"_s), 1);
        QVERIFY(!stand.model()->session()->isActive());

        network::ApiClient* api = stand.scope->read(network::apiClientProvider);
        const QJsonObject resumed = test::waitForTask(
            api->post(u"/play"_s, QJsonObject{{"episodeId", episodeId}, {"caps", defaultDisplayCaps.toApiJson()}}));
        QVERIFY(qAbs(resumed[u"resumeSec"].toDouble() - 754.6) < 1);
        test::waitForTask(api->post(u"/play/heartbeat"_s, QJsonObject{{"stop", true}}));
    }

    // A stream's subtitle opens restyled; closing the subtitle panel without a change does nothing, and a new
    // look reloads only the subtitle track with a new file in that look.
    void theSubtitlePanelReappliesOnlyAChangedLook() {
        WatchScreenStand stand(WatchScreenStand::kFreeEmail, WatchScreenStand::kFreePassword);
        stand.openWatch(kSeries, episodeIdOf(stand, kSeries));
        QVERIFY(waitForPlaying(stand));
        QCOMPARE(stand.engine.opened.size(), 1);
        const PlaybackRequest opened = stand.engine.opened.first();
        QVERIFY(opened.subtitleStyled);
        QVERIFY(isAppSubtitleFile(*opened.subtitleUrl, {appSubtitleFolder()}));

        stand.player()->inputs().onSubtitlePanelClosed();
        QCoreApplication::processEvents();
        QCOMPARE(stand.engine.count(u"reloadSubtitle"_s), 0);

        SubtitleStyle bigger;
        bigger.fontSize = 90;
        test::waitForTask(stand.scope->notifier(subtitleStyleProvider)->set(bigger));
        stand.player()->inputs().onSubtitlePanelClosed();
        QTRY_COMPARE_WITH_TIMEOUT(stand.engine.count(u"reloadSubtitle"_s), 1, 15000);
        const QString reloaded = stand.engine.calls.filter(u"reloadSubtitle "_s).first().mid(15);
        QVERIFY(reloaded != *opened.subtitleUrl);
        QVERIFY(isAppSubtitleFile(reloaded, {appSubtitleFolder()}));
        QFile file(reloaded);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(file.readAll()).contains(u"Style: TAVIRELO,"_s));
        QCOMPARE(stand.engine.opened.size(), 1);  // the stream itself was not reopened
    }

    // With dub preferred the first voice-over track is chosen once per episode; the viewer's own pick stays.
    void theDubIsChosenOncePerEpisode() {
        WatchScreenStand stand(WatchScreenStand::kVipEmail, WatchScreenStand::kVipPassword);
        stand.open(u"/"_s, {1280, 720});
        stand.setSetting(settings::settingKeys::preferredAudio, settings::PreferredAudio::dub);
        const QString episodeId = episodeIdOf(stand, kSeries);
        stand.openWatch(kSeries, episodeId);
        QVERIFY(waitForPlaying(stand));
        const QList<AudioTrackInfo> tracks{{.id = u"1"_s, .title = u"Tiếng gốc"_s, .language = u"zh"_s},
                                           {.id = u"2"_s, .title = u"Lồng tiếng"_s, .language = u"vi"_s},
                                           {.id = u"3"_s, .title = u"Lồng tiếng (Bắc)"_s, .language = u"vi"_s}};
        stand.engine.edit([&](DesktopPlayerStatus& status) {
            status.audioTracks = tracks;
            status.audioTrackId = u"1"_s;
        });
        QCOMPARE(stand.engine.count(u"selectAudioTrack 2"_s), 1);
        stand.player()->selectAudioTrack(u"1"_s);
        stand.engine.edit([](DesktopPlayerStatus& status) { status.positionSec = 12; });
        QCOMPARE(stand.engine.count(u"selectAudioTrack"_s), 2);
        QCOMPARE(stand.engine.status().audioTrackId, std::optional(u"1"_s));
    }
};

QTEST_MAIN(TestWatchScreen)
#include "tst_watch_screen.moc"

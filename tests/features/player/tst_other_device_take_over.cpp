// The other-device page against the stand-in: the start is refused for the stream limit, the page's take-over
// is the session's own, and the page closes with the granted start.

#include "core/player/playback_stand.h"
#include "other_device_stand.h"

using namespace tavirelo;
using namespace tavirelo::player;
using namespace Qt::StringLiterals;
using test::PlaybackStand;
using test::waitForTask;

// Plays one whole exchange between a playback session and the other-device page. The refused start
// supplies the device and the message, which are set as the pending request together with a
// callback into the same session; only then is the page opened and its button pressed. The granted
// start comes back through the task that opening the page returned. The service is made once for
// the class and has to outlive the playback stand that is built on it.
class TestOtherDeviceTakeOver : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { service = std::make_unique<test::PlaybackService>(); }
    void cleanupTestCase() { service.reset(); }

    void takeOverClosesThePageWithTheGrant() {
        PlaybackStand playback(*service);
        playback.refusePlay({{"code", "TOO_MANY_STREAMS"}, {"times", 1},
                             {"error", QJsonObject{{"otherDevice", QJsonObject{{"id", "may-phong-khach"},
                                                                                {"name", "Tivi phòng khách"},
                                                                                {"type", "tv"},
                                                                                {"platform", "tizen"}}}}}});
        auto session = playback.session();
        const PlayStartResult refused = waitForTask(session->start({}, std::nullopt, std::nullopt));
        QVERIFY(std::holds_alternative<PlayStartTooManyStreams>(refused));
        const OtherDevice other = std::get<PlayStartTooManyStreams>(refused).otherDevice;

        test::OtherDeviceStand stand;
        QVERIFY(QTest::qWaitForWindowExposed(&stand.view.window()));
        // The callback holds the session by reference, so the session must outlive the stand; it
        // is declared earlier and is therefore destroyed later. The device is captured by value.
        stand.setPending(OtherDeviceRequest{other, std::get<PlayStartTooManyStreams>(refused).message,
                                            [&session, other] { return session->takeOverAndPlay(other); }});
        // The task is kept instead of awaited here, because it finishes only when the page closes,
        // after the click below.
        auto closed = stand.open();
        QCOMPARE(stand.text(u"other-device-name"_s), u"Tivi phòng khách"_s);
        QCOMPARE(stand.text(u"other-device-meta"_s), u"TV · TV Samsung · đang xem phim"_s);
        stand.click(u"other-device-primary"_s);
        // Checked straight after the click, before the wait below lets the take-over finish.
        QVERIFY(stand.busy());
        const std::optional<PlayStartResult> result = otherDeviceResultOf(waitForTask(std::move(closed)));
        QVERIFY(result && std::holds_alternative<PlayStartOk>(*result));
        QVERIFY(!std::get<PlayStartOk>(*result).grant.url.isEmpty());
        QCOMPARE(playback.count(PlaybackStand::kTakeOverPath), 1);
        QCOMPARE(playback.lastBody(PlaybackStand::kTakeOverPath)[u"episodeId"].toString(), playback.episodeId);
        QCOMPARE(stand.router.location(), u"/"_s);
        QVERIFY(session->isActive());
        // The session is closed and waited for while the playback stand it talks to still exists.
        waitForTask(session->close());
    }

private:
    std::unique_ptr<test::PlaybackService> service;
};

QTEST_MAIN(TestOtherDeviceTakeOver)
#include "tst_other_device_take_over.moc"

// The narration engine over libmpv against the stand-in's story parts over real sockets, without a sound
// device: the part's length, moving positions, the end of a part and what clears it, the speed, a part that
// is not there, a machine without a sound device, and addresses or servers it must not play.

#include "devserver.h"
#include "features/stories/audio/mpv_story_audio_engine.h"
#include "task_wait.h"
#include "toolkit/async/detached.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::StringLiterals;
using tavirelo::test::DevServer;
using tavirelo::test::waitForTask;
using std::chrono::microseconds;
using std::chrono::seconds;

namespace {

constexpr int kTimeoutMs = 20000;

// An engine and the last of everything it sent.
struct Probe {
    MpvStoryAudioEngine engine;
    qint64 position = -1;
    qint64 duration = -1;
    QList<bool> playing;
    QList<bool> completed;
    QStringList errors;
    int outputFailures = 0;

    explicit Probe(const QString& roots, const QString& output = u"null"_s) : engine(MpvStoryAudioOptions{output, roots}) {
        QObject::connect(&engine, &StoryAudioEngine::positionChanged, [this](qint64 us) { position = us; });
        QObject::connect(&engine, &StoryAudioEngine::durationChanged, [this](qint64 us) { duration = us; });
        QObject::connect(&engine, &StoryAudioEngine::playingChanged, [this](bool b) { playing.append(b); });
        QObject::connect(&engine, &StoryAudioEngine::completedChanged, [this](bool b) { completed.append(b); });
        QObject::connect(&engine, &StoryAudioEngine::errorOccurred, [this](const QString& text) { errors.append(text); });
        QObject::connect(&engine, &StoryAudioEngine::audioOutputFailed, [this] { ++outputFailures; });
    }
    bool isCompleted() const { return !completed.isEmpty() && completed.last(); }
};

// Opens and notes how the open ended.
QCoro::Task<> openNoting(MpvStoryAudioEngine* engine, QString url, bool* failed, bool* done) {
    try {
        co_await engine->open(url, true, microseconds(0));
    } catch (const Exception&) {
        *failed = true;
    }
    *done = true;
}

}  // namespace

class TestMpvStoryAudioEngine : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServer> server;

    QString part(const QString& file, const char* host = DevServer::mainHost) const {
        return server->httpsBase(host).toString() + u"/api/v1/stories/audio/tieng-sao-ben-song-huong/"_s + file;
    }

private slots:
    void initTestCase() {
        server = std::make_unique<DevServer>();
        QVERIFY2(server->isRunning(), qPrintable(server->errorString()));
    }

    void playsAPartToItsEnd() {
        Probe probe(server->caCertificatePath());
        waitForTask(probe.engine.open(part(u"3-bac-nu-2.mp3"_s), true, microseconds(0)));
        QTRY_VERIFY_WITH_TIMEOUT(probe.duration > 0, kTimeoutMs);
        QVERIFY2(std::abs(probe.duration - 3'000'000) <= 200'000, qPrintable(QString::number(probe.duration)));
        QTRY_VERIFY_WITH_TIMEOUT(probe.position > 500'000, kTimeoutMs);
        QCOMPARE(probe.playing.value(0), true);
        QTRY_VERIFY_WITH_TIMEOUT(probe.isCompleted(), kTimeoutMs);
        QTRY_COMPARE(probe.playing.last(), false);
        QCOMPARE(probe.completed.count(true), 1);

        // Cleared by a seek, and again by a play (which starts over from the end).
        waitForTask(probe.engine.seek(seconds(1)));
        QCOMPARE(probe.completed.last(), false);
        waitForTask(probe.engine.play());
        QCOMPARE(probe.completed.last(), false);
        QTRY_VERIFY_WITH_TIMEOUT(probe.playing.last(), kTimeoutMs);
        QVERIFY(probe.errors.isEmpty());
        waitForTask(probe.engine.dispose());
        QVERIFY(!probe.engine.player());
    }

    // The next part opened as the last one ends (as the controller does, from the end's report) plays and
    // ends too.
    void opensTheNextPartAsOneEnds() {
        Probe probe(server->caCertificatePath());
        waitForTask(probe.engine.setRate(2.0));
        bool next = false;
        QObject::connect(&probe.engine, &StoryAudioEngine::completedChanged, &probe.engine, [&](bool completed) {
            if (completed && !std::exchange(next, true)) {
                probe.position = -1;
                runDetached(probe.engine.open(part(u"3-bac-nu-3.mp3"_s), true, microseconds(0)));
            }
        });
        waitForTask(probe.engine.open(part(u"3-bac-nu-2.mp3"_s), true, microseconds(0)));
        QTRY_VERIFY_WITH_TIMEOUT(next, kTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(probe.position > 200'000, kTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(probe.completed.count(true), 2, kTimeoutMs);
        QVERIFY2(probe.errors.isEmpty(), qPrintable(probe.errors.join(u'|')));
    }

    void startsAtTheGivenPlaceAndTakesTheSpeed() {
        Probe probe(server->caCertificatePath());
        waitForTask(probe.engine.setRate(1.5));
        waitForTask(probe.engine.open(part(u"3-bac-nam-1.mp3"_s), false, seconds(2)));
        QCOMPARE(probe.engine.player()->property(u"speed"_s), u"1.500000"_s);
        QCOMPARE(probe.engine.player()->property(u"pause"_s), u"yes"_s);
        waitForTask(probe.engine.play());
        QTRY_VERIFY_WITH_TIMEOUT(probe.position >= 2'000'000, kTimeoutMs);
        try {
            waitForTask(probe.engine.setRate(0));
            QFAIL("a rate of 0 went through");
        } catch (const Exception& refused) {
            QCOMPARE(refused.message(), u"Must be greater than 0.0"_s);
        }
    }

    void aMissingPartReachesTheErrors() {
        Probe probe(server->caCertificatePath());
        bool failed = false;
        try {
            waitForTask(probe.engine.open(part(u"khong-co.mp3"_s), true, microseconds(0)));
        } catch (const Exception&) {
            failed = true;
        }
        QVERIFY(failed);
        QTRY_VERIFY_WITH_TIMEOUT(!probe.errors.isEmpty(), kTimeoutMs);
        QVERIFY(!probe.playing.contains(true) || probe.position < 0);
    }

    // A served part with no sound device to play it through (no sound server answers "jack" on a test
    // machine): told apart from the failures of the network or the file, whether the open or the start of
    // playback meets it.
    void withoutASoundDeviceTheFailureIsToldApart() {
        Probe probe(server->caCertificatePath(), u"jack"_s);
        bool noSound = false;
        try {
            waitForTask(probe.engine.open(part(u"3-bac-nu-2.mp3"_s), true, microseconds(0)));
        } catch (const StoryAudioOutputFailure&) {
            noSound = true;
        }
        QTRY_COMPARE_WITH_TIMEOUT(probe.outputFailures, 1, kTimeoutMs);
        QVERIFY(noSound || probe.duration > 0);
        QVERIFY2(!probe.errors.contains(u"audio output initialization failed"_s), qPrintable(probe.errors.join(u'\n')));
    }

    // Only https (or http to this machine's loopback server) reaches libmpv; an https server the roots do not
    // vouch for plays nothing.
    void neverPlaysWhatItMayNot_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("trusted");
        QTest::newRow("a file") << u"file:///etc/passwd"_s << true;
        QTest::newRow("udp") << u"udp://127.0.0.1:9999"_s << true;
        QTest::newRow("an untrusted certificate") << QString() << false;
    }
    void neverPlaysWhatItMayNot() {
        QFETCH(QString, url);
        QFETCH(bool, trusted);
        Probe probe(trusted ? server->caCertificatePath() : u"/etc/ssl/certs/ca-certificates.crt"_s);
        const QString address = url.isEmpty() ? part(u"3-bac-nu-2.mp3"_s) : url;
        bool failed = false;
        try {
            waitForTask(probe.engine.open(address, true, microseconds(0)));
        } catch (const Exception&) {
            failed = true;
        }
        QVERIFY(failed);
        QCOMPARE(probe.position, -1);
        QCOMPARE(probe.duration, -1);
    }

    void aNewerOpenReplacesOneInFlight() {
        Probe probe(server->caCertificatePath());
        bool firstFailed = false;
        bool firstDone = false;
        QCoro::Task<> first = openNoting(&probe.engine, part(u"3-bac-nam-1.mp3"_s), &firstFailed, &firstDone);
        waitForTask(probe.engine.open(part(u"3-bac-nu-1.mp3"_s), true, microseconds(0)));
        QVERIFY(firstDone && firstFailed);
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(probe.duration - 4'000'000) <= 200'000, kTimeoutMs);
    }
};

QTEST_GUILESS_MAIN(TestMpvStoryAudioEngine)
#include "tst_mpv_story_audio_engine.moc"

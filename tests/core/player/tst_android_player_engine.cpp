// The native player engine against a fake native player on the other end of a messenger link: the request map,
// the readers before an open, the address and release rules, the native side's answers, and the events as the
// engine reads and routes them.

#include "core/network/latch.h"
#include "core/player/android_player_engine.h"
#include "task_wait.h"
#include "toolkit/channel/messenger_link.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;
using namespace tavirelo::channel;
using tavirelo::test::waitForTask;
using namespace Qt::StringLiterals;

// The columns of a QTest table hold their values by meta type. optionalKeys_data has a
// PlaybackRequest column and one with a list of PlayerSuggestion, and the macro has to stand
// outside every namespace.
Q_DECLARE_METATYPE(PlaybackRequest)
Q_DECLARE_METATYPE(PlayerSuggestion)

namespace {

// The baseline the tests copy and change. What it leaves unset matters as much as what it sets:
// many rows of optionalKeys_data expect a key to be absent because this request gives no value for
// it.
PlaybackRequest sampleRequest() {
    PlaybackRequest request;
    request.movieId = u"m1"_s;
    request.episodeId = u"m1-e2"_s;
    request.sourceId = u"s-1080"_s;
    request.kind = SourceKind::mkv;
    request.url = u"https://cdn.example.vn/m1/e2.mkv"_s;
    request.title = u"Đại Ngu Hải Đường"_s;
    request.episodeTitle = u"Tập 2"_s;
    request.resumeSec = 95;
    request.skipIntroSec = 80;
    request.variant = u"1080p"_s;
    request.headers = {{u"User-Agent"_s, u"Tavirelo/1.0"_s}};
    // Exactly one mirror: the "one mirror" row relies on it to show that the key is left out, and
    // the next row appends secondMirror to get a list that is sent.
    request.mirrors = {PlayMirror{u"hn"_s, u"Hà Nội"_s, u"https://hn.example.vn"_s}};
    return request;
}

const PlayMirror secondMirror{u"hcm"_s, u"TP HCM"_s, u"https://hcm.example.vn"_s};

// Each event as one line, so that a table can say what it expects.
QString describe(const ChannelPlayerEvent& read) {
    // ChannelPlayerEvent is a variant of nothing, the side events and PlayerEvent, which is a
    // variant itself. One visitor serves both levels, so a test can compare a plain string
    // whatever kind of event was read.
    struct Describe {
        QString operator()(std::monostate) const { return u"dropped"_s; }
        QString operator()(const PlayerStyleChanged& e) const { return u"style %1"_s.arg(e.style.fontSize); }
        QString operator()(const PlayerMirrorChanged& e) const { return u"mirror "_s + e.mirrorId; }
        QString operator()(const PlayerSuggestionEvent& e) const {
            return u"suggestion %1 %2"_s.arg(playerSuggestionName(e.suggestion)).arg(e.positionSec);
        }
        // Unwraps the inner variant with the same visitor. Each type a PlayerEvent can hold needs
        // an overload of its own here: one without would convert back to PlayerEvent and land in
        // this function again, without end.
        QString operator()(const PlayerEvent& e) const { return std::visit(*this, e); }
        // Prints the number of the enum value, so the expected texts depend on the order of the
        // enum: "state 2" is playing and "state 3" is paused.
        QString operator()(const PlayerStateChanged& e) const { return u"state %1"_s.arg(int(e.state)); }
        QString operator()(const PlayerPosition& e) const {
            return u"position %1/%2"_s.arg(e.positionSec).arg(e.durationSec);
        }
        // A missing byte count prints as "none", so a row can tell it from a count of 0.
        QString operator()(const PlayerStats& e) const {
            return u"stats %1 %2 %3 %4 %5"_s.arg(e.kbps).arg(e.bufferedSec).arg(e.stallCount).arg(e.waitMs).arg(
                e.networkBytes ? QString::number(*e.networkBytes) : u"none"_s);
        }
        // The quotes make an empty message visible, and the two flags print as 1 or 0: an error
        // without any fields reads "error UNKNOWN '' 0 0".
        QString operator()(const PlayerError& e) const {
            return u"error %1 '%2' %3 %4"_s.arg(e.code, e.message).arg(e.linkExpired).arg(e.decoder);
        }
        QString operator()(const PlayerClosed& e) const {
            return u"closed %1/%2"_s.arg(e.positionSec).arg(e.durationSec);
        }
        QString operator()(const PlayerNextEpisodeRequested& e) const { return u"next %1"_s.arg(e.automatic); }
        QString operator()(const PlayerVariantRequested& e) const { return u"variant "_s + e.sourceId; }
        QString operator()(const PlayerEpisodeRequested& e) const { return u"episode "_s + e.episodeId; }
    };
    return std::visit(Describe(), read);
}

// The native player on the host end: records every call with its arguments, answers each with success or the
// error set for it, and serves the events stream through a sink the test drives.
struct NativePlayer {
    MessengerLink link;
    QList<MethodCall> calls;
    // Keyed by method name. An entry refuses each call of that method until it is taken out;
    // methods without an entry succeed.
    QHash<QString, MethodError> refusals;
    QStringList streamLog;
    // Inactive until the engine listens. The stream handler then stores the sink it was given, and
    // tests send events through it.
    EventSink sink;

    // The channel objects are temporaries, yet the handlers stay in force, since they belong to
    // the channel's name on the link's host end. They capture this, so a NativePlayer must stay
    // where it was built.
    NativePlayer() {
        MethodChannel(QString::fromUtf16(kPlayerChannelName), link.hostEnd())
            .setMethodCallHandler([this](const MethodCall& call, const MethodResult& result) {
                // Recorded before it is answered, so a refused call shows up in methods() as well.
                calls.append(call);
                if (refusals.contains(call.method)) {
                    const MethodError& error = refusals[call.method];
                    result.error(error.code, error.message);
                } else {
                    result.success();
                }
            });
        EventChannel(QString::fromUtf16(kPlayerEventsChannelName), link.hostEnd())
            .setStreamHandler({[this](const QVariant&, EventSink newSink) {
                                   streamLog << u"listen"_s;
                                   // The sink is kept even after a cancel, which lets
                                   // routesTheStream send one more event after dispose and check
                                   // that nobody hears it.
                                   sink = newSink;
                                   // An empty optional accepts the listen or cancel; a MethodError
                                   // in it would refuse.
                                   return std::optional<MethodError>();
                               },
                               [this](const QVariant&) {
                                   streamLog << u"cancel"_s;
                                   return std::optional<MethodError>();
                               }});
    }
    // Replies still queued when a link goes are dropped; let the last ones arrive first.
    ~NativePlayer() { QCoreApplication::sendPostedEvents(); }

    QStringList methods() const {
        QStringList names;
        for (const MethodCall& call : calls) names << call.method;
        return names;
    }
    // Gives an empty map when no call came or its arguments are no map. A check that a key is
    // absent therefore proves something only beside a check that another key is present.
    QVariantMap lastArguments() const { return calls.isEmpty() ? QVariantMap() : calls.last().arguments.toMap(); }
};

// An engine over the native player, with every event it passes on written down.
struct Fixture {
    // Declared before the engine, which talks over this player's link and must not outlive it. The
    // lists below are also filled by callbacks the engine holds.
    NativePlayer native;
    QStringList heard;
    QList<SubtitleStyle> stylesChanged;
    QStringList mirrorsChanged;
    std::unique_ptr<AndroidPlayerEngine> engine;

    // The two change callbacks are overwritten here, so a test can choose the readers through the
    // options but not these callbacks.
    explicit Fixture(AndroidPlayerEngineOptions options = {}) {
        options.onSubtitleStyleChanged = [this](const SubtitleStyle& style) { stylesChanged << style; };
        options.onMirrorChanged = [this](const QString& id) { mirrorsChanged << id; };
        engine = std::make_unique<AndroidPlayerEngine>(native.link.moduleEnd(), std::move(options));
        // Suggestions and failures are connected at once, while PlayerEngine::event waits for
        // listen(), because connecting to that signal is what starts the stream. The engine is
        // also the context object, so the connections end with it.
        QObject::connect(engine.get(), &AndroidPlayerEngine::suggestion, engine.get(),
                         [this](const PlayerSuggestionEvent& e) { heard << describe(e); });
        QObject::connect(engine.get(), &AndroidPlayerEngine::eventFailed, engine.get(),
                         [this](const QString& message) { heard << u"failed "_s + message; });
    }
    // The engine goes first, and what it posted on its way out is delivered while the link, the
    // handlers and the lists they write to still exist.
    ~Fixture() {
        engine.reset();
        QCoreApplication::sendPostedEvents();
    }
    void listen() {
        QObject::connect(engine.get(), &PlayerEngine::event, engine.get(),
                         [this](const PlayerEvent& e) { heard << describe(e); });
        // The listen call travels over the link, so the event loop has to run before the sink is
        // there. A failure returns only from this helper; the calling test goes on.
        QTRY_VERIFY(native.sink.isActive());
    }
};

// Changes the font size alone and keeps the defaults for the rest, so two styles of the same size
// are equal.
SubtitleStyle sized(double fontSize) {
    return SubtitleStyle().copyWith({.fontSize = fontSize});
}

QCoro::Task<SubtitleStyle> styleOf(double fontSize) {
    co_return sized(fontSize);
}

// Turns the outcome into one string to compare: "code message" for a PlayerFailure, "state
// message" for another Exception and "none" for success. A bad address gives "BAD_ARGS …", a
// released engine "state …". Exceptions of other types pass through and fail the test.
QString failureOf(QCoro::Task<> task) {
    try {
        waitForTask(std::move(task));
    } catch (const PlayerFailure& failure) {
        return failure.code() + u" "_s + failure.message();
    } catch (const Exception& error) {
        return u"state "_s + error.message();
    }
    return u"none"_s;
}

}  // namespace

// A slot ending in _data fills the table for the slot of the same name, which then runs once per
// row. optionalKeys and readsEvents call the mapping functions directly; tests of the engine
// itself each build a new Fixture, so no state passes between them.
class TestAndroidPlayerEngine : public QObject {
    Q_OBJECT

private slots:
    void openSendsTheRequestWithWhatTheReadersGave() {
        // Brightness, the third value, is the only flag set, so the checks below would notice if
        // it were swapped with volume or hold speed.
        Fixture fixture({.loadGestures = []() -> QCoro::Task<PlayerGestureSettings> {
                             co_return PlayerGestureSettings{30, false, true, false};
                         },
                         .loadSubtitleStyle = [] { return styleOf(60); },
                         .matchFrameRate = []() -> QCoro::Task<bool> { co_return true; }});
        waitForTask(fixture.engine->open(sampleRequest()));

        QCOMPARE(fixture.native.methods(), QStringList{u"open"_s});
        const QVariantMap sent = fixture.native.lastArguments();
        // A QVariantMap keeps its keys sorted, hence the alphabetical list. It is compared as a
        // whole, so a key that is newly sent by default, or no longer sent, fails here.
        QCOMPARE(sent.keys(),
                 (QStringList{u"episodeId"_s, u"episodeTitle"_s, u"gestureBrightness"_s, u"gestureHoldSpeed"_s,
                              u"gestureSeekStepSec"_s, u"gestureVolume"_s, u"headers"_s, u"kind"_s,
                              u"matchFrameRate"_s, u"movieId"_s, u"resumeSec"_s, u"skipIntroSec"_s,
                              u"sourceId"_s, u"subtitleStyle"_s, u"subtitleUrl"_s, u"subtitlesOn"_s, u"title"_s,
                              u"url"_s, u"variant"_s}));
        QCOMPARE(sent[u"kind"_s], u"mkv"_s);
        QCOMPARE(sent[u"url"_s], u"https://cdn.example.vn/m1/e2.mkv"_s);
        // Null but present, as the key list above shows. This differs from the optional keys,
        // which are left out when there is nothing to send.
        QVERIFY(sent[u"subtitleUrl"_s].isNull());
        QCOMPARE(sent[u"title"_s], u"Đại Ngu Hải Đường"_s);
        QCOMPARE(sent[u"resumeSec"_s].toInt(), 95);
        QCOMPARE(sent[u"skipIntroSec"_s].toInt(), 80);
        QCOMPARE(sent[u"headers"_s].toMap(), (QVariantMap{{u"User-Agent"_s, u"Tavirelo/1.0"_s}}));
        QCOMPARE(sent[u"subtitleStyle"_s].toMap()[u"fontSize"_s].toDouble(), 60.0);
        // Goes together with subtitleStyle: when the style reader fails, openWithoutReaders
        // expects both keys to be gone.
        QCOMPARE(sent[u"subtitlesOn"_s], true);
        QCOMPARE(sent[u"matchFrameRate"_s], true);
        QCOMPARE(sent[u"gestureSeekStepSec"_s].toInt(), 30);
        QCOMPARE(sent[u"gestureVolume"_s], false);
        QCOMPARE(sent[u"gestureBrightness"_s], true);
        QCOMPARE(sent[u"gestureHoldSpeed"_s], false);
    }

    // A reader that is missing or fails leaves its keys out; the request's own gestures still go.
    void openWithoutReaders() {
        // Covers both cases at once: the gesture and frame rate readers are missing, and the style
        // reader throws. The open must succeed all the same.
        Fixture fixture({.loadSubtitleStyle = []() -> QCoro::Task<SubtitleStyle> {
                             throw Exception(u"hỏng"_s);
                             // Not reached, but a co_return makes the lambda a coroutine. The
                             // exception is then kept in the task and comes out where the engine
                             // awaits it, not where it calls the reader.
                             co_return SubtitleStyle();
                         }});
        PlaybackRequest request = sampleRequest();
        request.gestures = PlayerGestureSettings{7, true, false, true};
        waitForTask(fixture.engine->open(request));

        const QVariantMap sent = fixture.native.lastArguments();
        QVERIFY(!sent.contains(u"subtitleStyle"_s));
        QVERIFY(!sent.contains(u"subtitlesOn"_s));
        QVERIFY(!sent.contains(u"matchFrameRate"_s));
        // The request asked for 7 and 10 is sent, so the step is adjusted on the way; the 30 in
        // the test before passes unchanged.
        QCOMPARE(sent[u"gestureSeekStepSec"_s].toInt(), 10);
        QCOMPARE(sent[u"gestureBrightness"_s], false);
    }

    void optionalKeys_data() {
        QTest::addColumn<PlaybackRequest>("request");
        QTest::addColumn<QList<PlayerSuggestion>>("suggestActions");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("expected");  // invalid: the key is left out

        const PlaybackRequest plain = sampleRequest();
        const QList<PlayerSuggestion> none;
        // Applies the change to a fresh copy of the plain request, so no row sees what another one
        // set.
        auto with = [&](const std::function<void(PlaybackRequest&)>& change) {
            PlaybackRequest request = plain;
            change(request);
            return request;
        };
        // A single mirror is not sent at all; the list appears from two mirrors on, in the order
        // of the request.
        QTest::newRow("one mirror") << plain << none << u"mirrors"_s << QVariant();
        QTest::newRow("two mirrors in order")
            << with([](PlaybackRequest& r) { r.mirrors.append(secondMirror); }) << none << u"mirrors"_s
            << QVariant(QVariantList{
                   QVariantMap{{u"id"_s, u"hn"_s}, {u"label"_s, u"Hà Nội"_s}, {u"base"_s, u"https://hn.example.vn"_s}},
                   QVariantMap{{u"id"_s, u"hcm"_s}, {u"label"_s, u"TP HCM"_s}, {u"base"_s, u"https://hcm.example.vn"_s}}});
        QTest::newRow("no suggestions") << plain << none << u"suggestActions"_s << QVariant();
        // Given as speedTest, download but expected as download, speedTest: the order sent does
        // not follow the order given.
        QTest::newRow("suggestions in their order")
            << plain << QList{PlayerSuggestion::speedTest, PlayerSuggestion::download} << u"suggestActions"_s
            << QVariant(QStringList{u"download"_s, u"speedTest"_s});
        // The two addresses of a split subtitle are sent together or not at all. Here only the
        // dialog one is set, and even its own key must be missing.
        QTest::newRow("half a split subtitle")
            << with([](PlaybackRequest& r) { r.dialogSubtitleUrl = u"https://cdn.example.vn/d.ass"_s; }) << none
            << u"dialogSubtitleUrl"_s << QVariant();
        QTest::newRow("a whole split subtitle") << with([](PlaybackRequest& r) {
            r.dialogSubtitleUrl = u"https://cdn.example.vn/d.ass"_s;
            r.infoSubtitleUrl = u"https://cdn.example.vn/i.ass"_s;
        }) << none << u"infoSubtitleUrl"_s << QVariant(u"https://cdn.example.vn/i.ass"_s);
        QTest::newRow("unknown bitrate") << plain << none << u"bitrateKbps"_s << QVariant();
        QTest::newRow("bitrate") << with([](PlaybackRequest& r) { r.bitrateKbps = 4200; }) << none
                                 << u"bitrateKbps"_s << QVariant(4200);
        // The default preference is expressed by leaving the key out; only a differing one such as
        // dub is sent.
        QTest::newRow("original audio") << plain << none << u"preferredAudio"_s << QVariant();
        QTest::newRow("dubbed audio") << with([](PlaybackRequest& r) { r.preferredAudio = AudioPreference::dub; })
                                      << none << u"preferredAudio"_s << QVariant(u"dub"_s);
        QTest::newRow("no autoplay") << plain << none << u"autoplayNext"_s << QVariant();
        QTest::newRow("autoplay") << with([](PlaybackRequest& r) { r.autoplayNext = true; }) << none
                                  << u"autoplayNext"_s << QVariant(true);
        QTest::newRow("episodes") << with([](PlaybackRequest& r) { r.episodes = {{u"e1"_s, u"Tập 1"_s}}; }) << none
                                  << u"episodes"_s
                                  << QVariant(QVariantList{QVariantMap{{u"id"_s, u"e1"_s}, {u"title"_s, u"Tập 1"_s}}});
        QTest::newRow("variants") << with([](PlaybackRequest& r) {
            // The third field is empty and gets no entry in the variant's map, which holds just
            // the id and the label.
            r.variants = {{u"auto"_s, u"Tự động"_s, std::nullopt}};
        }) << none << u"variants"_s
                                  << QVariant(QVariantList{QVariantMap{{u"id"_s, u"auto"_s}, {u"label"_s, u"Tự động"_s}}});
        QTest::newRow("thumbnails") << with([](PlaybackRequest& r) {
            r.thumbnails = PlaybackThumbnails{u"https://cdn.example.vn/s.jpg"_s, u"https://cdn.example.vn/s.vtt"_s};
        }) << none << u"thumbnails"_s
                                    << QVariant(QVariantMap{{u"sprite"_s, u"https://cdn.example.vn/s.jpg"_s},
                                                            {u"vtt"_s, u"https://cdn.example.vn/s.vtt"_s}});
        QTest::newRow("lighter variant") << with([](PlaybackRequest& r) { r.lighterVariantId = u"s-720"_s; })
                                         << none << u"lighterVariantId"_s << QVariant(u"s-720"_s);
        QTest::newRow("next episode") << with([](PlaybackRequest& r) { r.nextEpisodeTitle = u"Tập 3"_s; }) << none
                                      << u"nextEpisodeTitle"_s << QVariant(u"Tập 3"_s);
    }
    void optionalKeys() {
        QFETCH(PlaybackRequest, request);
        QFETCH(QList<PlayerSuggestion>, suggestActions);
        QFETCH(QString, key);
        QFETCH(QVariant, expected);
        const QVariantMap sent =
            requestArguments(request, std::nullopt, std::nullopt, {suggestActions.cbegin(), suggestActions.cend()});
        // Presence is checked on its own, because reading an absent key from the map gives an
        // invalid QVariant instead of failing.
        QCOMPARE(sent.contains(key), expected.isValid());
        if (expected.isValid()) QCOMPARE(sent[key], expected);
    }

    void refusedBeforeAnythingIsSent_data() {
        QTest::addColumn<bool>("disposed");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("failure");
        QTest::newRow("open of a bad address") << false << u"open"_s
                                               << u"BAD_ARGS Link phát không hợp lệ."_s;
        QTest::newRow("replaceUrl of a bad address") << false << u"replaceUrl"_s
                                                     << u"BAD_ARGS Link phát không hợp lệ."_s;
        QTest::newRow("open after dispose") << true << u"open"_s << u"state AndroidPlayerEngine đã dispose"_s;
        QTest::newRow("replaceUrl after dispose") << true << u"replaceUrl"_s
                                                  << u"state AndroidPlayerEngine đã dispose"_s;
    }
    void refusedBeforeAnythingIsSent() {
        QFETCH(bool, disposed);
        QFETCH(QString, operation);
        QFETCH(QString, failure);
        Fixture fixture;
        if (disposed) waitForTask(fixture.engine->dispose());
        // Each row has just one reason to fail. With a live engine it is the plain http address;
        // after dispose the address is a good https one, so only the release can refuse it.
        const QString url = disposed ? u"https://cdn.example.vn/ok.m3u8"_s : u"http://cdn.example.vn/a.m3u8"_s;
        PlaybackRequest request = sampleRequest();
        request.url = url;
        QCOMPARE(failureOf(operation == u"open" ? fixture.engine->open(request)
                                                 : fixture.engine->replaceUrl(url, 12)),
                 failure);
        // The native player may have seen the dispose of the setup, but never the refused
        // operation.
        QCOMPARE(fixture.native.methods(), disposed ? QStringList{u"dispose"_s} : QStringList());
    }

    // Released while the readers ran: the open fails and never reaches the native player.
    void disposeDuringTheReaders() {
        network::Latch styleRead;
        // The latch is captured by copy; copies share one state, so opening styleRead below
        // releases the reader.
        Fixture fixture({.loadSubtitleStyle = [styleRead]() -> QCoro::Task<SubtitleStyle> {
            co_await styleRead.wait();
            co_return SubtitleStyle();
        }});
        // A QCoro task starts running when it is called, so the open is already waiting in the
        // style reader when dispose runs. Opening the latch before the dispose would let the open
        // go through and test nothing.
        QCoro::Task<> opening = fixture.engine->open(sampleRequest());
        waitForTask(fixture.engine->dispose());
        styleRead.open();
        QCOMPARE(failureOf(std::move(opening)), u"state AndroidPlayerEngine đã dispose"_s);
        QCOMPARE(fixture.native.methods(), QStringList{u"dispose"_s});
    }

    void callsAndRelease() {
        Fixture fixture;
        waitForTask(fixture.engine->replaceUrl(u"https://hcm.example.vn/m1/e2.mkv"_s, 61.5));
        QCOMPARE(fixture.native.lastArguments(), (QVariantMap{{u"url"_s, u"https://hcm.example.vn/m1/e2.mkv"_s},
                                                              {u"positionSec"_s, 61.5}}));
        waitForTask(fixture.engine->pause());
        waitForTask(fixture.engine->stop());
        // A stop without a message still sends the key, with a null value.
        QVERIFY(fixture.native.lastArguments().contains(u"message"_s));
        QVERIFY(fixture.native.lastArguments()[u"message"_s].isNull());
        waitForTask(fixture.engine->stop(u"Hết giờ xem thử"_s));
        QCOMPARE(fixture.native.lastArguments()[u"message"_s], u"Hết giờ xem thử"_s);

        waitForTask(fixture.engine->dispose());
        // After the first dispose, a second one, pause and stop finish quietly and send nothing,
        // unlike open and replaceUrl, which fail. The list below thus ends with a single dispose.
        waitForTask(fixture.engine->dispose());
        waitForTask(fixture.engine->pause());
        waitForTask(fixture.engine->stop(u"x"_s));
        QCOMPARE(fixture.native.methods(),
                 (QStringList{u"replaceUrl"_s, u"pause"_s, u"stop"_s, u"stop"_s, u"dispose"_s}));
    }

    void nativeFailuresReachTheCaller() {
        Fixture fixture;
        fixture.native.refusals[u"open"_s] = MethodError{u"PLAYER_BUSY"_s, u"Trình phát đang bận"_s, {}};
        QCOMPARE(failureOf(fixture.engine->open(sampleRequest())), u"PLAYER_BUSY Trình phát đang bận"_s);

        // Another channel object with the same name on the same end replaces the handler
        // NativePlayer set. An empty handler leaves the call unanswered by anyone, which the
        // engine reports as NOT_IMPLEMENTED.
        MethodChannel(QString::fromUtf16(kPlayerChannelName), fixture.native.link.hostEnd()).setMethodCallHandler({});
        QCOMPARE(failureOf(fixture.engine->pause()), u"NOT_IMPLEMENTED Bên nhận không xử lý lệnh “pause”."_s);
    }

    void readsEvents_data() {
        QTest::addColumn<QVariant>("event");
        QTest::addColumn<QString>("read");
        // Adds the type to the fields, so a row names only what matters for it.
        auto event = [](const QString& type, QVariantMap fields = {}) {
            fields.insert(u"type"_s, type);
            return QVariant(fields);
        };
        QTest::newRow("not a map") << QVariant(u"position"_s) << u"dropped"_s;
        QTest::newRow("unknown type") << event(u"volume"_s) << u"dropped"_s;
        QTest::newRow("position") << event(u"position"_s, {{u"positionSec"_s, 12.5}, {u"durationSec"_s, 1440}})
                                  << u"position 12.5/1440"_s;
        QTest::newRow("position without fields") << event(u"position"_s) << u"position 0/0"_s;
        // A null counts as a missing field and gives 0, while a value of another type fails the
        // whole event, as aNumberOfTheWrongTypeFailsTheEvent shows.
        QTest::newRow("position with null") << event(u"position"_s, {{u"positionSec"_s, QVariant()}})
                                            << u"position 0/0"_s;
        QTest::newRow("closed") << event(u"closed"_s, {{u"positionSec"_s, 30}, {u"durationSec"_s, 60.5}})
                                << u"closed 30/60.5"_s;
        QTest::newRow("state") << event(u"state"_s, {{u"state"_s, u"paused"_s}}) << u"state 3"_s;
        QTest::newRow("unknown state") << event(u"state"_s, {{u"state"_s, u"stalled"_s}}) << u"dropped"_s;
        // Fractions are cut toward zero: 2.9 gives 2, and -150.7 gives -150, where rounding down
        // would give -151. The byte count is 2^53 + 1, which a double cannot hold, so the row
        // fails if the count ever passes through one.
        QTest::newRow("stats") << event(u"stats"_s, {{u"bitrateKbps"_s, 3500},
                                                     {u"bufferedSec"_s, 4.5},
                                                     {u"stallCount"_s, 2.9},
                                                     {u"waitMs"_s, -150.7},
                                                     {u"networkBytes"_s, qlonglong(9007199254740993)}})
                               << u"stats 3500 4.5 2 -150 9007199254740993"_s;
        QTest::newRow("stats without fields") << event(u"stats"_s) << u"stats 0 0 0 0 none"_s;
        QTest::newRow("error without code") << event(u"error"_s) << u"error UNKNOWN '' 0 0"_s;
        // Only a real bool counts as a flag: linkExpired is true and prints 1, while the number 1
        // for decoder is read as false.
        QTest::newRow("error") << event(u"error"_s, {{u"code"_s, u"HTTP_403"_s},
                                                     {u"message"_s, u"Link hết hạn"_s},
                                                     {u"linkExpired"_s, true},
                                                     {u"decoder"_s, 1}})
                               << u"error HTTP_403 'Link hết hạn' 1 0"_s;
        QTest::newRow("next episode by itself") << event(u"nextEpisode"_s, {{u"auto"_s, true}}) << u"next 1"_s;
        QTest::newRow("next episode, auto not a bool") << event(u"nextEpisode"_s, {{u"auto"_s, u"true"_s}})
                                                       << u"next 0"_s;
        QTest::newRow("variant") << event(u"variant"_s, {{u"sourceId"_s, u"s-720"_s}}) << u"variant s-720"_s;
        QTest::newRow("variant with empty id") << event(u"variant"_s, {{u"sourceId"_s, u""_s}}) << u"dropped"_s;
        QTest::newRow("episode") << event(u"episode"_s, {{u"episodeId"_s, u"m1-e3"_s}}) << u"episode m1-e3"_s;
        QTest::newRow("episode without id") << event(u"episode"_s) << u"dropped"_s;
        QTest::newRow("suggestion") << event(u"suggestion"_s, {{u"action"_s, u"speedTest"_s}, {u"positionSec"_s, 42}})
                                    << u"suggestion speedTest 42"_s;
        QTest::newRow("suggestion before the start")
            << event(u"suggestion"_s, {{u"action"_s, u"download"_s}, {u"positionSec"_s, -3}})
            << u"suggestion download 0"_s;
        // More lenient than the position event: a text position here becomes 0 and the suggestion
        // is kept, just as a negative one is raised to 0.
        QTest::newRow("suggestion with a text position")
            << event(u"suggestion"_s, {{u"action"_s, u"download"_s}, {u"positionSec"_s, u"9"_s}})
            << u"suggestion download 0"_s;
        QTest::newRow("unknown suggestion") << event(u"suggestion"_s, {{u"action"_s, u"share"_s}}) << u"dropped"_s;
        QTest::newRow("mirror") << event(u"mirror"_s, {{u"mirrorId"_s, u"hcm"_s}}) << u"mirror hcm"_s;
        QTest::newRow("mirror with empty id") << event(u"mirror"_s, {{u"mirrorId"_s, u""_s}}) << u"dropped"_s;
        QTest::newRow("style") << event(u"subtitleStyle"_s, {{u"style"_s, QVariantMap{{u"fontSize"_s, 50}}}})
                               << u"style 50"_s;
        QTest::newRow("style out of range is normalised")
            << event(u"subtitleStyle"_s, {{u"style"_s, QVariantMap{{u"fontSize"_s, 500}}}}) << u"style 100"_s;
        QTest::newRow("style that is not a map") << event(u"subtitleStyle"_s, {{u"style"_s, u"to"_s}})
                                                 << u"dropped"_s;
    }
    void readsEvents() {
        QFETCH(QVariant, event);
        QFETCH(QString, read);
        QCOMPARE(describe(readChannelEvent(event)), read);
    }

    void aNumberOfTheWrongTypeFailsTheEvent() {
        // The text "12" could be converted, but it is refused rather than read as 12.
        const QVariantMap event{{u"type"_s, u"position"_s}, {u"positionSec"_s, u"12"_s}};
        QVERIFY_THROWS_EXCEPTION(Exception, readChannelEvent(event));
    }

    // The stream starts with the first listener; side events go to their callbacks and signal, the rest become
    // PlayerEvents; an unreadable event and an error of the stream reach listeners; dispose ends the stream.
    void routesTheStream() {
        // The style read during open is what later style events are compared with, so the open has
        // to come before the first of them.
        Fixture fixture({.loadSubtitleStyle = [] { return styleOf(60); }});
        waitForTask(fixture.engine->open(sampleRequest()));
        QVERIFY(fixture.native.streamLog.isEmpty());
        fixture.listen();

        const QVariantMap sameStyle{{u"type"_s, u"subtitleStyle"_s},
                                    {u"style"_s, sized(60).toJson().toVariantMap()}};
        EventSink& sink = fixture.native.sink;
        // Equal to the loaded style of 60, so no callback. The first 40 is a change and is
        // reported; the second equals the style now known and is not. Hence one entry in
        // stylesChanged.
        sink.success(sameStyle);
        sink.success(QVariantMap{{u"type"_s, u"subtitleStyle"_s}, {u"style"_s, QVariantMap{{u"fontSize"_s, 40}}}});
        sink.success(QVariantMap{{u"type"_s, u"subtitleStyle"_s}, {u"style"_s, QVariantMap{{u"fontSize"_s, 40}}}});
        sink.success(QVariantMap{{u"type"_s, u"mirror"_s}, {u"mirrorId"_s, u"hcm"_s}});
        sink.success(QVariantMap{{u"type"_s, u"suggestion"_s}, {u"action"_s, u"download"_s}, {u"positionSec"_s, 7.5}});
        sink.success(QVariantMap{{u"type"_s, u"position"_s}, {u"positionSec"_s, 8}, {u"durationSec"_s, 60}});
        // A bool is no number, so this event ends in eventFailed. The events sent after it must
        // still arrive.
        sink.success(QVariantMap{{u"type"_s, u"position"_s}, {u"positionSec"_s, true}});
        sink.error(u"DECODER"_s, u"Không giải mã được"_s);
        sink.success(QVariantMap{{u"type"_s, u"state"_s}, {u"state"_s, u"playing"_s}});
        // Nine events are sent, but three styles and the mirror go only to callbacks, which leaves
        // five. The state event is sent last, so once it is heard the earlier ones have been
        // handled too.
        QTRY_COMPARE(fixture.heard.size(), 5);
        QCOMPARE(fixture.heard, (QStringList{u"suggestion download 7.5"_s, u"position 8/60"_s,
                                             u"failed Sự kiện trình phát có trường “positionSec” không phải số."_s,
                                             u"error DECODER 'Không giải mã được' 0 0"_s, u"state 2"_s}));
        QCOMPARE(fixture.stylesChanged.size(), 1);
        QCOMPARE(fixture.stylesChanged.first().fontSize, 40.0);
        QCOMPARE(fixture.mirrorsChanged, QStringList{u"hcm"_s});

        waitForTask(fixture.engine->dispose());
        // The cancel crosses the link like the listen did, so it may arrive only after dispose has
        // finished.
        QTRY_COMPARE(fixture.native.streamLog, (QStringList{u"listen"_s, u"cancel"_s}));
        sink.success(QVariantMap{{u"type"_s, u"state"_s}, {u"state"_s, u"paused"_s}});
        QCoreApplication::processEvents();
        QCOMPARE(fixture.heard.size(), 5);
    }
};

QTEST_GUILESS_MAIN(TestAndroidPlayerEngine)
#include "tst_android_player_engine.moc"

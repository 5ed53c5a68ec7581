// Event channels: a stream's events, errors and end reach the listener in order; cancel and refusal.

#include "toolkit/channel/event_channel.h"
#include "toolkit/channel/messenger_link.h"
#include "toolkit/channel/method_channel.h"

#include <QtTest/QtTest>

#include <QCoroTask>

using namespace tavirelo::channel;

namespace {

const QString channelName = QStringLiteral("vn.tavirelo.app/events");

// A producer that keeps its sink and records what the listener asked for.
struct Producer {
    QStringList log;
    EventSink sink;
    std::optional<MethodError> refusal;

    StreamHandler handler() {
        return StreamHandler{
            [this](const QVariant& arguments, EventSink newSink) {
                log << QStringLiteral("listen ") + arguments.toString();
                // A refused listen leaves the sink unset, so a test can see that the stream never
                // started.
                if (!refusal) sink = newSink;
                // An empty optional accepts the listener; an error refuses it.
                return refusal;
            },
            [this](const QVariant& arguments) {
                log << QStringLiteral("cancel ") + arguments.toString();
                return std::optional<MethodError>();
            }};
    }
};

// A listener that writes down everything it hears.
struct Heard {
    // Errors and unserved listens share one callback. The whole response is kept besides the log
    // entry so that a test can tell the two apart.
    QStringList log;
    std::optional<MethodResponse> problem;

    EventListener listener() {
        return EventListener{
            [this](const QVariant& event) { log << QStringLiteral("event ") + event.toString(); },
            [this](const MethodResponse& response) {
                problem = response;
                log << (response.isError() ? QStringLiteral("error ") + response.error().code : QStringLiteral("problem"));
            },
            [this] { log << QStringLiteral("done"); }};
    }
};

// A producer on the host end (unless told otherwise) and a listener on the module end of one link.
struct Stream {
    // Must be declared before the channel that is built from its module end. Members go in reverse
    // order, so the link is destroyed last.
    MessengerLink link;
    Producer producer;
    Heard heard;
    const MethodChannel methods{channelName, link.moduleEnd()};

    explicit Stream(bool served = true) {
        // The channel object is a temporary; the handler it sets stays registered with the link.
        if (served) EventChannel(channelName, link.hostEnd()).setStreamHandler(producer.handler());
    }
    // A link drops the replies still queued when it goes, and their callers wait for ever; the app's link
    // outlives every subscription, so the cancel exchange of a subscription gone first ends here too.
    ~Stream() { QCoreApplication::sendPostedEvents(); }

    // The subscription reports into this object, so tests declare it after the stream and it is
    // destroyed first. Its cancel is then still queued when the destructor above delivers posted
    // events.
    EventSubscription listen(const QVariant& arguments = {}) {
        return EventChannel(channelName, link.moduleEnd()).listen(arguments, heard.listener());
    }
};

}  // namespace

class TestEventChannel : public QObject {
    Q_OBJECT
private slots:
    void eventsErrorsAndEndArriveInOrder() {
        Stream stream;
        EventSubscription subscription = stream.listen(QStringLiteral("main"));
        // The listen call travels through the event loop, so the producer has no sink until the
        // loop has run.
        QTRY_VERIFY(stream.producer.sink.isActive());
        stream.producer.sink.success(1);
        stream.producer.sink.success(QStringLiteral("hai"));
        // An error is one more entry in the stream and does not end it: event 3 after it must
        // still arrive.
        stream.producer.sink.error(QStringLiteral("DISPLAY_LOST"), QStringLiteral("Mất màn hình."));
        stream.producer.sink.success(3);
        stream.producer.sink.endOfStream();
        // Sent after the end, so it must not be heard; the sink is inactive from endOfStream on.
        stream.producer.sink.success(4);
        QVERIFY(!stream.producer.sink.isActive());
        QTRY_COMPARE(stream.heard.log, (QStringList{QStringLiteral("event 1"), QStringLiteral("event hai"),
                                             QStringLiteral("error DISPLAY_LOST"), QStringLiteral("event 3"),
                                             QStringLiteral("done")}));
        QCOMPARE(stream.heard.problem->error().message, QStringLiteral("Mất màn hình."));
        QVERIFY(!subscription.isActive());
        // The listener lets the producer go once the stream has ended.
        QTRY_COMPARE(stream.producer.log, (QStringList{QStringLiteral("listen main"), QStringLiteral("cancel ")}));
    }

    // Cancelling takes effect on the listener's side at once, and on the producer's side when the
    // message gets there.
    void cancelStopsEventsAndTellsTheProducer() {
        Stream stream;
        EventSubscription subscription = stream.listen();
        QTRY_VERIFY(stream.producer.sink.isActive());
        stream.producer.sink.success(1);
        QTRY_COMPARE(stream.heard.log, QStringList{QStringLiteral("event 1")});
        stream.producer.sink.success(2);  // still queued when the listener cancels: never heard
        subscription.cancel(QStringLiteral("bye"));
        QVERIFY(!subscription.isActive());
        // Two entries are the listen and the cancel. Only after the cancel has been handled is the
        // sink expected to be inactive.
        QTRY_COMPARE(stream.producer.log.size(), 2);
        QCOMPARE(stream.producer.log.last(), QStringLiteral("cancel bye"));
        QVERIFY(!stream.producer.sink.isActive());
        // Gives event 2 its chance to be delivered, without which the comparison below would prove
        // little.
        QCoreApplication::processEvents();
        QCOMPARE(stream.heard.log, QStringList{QStringLiteral("event 1")});
    }

    void destroyingTheSubscriptionCancels() {
        Stream stream;
        {
            // The inner scope ends the subscription while the stream lives on. The destructor
            // cancels without arguments, hence the empty text after "cancel ".
            EventSubscription subscription = stream.listen();
            QTRY_VERIFY(stream.producer.sink.isActive());
        }
        QTRY_VERIFY(!stream.producer.sink.isActive());
        QCOMPARE(stream.producer.log.last(), QStringLiteral("cancel "));
    }

    void refusedOrUnservedListenEndsTheSubscription_data() {
        QTest::addColumn<bool>("served");
        QTest::addColumn<bool>("expectError");
        QTest::newRow("refused by the producer") << true << true;
        QTest::newRow("no producer") << false << false;
    }

    // With a producer the listen comes back as an error with the producer's code, without one as
    // not implemented. Either way the subscription ends by itself.
    void refusedOrUnservedListenEndsTheSubscription() {
        QFETCH(bool, served);
        QFETCH(bool, expectError);
        Stream stream(served);
        // The producer looks at this when it is called, so setting it after construction but
        // before the listen is early enough.
        stream.producer.refusal = MethodError{QStringLiteral("NO_DISPLAY"), QStringLiteral("Không có màn hình."), {}};
        EventSubscription subscription = stream.listen();
        QTRY_VERIFY(stream.heard.problem.has_value());
        QCOMPARE(stream.heard.problem->isError(), expectError);
        QCOMPARE(stream.heard.problem->isNotImplemented(), !expectError);
        if (expectError) QCOMPARE(stream.heard.problem->error().code, QStringLiteral("NO_DISPLAY"));
        QVERIFY(!subscription.isActive());
        // Cancelling a subscription that has already ended must send nothing. The event loop runs
        // once more so that a stray message would show up in the log.
        subscription.cancel();
        QCoreApplication::processEvents();
        // The producer never started, so it is not asked to stop.
        QCOMPARE(stream.producer.log, served ? QStringList{QStringLiteral("listen ")} : QStringList{});
    }

    // Calls "listen" by hand so that two of them reach the producer with no cancel from the
    // listener in between.
    void aNewListenCancelsThePreviousOne() {
        Stream stream;
        QVERIFY(QCoro::waitFor(stream.methods.invokeMethod(QStringLiteral("listen"), 1)).isSuccess());
        // Copied because the second listen overwrites the producer's sink. The copy shows that the
        // old sink is switched off and not just replaced.
        const EventSink first = stream.producer.sink;
        QVERIFY(QCoro::waitFor(stream.methods.invokeMethod(QStringLiteral("listen"), 2)).isSuccess());
        QVERIFY(!first.isActive());
        QVERIFY(stream.producer.sink.isActive());
        // The old stream is cancelled before the new one starts, so a producer never serves two
        // listeners at once.
        QCOMPARE(stream.producer.log, (QStringList{QStringLiteral("listen 1"), QStringLiteral("cancel "), QStringLiteral("listen 2")}));
    }

    void producerAnswersOtherCalls() {
        Stream stream;
        // A cancel with nobody listening is answered with an error by the channel itself and does
        // not reach the producer.
        const MethodResponse cancel = QCoro::waitFor(stream.methods.invokeMethod(QStringLiteral("cancel")));
        QCOMPARE(cancel.error().code, QStringLiteral("NOT_LISTENING"));
        QVERIFY(QCoro::waitFor(stream.methods.invokeMethod(QStringLiteral("pause"))).isNotImplemented());
        // An empty handler unregisters the producer, so even "listen" is then not implemented.
        EventChannel(channelName, stream.link.hostEnd()).setStreamHandler({});
        QVERIFY(QCoro::waitFor(stream.methods.invokeMethod(QStringLiteral("listen"))).isNotImplemented());
        QVERIFY(stream.producer.log.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestEventChannel)
#include "tst_event_channel.moc"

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
                if (!refusal) sink = newSink;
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

}  // namespace

class TestEventChannel : public QObject {
    Q_OBJECT
private slots:
    void eventsErrorsAndEndArriveInOrder() {
        MessengerLink link;
        Producer producer;
        EventChannel(channelName, link.hostEnd()).setStreamHandler(producer.handler());
        Heard heard;
        EventSubscription subscription =
            EventChannel(channelName, link.moduleEnd()).listen(QStringLiteral("main"), heard.listener());
        QTRY_VERIFY(producer.sink.isActive());
        producer.sink.success(1);
        producer.sink.success(QStringLiteral("hai"));
        producer.sink.error(QStringLiteral("DISPLAY_LOST"), QStringLiteral("Mất màn hình."));
        producer.sink.success(3);
        producer.sink.endOfStream();
        producer.sink.success(4);
        QVERIFY(!producer.sink.isActive());
        QTRY_COMPARE(heard.log, (QStringList{QStringLiteral("event 1"), QStringLiteral("event hai"),
                                             QStringLiteral("error DISPLAY_LOST"), QStringLiteral("event 3"),
                                             QStringLiteral("done")}));
        QCOMPARE(heard.problem->error().message, QStringLiteral("Mất màn hình."));
        QVERIFY(!subscription.isActive());
        // The listener lets the producer go once the stream has ended.
        QTRY_COMPARE(producer.log, (QStringList{QStringLiteral("listen main"), QStringLiteral("cancel ")}));
    }

    void cancelStopsEventsAndTellsTheProducer() {
        MessengerLink link;
        Producer producer;
        EventChannel(channelName, link.hostEnd()).setStreamHandler(producer.handler());
        Heard heard;
        EventSubscription subscription = EventChannel(channelName, link.moduleEnd()).listen({}, heard.listener());
        QTRY_VERIFY(producer.sink.isActive());
        producer.sink.success(1);
        QTRY_COMPARE(heard.log, QStringList{QStringLiteral("event 1")});
        producer.sink.success(2);  // still queued when the listener cancels: never heard
        subscription.cancel(QStringLiteral("bye"));
        QVERIFY(!subscription.isActive());
        QTRY_COMPARE(producer.log.size(), 2);
        QCOMPARE(producer.log.last(), QStringLiteral("cancel bye"));
        QVERIFY(!producer.sink.isActive());
        QCoreApplication::processEvents();
        QCOMPARE(heard.log, QStringList{QStringLiteral("event 1")});
    }

    void destroyingTheSubscriptionCancels() {
        MessengerLink link;
        Producer producer;
        EventChannel(channelName, link.hostEnd()).setStreamHandler(producer.handler());
        Heard heard;
        {
            EventSubscription subscription = EventChannel(channelName, link.moduleEnd()).listen({}, heard.listener());
            QTRY_VERIFY(producer.sink.isActive());
        }
        QTRY_VERIFY(!producer.sink.isActive());
        QCOMPARE(producer.log.last(), QStringLiteral("cancel "));
    }

    void refusedOrUnservedListenEndsTheSubscription_data() {
        QTest::addColumn<bool>("served");
        QTest::addColumn<bool>("expectError");
        QTest::newRow("refused by the producer") << true << true;
        QTest::newRow("no producer") << false << false;
    }

    void refusedOrUnservedListenEndsTheSubscription() {
        QFETCH(bool, served);
        QFETCH(bool, expectError);
        MessengerLink link;
        Producer producer;
        producer.refusal = MethodError{QStringLiteral("NO_DISPLAY"), QStringLiteral("Không có màn hình."), {}};
        if (served) EventChannel(channelName, link.hostEnd()).setStreamHandler(producer.handler());
        Heard heard;
        EventSubscription subscription = EventChannel(channelName, link.moduleEnd()).listen({}, heard.listener());
        QTRY_VERIFY(heard.problem.has_value());
        QCOMPARE(heard.problem->isError(), expectError);
        QCOMPARE(heard.problem->isNotImplemented(), !expectError);
        if (expectError) QCOMPARE(heard.problem->error().code, QStringLiteral("NO_DISPLAY"));
        QVERIFY(!subscription.isActive());
        subscription.cancel();
        QCoreApplication::processEvents();
        // The producer never started, so it is not asked to stop.
        QCOMPARE(producer.log, served ? QStringList{QStringLiteral("listen ")} : QStringList{});
    }

    void aNewListenCancelsThePreviousOne() {
        MessengerLink link;
        Producer producer;
        EventChannel(channelName, link.hostEnd()).setStreamHandler(producer.handler());
        const MethodChannel methods(channelName, link.moduleEnd());
        QVERIFY(QCoro::waitFor(methods.invokeMethod(QStringLiteral("listen"), 1)).isSuccess());
        const EventSink first = producer.sink;
        QVERIFY(QCoro::waitFor(methods.invokeMethod(QStringLiteral("listen"), 2)).isSuccess());
        QVERIFY(!first.isActive());
        QVERIFY(producer.sink.isActive());
        QCOMPARE(producer.log, (QStringList{QStringLiteral("listen 1"), QStringLiteral("cancel "), QStringLiteral("listen 2")}));
    }

    void producerAnswersOtherCalls() {
        MessengerLink link;
        Producer producer;
        EventChannel(channelName, link.hostEnd()).setStreamHandler(producer.handler());
        const MethodChannel methods(channelName, link.moduleEnd());
        const MethodResponse cancel = QCoro::waitFor(methods.invokeMethod(QStringLiteral("cancel")));
        QCOMPARE(cancel.error().code, QStringLiteral("NOT_LISTENING"));
        QVERIFY(QCoro::waitFor(methods.invokeMethod(QStringLiteral("pause"))).isNotImplemented());
        EventChannel(channelName, link.hostEnd()).setStreamHandler({});
        QVERIFY(QCoro::waitFor(methods.invokeMethod(QStringLiteral("listen"))).isNotImplemented());
        QVERIFY(producer.log.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestEventChannel)
#include "tst_event_channel.moc"

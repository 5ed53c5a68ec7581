// The in-process messenger: delivery between the two ends, from the event loop, in order, answered once.

#include "toolkit/channel/messenger_link.h"
#include "toolkit/channel/standard_method_codec.h"

#include <QtTest/QtTest>

#include <QCoroTask>

using namespace tavirelo::channel;

namespace {

const QString channelName = QStringLiteral("vn.tavirelo.app/test");

// Sends and records the reply, or its absence.
struct Sent {
    std::optional<QByteArray> reply;
    BinaryReply callback() {
        return [this](const QByteArray& bytes) {
            // Makes a second reply fail the test wherever this callback is used.
            QVERIFY(!reply.has_value());
            reply = bytes;
        };
    }
};

}  // namespace

class TestMessengerLink : public QObject {
    Q_OBJECT
private slots:
    // Neither direction delivers inside the call: the message waits for the event loop, and so
    // does the reply, even when the handler answers before it returns.
    void deliversToTheOtherEndFromTheEventLoop() {
        MessengerLink link;
        QStringList log;
        link.hostEnd().setMessageHandler(channelName, [&](const QByteArray& message, const BinaryReply& reply) {
            log << QStringLiteral("handler ") + QString::fromLatin1(message);
            QCOMPARE(QThread::currentThread(), QCoreApplication::instance()->thread());
            reply(message + "!");
            log << QStringLiteral("handler returned");
        });
        Sent sent;
        link.moduleEnd().send(channelName, "ping", [&](const QByteArray& reply) {
            log << QStringLiteral("reply ") + QString::fromLatin1(reply);
            sent.reply = reply;
        });
        // Nothing has run yet, since send only queues the message.
        QVERIFY(log.isEmpty());
        QTRY_VERIFY(sent.reply.has_value());
        // "handler returned" stands before the reply although reply was called first, because the
        // answer is queued as well.
        QCOMPARE(log, (QStringList{QStringLiteral("handler ping"), QStringLiteral("handler returned"), QStringLiteral("reply ping!")}));
    }

    // Both ends register under the same name. A message goes to the handler of the opposite end
    // and never to the sender's own.
    void eachEndHasItsOwnHandlers() {
        MessengerLink link;
        link.hostEnd().setMessageHandler(channelName, [](const QByteArray&, const BinaryReply& reply) { reply("host"); });
        link.moduleEnd().setMessageHandler(channelName, [](const QByteArray&, const BinaryReply& reply) { reply("module"); });
        Sent fromModule;
        Sent fromHost;
        link.moduleEnd().send(channelName, "x", fromModule.callback());
        link.hostEnd().send(channelName, "x", fromHost.callback());
        QTRY_VERIFY(fromModule.reply && fromHost.reply);
        QCOMPARE(*fromModule.reply, QByteArray("host"));
        QCOMPARE(*fromHost.reply, QByteArray("module"));
    }

    void handlerReplacementAndRemoval() {
        MessengerLink link;
        BinaryMessenger& host = link.hostEnd();
        const auto ask = [&link] {
            Sent sent;
            link.moduleEnd().send(channelName, "x", sent.callback());
            // QTRY_VERIFY leaves its function with a plain return, which does not fit a lambda
            // that returns a value, so it gets a void lambda of its own.
            [&] { QTRY_VERIFY(sent.reply.has_value()); }();
            // The fallback text keeps a timeout apart from an empty reply, which is a valid
            // outcome here.
            return sent.reply.value_or("timeout");
        };
        // With no handler set the sender still gets a reply, an empty one. Removing the handler at
        // the end of the test leads back to this state.
        QCOMPARE(ask(), QByteArray());
        host.setMessageHandler(channelName, [](const QByteArray&, const BinaryReply& reply) { reply("first"); });
        QCOMPARE(ask(), QByteArray("first"));
        host.setMessageHandler(channelName, [](const QByteArray&, const BinaryReply& reply) { reply("second"); });
        QCOMPARE(ask(), QByteArray("second"));
        host.setMessageHandler(channelName, {});
        QCOMPARE(ask(), QByteArray());
    }

    void handlerRemovedWhileMessageQueuedRepliesEmpty() {
        MessengerLink link;
        bool called = false;
        link.hostEnd().setMessageHandler(channelName, [&](const QByteArray&, const BinaryReply& reply) {
            called = true;
            reply("late");
        });
        Sent sent;
        link.moduleEnd().send(channelName, "x", sent.callback());
        // Runs before the event loop does, so the message is still queued. The handler is looked
        // up on delivery and not on sending, and the sender gets the empty reply of a channel
        // without one.
        link.hostEnd().setMessageHandler(channelName, {});
        QTRY_VERIFY(sent.reply.has_value());
        QCOMPARE(*sent.reply, QByteArray());
        QVERIFY(!called);
    }

    void handlerMayRemoveItselfWhileRunning() {
        MessengerLink link;
        BinaryMessenger& host = link.hostEnd();
        const QString captured = QStringLiteral("kept alive by the copy that runs");
        // The string is captured by value and read after the handler has removed itself. That
        // works only if the messenger runs a copy of the handler, not the stored one.
        host.setMessageHandler(channelName, [&host, captured](const QByteArray&, const BinaryReply& reply) {
            host.setMessageHandler(channelName, {});
            reply(captured.toUtf8());
        });
        Sent sent;
        link.moduleEnd().send(channelName, "x", sent.callback());
        QTRY_VERIFY(sent.reply.has_value());
        QCOMPARE(*sent.reply, captured.toUtf8());
    }

    // All messages are queued before the first is delivered, so a swap in either direction would
    // show in the replies.
    void messagesAndRepliesKeepTheirOrder() {
        MessengerLink link;
        link.hostEnd().setMessageHandler(channelName, [](const QByteArray& message, const BinaryReply& reply) { reply(message); });
        QByteArrayList replies;
        for (int i = 0; i < 20; ++i) {
            link.moduleEnd().send(channelName, QByteArray::number(i), [&](const QByteArray& reply) { replies << reply; });
        }
        QTRY_COMPARE(replies.size(), 20);
        for (int i = 0; i < 20; ++i) QCOMPARE(replies[i], QByteArray::number(i));
    }

    void answeredOnceEvenWhenDroppedOrRepeated_data() {
        QTest::addColumn<int>("answers");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("dropped unanswered") << 0 << QByteArray();
        QTest::newRow("answered twice") << 2 << QByteArray("answer 1");
    }

    // A handler that returns without answering or keeping the reply function gives the sender an
    // empty reply. One that answers twice has its first answer delivered and the second ignored.
    void answeredOnceEvenWhenDroppedOrRepeated() {
        QFETCH(int, answers);
        QFETCH(QByteArray, expected);
        MessengerLink link;
        link.hostEnd().setMessageHandler(channelName, [answers](const QByteArray&, const BinaryReply& reply) {
            // Counts from 1: with answers = 2 the handler sends "answer 1" and then "answer 2",
            // and with 0 the loop does nothing.
            for (int i = 1; i <= answers; ++i) reply("answer " + QByteArray::number(i));
        });
        int calls = 0;
        QByteArray reply;
        link.moduleEnd().send(channelName, "x", [&](const QByteArray& bytes) {
            ++calls;
            reply = bytes;
        });
        QTRY_COMPARE(calls, 1);
        // Leaves room for a second delivery before the count is checked again.
        QCoreApplication::processEvents();
        QCOMPARE(calls, 1);
        QCOMPARE(reply, expected);
    }

    void handlerMayAnswerLater() {
        MessengerLink link;
        BinaryReply kept;
        // Keeping a copy of the reply function holds the question open after the handler has
        // returned.
        link.hostEnd().setMessageHandler(channelName, [&](const QByteArray&, const BinaryReply& reply) { kept = reply; });
        QCoro::Task<QByteArray> request = link.moduleEnd().request(channelName, "x");
        QTRY_VERIFY(kept);
        QCoreApplication::processEvents();
        // Still waiting, so the handler's return alone did not trigger the empty reply.
        QVERIFY(!request.isReady());
        kept("done");
        // Drops the last copy held here. The question is already answered, so the sender gets
        // "done" and not an empty reply.
        kept = nullptr;
        QCOMPARE(QCoro::waitFor(request), QByteArray("done"));
    }

    // Whether its message is still queued, held by a handler, or answered with the answer not yet delivered:
    // no sender waits for ever, and a late answer of a handler reaches nobody.
    void destroyingTheLinkAnswersEveryWaitingSender() {
        // Held by pointer so that the link can be destroyed in the middle of the test.
        auto link = std::make_unique<MessengerLink>();
        QList<BinaryReply> kept;
        link->hostEnd().setMessageHandler(channelName, [&](const QByteArray&, const BinaryReply& reply) { kept << reply; });
        Sent held;
        Sent answered;
        Sent queued;
        link->moduleEnd().send(channelName, "held", held.callback());
        link->moduleEnd().send(channelName, "answered", answered.callback());
        // Only the first two messages have been sent, and they arrive in order: kept[0] belongs to
        // "held" and kept[1] to "answered".
        QTRY_COMPARE(kept.size(), 2);
        kept[1]("answered");  // its delivery back is queued
        // The event loop does not run between here and the reset, so this message never reaches
        // the handler.
        link->moduleEnd().send(channelName, "queued", queued.callback());
        link.reset();
        // A kept reply function may be called after the link is gone. A second reply to the same
        // sender would fail in its callback.
        kept[0]("too late");
        kept.clear();
        for (Sent* sent : {&held, &answered, &queued}) {
            QTRY_VERIFY(sent->reply.has_value());
            // All three get an error envelope, even the one whose answer was on its way, so a
            // method call can tell a closed channel from an empty reply.
            const CodecResult<MethodResponse> response = StandardMethodCodec::instance().decodeEnvelope(*sent->reply);
            QVERIFY(response && response->isError());
            QCOMPARE(response->error().code, QStringLiteral("CHANNEL_CLOSED"));
        }
    }
};

QTEST_GUILESS_MAIN(TestMessengerLink)
#include "tst_messenger_link.moc"

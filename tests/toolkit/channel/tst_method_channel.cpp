// Method channels over the in-process messenger: success, error, not implemented and failures, on the UI thread.

#include "same_value.h"

#include "toolkit/channel/messenger_link.h"
#include "toolkit/channel/method_channel.h"

#include <QtCore/QUrl>
#include <QtTest/QtTest>

#include <QCoroTask>

using namespace tavirelo::channel;

// The data table below stores Kind in a test column, which needs it known to Qt's meta-type
// system. The macro has to stand at global scope, outside the namespaces.
Q_DECLARE_METATYPE(tavirelo::channel::MethodResponse::Kind)

namespace {

// Calls meet their handler by this name, so both ends of a link must use the same one. Tests that
// bypass MethodChannel register raw handlers under it too.
const QString channelName = QStringLiteral("vn.tavirelo.app/desktop_hdr");

// A host-side handler whose answer depends on the method name.
void serve(const MethodChannel& channel) {
    channel.setMethodCallHandler([](const MethodCall& call, const MethodResult& result) {
        const QString& method = call.method;
        if (method == QLatin1String("echo")) {
            result.success(call.arguments);
        } else if (method == QLatin1String("fail")) {
            // The arguments go back as the error details, so a test can follow a value through the
            // error path as well.
            result.error(QStringLiteral("NOT_FOUND"), QStringLiteral("Không có cửa sổ hình này."), call.arguments);
        } else if (method == QLatin1String("failWithCodeOnly")) {
            result.error(QStringLiteral("CREATE_FAILED"));
        } else if (method == QLatin1String("decline")) {
            result.notImplemented();
        } else if (method == QLatin1String("later")) {
            // The result is captured by copy because the reference parameter may not outlive the
            // handler, while the timer fires from the event loop after the handler has returned.
            QTimer::singleShot(0, [result] { result.success(QStringLiteral("later")); });
        } else if (method == QLatin1String("twice")) {
            // Answers twice on purpose: the caller must see 1, and the later error must change
            // nothing.
            result.success(1);
            result.error(QStringLiteral("IGNORED"));
        } else if (method == QLatin1String("unencodable")) {
            // The codec has no encoding for QUrl. The caller is expected to get an ordinary error
            // with code ENCODE_FAILED, not a transport failure and not silence.
            result.success(QUrl(QStringLiteral("https://a")));
        } else if (method != QLatin1String("drop")) {
            // Reached by unknown names. For "drop" the handler returns without touching the
            // result, and the caller must still get an answer: not implemented.
            result.notImplemented();
        }
    });
}

}  // namespace

// Each test builds its own MessengerLink, so no handler carries over to the next one. The usual
// path is a handler on the host end, a call from the module end, then QCoro::waitFor, which runs
// the event loop until the task is done.
class TestMethodChannel : public QObject {
    Q_OBJECT
private slots:
    void outcomes_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariant>("arguments");
        QTest::addColumn<MethodResponse::Kind>("kind");
        // Holds the expected result for success rows and the expected details for error rows. Rows
        // of kind NotImplemented leave it and errorCode unread.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("errorCode");
        using K = MethodResponse::Kind;
        // Mixes int and qlonglong on purpose: 0x1234 would fit in 32 bits, yet it has to come back
        // as the 64-bit integer that was sent.
        const QVariant geometry = QVariantMap{{QStringLiteral("id"), 7},
                                              {QStringLiteral("hwnd"), qlonglong(0x1234)},
                                              {QStringLiteral("video"), QVariantList{0, 0, 1920, 1080}},
                                              {QStringLiteral("visible"), true}};
        QTest::newRow("success keeps integer widths") << QStringLiteral("echo") << geometry << K::Success << geometry << QString();
        QTest::newRow("success with null") << QStringLiteral("echo") << QVariant() << K::Success << QVariant() << QString();
        QTest::newRow("answered later") << QStringLiteral("later") << QVariant() << K::Success << QVariant(QStringLiteral("later")) << QString();
        QTest::newRow("first answer wins") << QStringLiteral("twice") << QVariant() << K::Success << QVariant(1) << QString();
        QTest::newRow("error with details") << QStringLiteral("fail") << QVariant(5) << K::Error << QVariant(5) << QStringLiteral("NOT_FOUND");
        QTest::newRow("error with code only") << QStringLiteral("failWithCodeOnly") << QVariant() << K::Error << QVariant() << QStringLiteral("CREATE_FAILED");
        QTest::newRow("unencodable result") << QStringLiteral("unencodable") << QVariant() << K::Error << QVariant() << QStringLiteral("ENCODE_FAILED");
        QTest::newRow("declined") << QStringLiteral("decline") << QVariant() << K::NotImplemented << QVariant() << QString();
        QTest::newRow("unknown method") << QStringLiteral("nope") << QVariant() << K::NotImplemented << QVariant() << QString();
        QTest::newRow("result dropped") << QStringLiteral("drop") << QVariant() << K::NotImplemented << QVariant() << QString();
    }

    void outcomes() {
        QFETCH(QString, method);
        QFETCH(QVariant, arguments);
        QFETCH(MethodResponse::Kind, kind);
        QFETCH(QVariant, value);
        QFETCH(QString, errorCode);
        MessengerLink link;
        serve(MethodChannel(channelName, link.hostEnd()));
        const MethodChannel channel(channelName, link.moduleEnd());

        QCoro::Task<MethodResponse> call = channel.invokeMethod(method, arguments);
        // Even a handler that answers at once is reached from the event loop, never inside the call.
        QVERIFY(!call.isReady());
        const MethodResponse response = QCoro::waitFor(call);
        QCOMPARE(response.kind(), kind);
        if (response.isSuccess()) QVERIFY2(sameValue(response.value(), value), describe(response.value()));
        // The error is read only after the kind is known, as value() is above.
        if (response.isError()) {
            QCOMPARE(response.error().code, errorCode);
            QVERIFY(sameValue(response.error().details, value));
        }
    }

    void errorTextsTravel() {
        MessengerLink link;
        serve(MethodChannel(channelName, link.hostEnd()));
        const MethodChannel channel(channelName, link.moduleEnd());
        const MethodResponse withMessage = QCoro::waitFor(channel.invokeMethod(QStringLiteral("fail")));
        QCOMPARE(withMessage.error().message, QStringLiteral("Không có cửa sổ hình này."));
        const MethodResponse withoutMessage = QCoro::waitFor(channel.invokeMethod(QStringLiteral("failWithCodeOnly")));
        // Checks isNull() because a null QString compares equal to an empty one, so a comparison
        // with an empty text would not tell a missing message from a blank one.
        QVERIFY(withoutMessage.error().message.isNull());
    }

    void withoutHandlerIsNotImplemented() {
        MessengerLink link;
        const MethodChannel channel(channelName, link.moduleEnd());
        QVERIFY(QCoro::waitFor(channel.invokeMethod(QStringLiteral("displayInfo"))).isNotImplemented());
        // A handler removed with an empty one leaves the channel without a handler again.
        serve(MethodChannel(channelName, link.hostEnd()));
        // A second channel object with the same name and end removes what the first one set, so
        // the registration belongs to the messenger end and the name. The "echo" call that follows
        // would succeed if the handler were still there.
        MethodChannel(channelName, link.hostEnd()).setMethodCallHandler({});
        QVERIFY(QCoro::waitFor(channel.invokeMethod(QStringLiteral("echo"))).isNotImplemented());
    }

    void unreadableReplyIsAFailure() {
        MessengerLink link;
        // Replies with raw bytes, past the method codec: 00 is the success flag, and 05 is a tag
        // the value decoder rejects. The host reported no error, so the caller must see a failure
        // that carries the codec's reason.
        link.hostEnd().setMessageHandler(channelName, [](const QByteArray&, const BinaryReply& reply) { reply(QByteArray::fromHex("0005")); });
        const MethodResponse response =
            QCoro::waitFor(MethodChannel(channelName, link.moduleEnd()).invokeMethod(QStringLiteral("displayInfo")));
        QVERIFY(response.isFailure());
        QCOMPARE(response.failure().kind, CodecError::Kind::UnknownTag);
    }

    void unencodableArgumentsFailWithoutSending() {
        MessengerLink link;
        bool reached = false;
        link.hostEnd().setMessageHandler(channelName, [&](const QByteArray&, const BinaryReply& reply) {
            reached = true;
            reply({});
        });
        QCoro::Task<MethodResponse> call =
            MethodChannel(channelName, link.moduleEnd()).invokeMethod(QStringLiteral("echo"), QUrl());
        // The arguments cannot be encoded, but the failure still arrives through the event loop,
        // so callers meet the same timing as for a call that was sent.
        QVERIFY(!call.isReady());
        const MethodResponse response = QCoro::waitFor(call);
        QVERIFY(response.isFailure());
        QCOMPARE(response.failure().kind, CodecError::Kind::UnsupportedType);
        QVERIFY(!reached);
    }

    void unreadableCallIsAnsweredNotImplemented() {
        MessengerLink link;
        bool reached = false;
        MethodChannel(channelName, link.hostEnd()).setMethodCallHandler([&](const MethodCall&, const MethodResult& result) {
            reached = true;
            result.success();
        });
        // Sends raw bytes that hold no method name: 03 starts an int32, and one of its four bytes
        // follows. The handler must not run, and the empty reply is the form that not implemented
        // takes between the ends.
        const QByteArray reply = QCoro::waitFor(link.moduleEnd().request(channelName, QByteArray::fromHex("0301")));
        QVERIFY(reply.isEmpty());
        QVERIFY(!reached);
    }

    void channelMayGoWhileACallIsInFlight() {
        MessengerLink link;
        serve(MethodChannel(channelName, link.hostEnd()));
        // Held by pointer so the channel can be destroyed between starting the call and waiting
        // for it. The running task must therefore not go back to the MethodChannel object.
        auto channel = std::make_unique<MethodChannel>(channelName, link.moduleEnd());
        QCoro::Task<MethodResponse> call = channel->invokeMethod(QStringLiteral("echo"), 42);
        channel.reset();
        QCOMPARE(QCoro::waitFor(call).value(), QVariant(42));
    }
};

// Creates a QCoreApplication without a GUI, which supplies the event loop that timers and waiting
// tasks need.
QTEST_GUILESS_MAIN(TestMethodChannel)
#include "tst_method_channel.moc"

// The client of the host's desktop HDR channel against a scripted host on the real messenger and codec: the
// display answer and its failures, the check of a created surface, what a surface sends and when it sends
// nothing, and which platform the run gets.

#include "core/device/host_os.h"
#include "core/player/method_channel_desktop_hdr_platform.h"
#include "core/player/player_contract.h"
#include "task_wait.h"
#include "toolkit/channel/messenger_link.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;
using namespace Qt::StringLiterals;
using channel::MethodCall;
using channel::MethodResult;
using test::failureOf;
using test::waitForTask;

// Drives MethodChannelDesktopHdrPlatform through an in-memory messenger link whose far end plays
// the host. A test sets answer_ with answerWith() or refuseWith(), calls the platform or a
// surface, then checks the decoded result and the calls recorded in calls_. As the calls pass
// through the real codec, the types of numbers and lists are tested along with their values.
// init() builds a new link, handler and platform for every test. Two further cases cover the text
// form of a display and the choice of platform for a run.
Q_DECLARE_METATYPE(tavirelo::player::DesktopHdrDisplayInfo)
Q_DECLARE_METATYPE(tavirelo::device::HostOs)

class TestDesktopHdrChannelPlatform : public QObject {
    Q_OBJECT

    std::unique_ptr<channel::MessengerLink> link_;
    // Every method call that reached the scripted host, in order; an empty list proves that
    // nothing was sent.
    QList<MethodCall> calls_;
    // Looked up at the moment of each call, so a test can change the answer without installing the
    // handler again.
    std::function<void(const MethodCall&, const MethodResult&)> answer_;
    std::unique_ptr<MethodChannelDesktopHdrPlatform> platform_;

    // Returns a new channel object each time. A handler set through such a temporary keeps working
    // afterwards, because it is registered with the messenger under the channel's name.
    channel::MethodChannel hostSide() const {
        return channel::MethodChannel(QString::fromUtf16(kDesktopHdrChannel), link_->hostEnd());
    }
    void answerWith(const QVariant& value) {
        answer_ = [value](const MethodCall&, const MethodResult& result) { result.success(value); };
    }
    void refuseWith(const QString& code, const QString& message) {
        answer_ = [code, message](const MethodCall&, const MethodResult& result) { result.error(code, message); };
    }
    // Leaves the host answering with an empty success and calls_ cleared, so tests count just what
    // the surface itself sends. A test that wants a refusal must therefore call refuseWith() after
    // this, not before.
    std::unique_ptr<NativeVideoSurface> createdSurface(qint64 id) {
        answerWith(QVariantMap{{u"id"_s, id}, {u"hwnd"_s, qint64(0x7000)}});
        std::unique_ptr<NativeVideoSurface> surface = waitForTask(platform_->createSurface());
        answerWith({});
        calls_.clear();
        return surface;
    }

private slots:
    void init() {
        link_ = std::make_unique<channel::MessengerLink>();
        calls_.clear();
        // Gives answer_ a target before the handler can run; calling an empty std::function would
        // throw.
        answerWith({});
        hostSide().setMethodCallHandler([this](const MethodCall& call, const MethodResult& result) {
            calls_.append(call);
            answer_(call, result);
        });
        platform_ = std::make_unique<MethodChannelDesktopHdrPlatform>(link_->moduleEnd(), true);
    }
    void cleanup() {
        // The platform was built on the link's module end, so it goes before the link.
        platform_.reset();
        link_.reset();
    }

    void displayInfo_data() {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<QString>("errorCode");
        QTest::addColumn<bool>("served");
        QTest::addColumn<DesktopHdrDisplayInfo>("expected");
        QTest::newRow("the host's answer")
            << QVariant(QVariantMap{{u"found"_s, true}, {u"hdrActive"_s, true}, {u"bitsPerColor"_s, 10},
                                    {u"maxLuminance"_s, 603.5}, {u"deviceName"_s, u"\\\\.\\DISPLAY1"_s}})
            << QString() << true
            << DesktopHdrDisplayInfo{.found = true, .hdrActive = true, .bitsPerColor = 10, .maxLuminance = 603.5,
                                     .deviceName = u"\\\\.\\DISPLAY1"_s};
        // hdrActive arrives as true but is dropped because no display was found; only the error
        // text stays in the expected value.
        QTest::newRow("HDR without a display")
            << QVariant(QVariantMap{{u"found"_s, false}, {u"hdrActive"_s, true}, {u"error"_s, u"GetDesc1 failed"_s}})
            << QString() << true << DesktopHdrDisplayInfo{.error = u"GetDesc1 failed"_s};
        // The host's error code ends up in the error field and its message is not kept. The call
        // itself succeeds.
        QTest::newRow("an error answered by the host")
            << QVariant() << u"DXGI_LOST"_s << true << DesktopHdrDisplayInfo{.error = u"DXGI_LOST"_s};
        // A missing handler gives an empty display without an error text, which keeps it apart
        // from a host that answered with a failure.
        QTest::newRow("a host without the channel") << QVariant() << QString() << false << DesktopHdrDisplayInfo();
    }
    void displayInfo() {
        QFETCH(QVariant, answer);
        QFETCH(QString, errorCode);
        QFETCH(bool, served);
        QFETCH(DesktopHdrDisplayInfo, expected);
        if (!errorCode.isEmpty()) refuseWith(errorCode, u"Không đọc được màn hình."_s);
        else answerWith(answer);
        // Replaces the handler from init() with an empty one, so the call finds nobody on the host
        // side and calls_ stays empty.
        if (!served) hostSide().setMethodCallHandler({});
        const DesktopHdrDisplayInfo info = waitForTask(platform_->displayInfo());
        QVERIFY2(info == expected, qPrintable(info.toString()));
        QCOMPARE(calls_.size(), served ? 1 : 0);
    }

    // Bytes that are no answer of the codec are not an empty display: the call fails.
    void anUnreadableAnswerFails() {
        // Takes over the channel's name at the level of raw bytes, below the method codec, which
        // is how the reply can be something no MethodResult would produce.
        link_->hostEnd().setMessageHandler(QString::fromUtf16(kDesktopHdrChannel),
                                           [](const QByteArray&, const channel::BinaryReply& reply) { reply("\x07"); });
        const PlayerFailure failure = failureOf<PlayerFailure>(platform_->displayInfo());
        QCOMPARE(failure.code(), u"CHANNEL_FAILED"_s);
    }

    void theCreatedSurfaceIsChecked_data() {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<qint64>("hwnd");  // 0: refused
        // 1 << 40 does not fit in 32 bits, so a handle cut to an int on the way would come back as
        // 0 and fail the comparison. The id is a plain int here; both widths must be accepted for
        // either field.
        QTest::newRow("32-bit id, 64-bit hwnd") << QVariant(QVariantMap{{u"id"_s, 3}, {u"hwnd"_s, qint64(1) << 40}})
                                                << (qint64(1) << 40);
        QTest::newRow("32-bit hwnd") << QVariant(QVariantMap{{u"id"_s, qint64(3)}, {u"hwnd"_s, 0x7000}}) << qint64(0x7000);
        // A handle of 0 names no window, so the answer is refused although both fields have the
        // right type.
        QTest::newRow("hwnd 0") << QVariant(QVariantMap{{u"id"_s, 3}, {u"hwnd"_s, 0}}) << qint64(0);
        QTest::newRow("no hwnd") << QVariant(QVariantMap{{u"id"_s, 3}}) << qint64(0);
        // 3.0 equals a whole number but is a double, and the id must arrive as an integer.
        QTest::newRow("id as a real") << QVariant(QVariantMap{{u"id"_s, 3.0}, {u"hwnd"_s, 0x7000}}) << qint64(0);
        QTest::newRow("hwnd as text") << QVariant(QVariantMap{{u"id"_s, 3}, {u"hwnd"_s, u"0x7000"_s}}) << qint64(0);
        QTest::newRow("not a map") << QVariant(QVariantList{3, 0x7000}) << qint64(0);
        QTest::newRow("nothing") << QVariant() << qint64(0);
    }
    void theCreatedSurfaceIsChecked() {
        QFETCH(QVariant, answer);
        QFETCH(qint64, hwnd);
        answerWith(answer);
        if (hwnd == 0) {
            const PlayerFailure failure = failureOf<PlayerFailure>(platform_->createSurface());
            // The host reported success in all of these rows, so this message comes from the
            // client's own check of the answer. Code and message are joined to compare both at
            // once.
            QCOMPARE(failure.code() + u": "_s + failure.message(), u"CREATE_FAILED: Phản hồi tạo cửa sổ hình không hợp lệ."_s);
            return;
        }
        const std::unique_ptr<NativeVideoSurface> surface = waitForTask(platform_->createSurface());
        // The id and the destroyed state are not reached through the NativeVideoSurface pointer
        // but through ChannelSurface; a null cast would mean another kind of surface came back.
        const auto* created = qobject_cast<const ChannelSurface*>(surface.get());
        QVERIFY(created);
        QCOMPARE(created->id(), qint64(3));
        QCOMPARE(created->windowHandle(), hwnd);
        QVERIFY(!created->destroyed());
        QCOMPARE(calls_.size(), 1);
        QCOMPARE(calls_.front().method, u"createSurface"_s);
    }

    void failuresOfTheHostPropagateUnchanged() {
        // The same code as for an invalid answer, but with the host's own message, which must
        // arrive unaltered.
        refuseWith(u"CREATE_FAILED"_s, u"Không tạo được cửa sổ hình."_s);
        PlayerFailure failure = failureOf<PlayerFailure>(platform_->createSurface());
        QCOMPARE(failure.code() + u": "_s + failure.message(), u"CREATE_FAILED: Không tạo được cửa sổ hình."_s);

        std::unique_ptr<NativeVideoSurface> surface = createdSurface(5);
        refuseWith(u"BAD_ARGS"_s, u"Sai tham số khung hình."_s);
        const NativeVideoGeometry small({0, 0, 10, 10}, {0, 0, 10, 10});
        failure = failureOf<PlayerFailure>(surface->setGeometry(small));
        QCOMPARE(failure.code() + u": "_s + failure.message(), u"BAD_ARGS: Sai tham số khung hình."_s);

        // With no handler, creating a surface fails, unlike displayInfo(), which gives an empty
        // display in the same situation.
        hostSide().setMethodCallHandler({});
        failure = failureOf<PlayerFailure>(platform_->createSurface());
        QCOMPARE(failure.code(), u"NOT_IMPLEMENTED"_s);
    }

    void aSurfaceSendsItsGeometryAsPlainLists() {
        std::unique_ptr<NativeVideoSurface> surface = createdSurface(5);
        // The video rectangle starts left of the clip, at -10. Negative edges must pass through as
        // they are, not be cut to 0.
        waitForTask(surface->setGeometry(NativeVideoGeometry({-10, 0, 1910, 1080}, {0, 0, 1280, 720})));
        waitForTask(surface->setGeometry(NativeVideoGeometry::hidden()));
        QCOMPARE(calls_.size(), 2);
        QCOMPARE(calls_[0].method, u"setGeometry"_s);
        const QVariantMap shown = calls_[0].arguments.toMap();
        QCOMPARE(shown.value(u"id"_s), QVariant(qint64(5)));
        // The type is checked before the content because toList() also converts other list types
        // and would hide a wrong one.
        QCOMPARE(shown.value(u"video"_s).typeId(), QMetaType::QVariantList);
        QCOMPARE(shown.value(u"video"_s).toList(), (QVariantList{-10, 0, 1910, 1080}));
        QCOMPARE(shown.value(u"clip"_s).toList(), (QVariantList{0, 0, 1280, 720}));
        QCOMPARE(shown.value(u"visible"_s), QVariant(true));
        // A hidden geometry is still sent as a setGeometry call, so the host learns of it through
        // the visible flag.
        QCOMPARE(calls_[1].arguments.toMap().value(u"visible"_s), QVariant(false));
    }

    // destroy() sends once, even when the host refused it; after it nothing more goes.
    void destroyGoesOnceAndEndsTheSurface() {
        std::unique_ptr<NativeVideoSurface> surface = createdSurface(5);
        refuseWith(u"BAD_ARGS"_s, u"Thiếu id."_s);
        // The refusal reaches the first caller, yet the surface counts as destroyed from then on.
        failureOf<PlayerFailure>(surface->destroy());
        waitForTask(surface->destroy());
        // The scripted host would still refuse at this point, so both this call and the second
        // destroy() can complete only because they stay on the client side.
        waitForTask(surface->setGeometry(NativeVideoGeometry({0, 0, 10, 10}, {0, 0, 10, 10})));
        QCOMPARE(calls_.size(), 1);
        QCOMPARE(calls_.front().method, u"destroySurface"_s);
        QCOMPARE(calls_.front().arguments, QVariant(QVariantMap{{u"id"_s, qint64(5)}}));
        QVERIFY(qobject_cast<const ChannelSurface*>(surface.get())->destroyed());
    }

    void theDisplayAsText() {
        // An absent device name leaves its label in place with nothing after it, while the error
        // part appears only when there is an error.
        QCOMPARE(DesktopHdrDisplayInfo().toString(),
                 u"DesktopHdrDisplayInfo(found: false, hdrActive: false, bits: 0, max: 0, device: )"_s);
        const DesktopHdrDisplayInfo read{.found = true, .hdrActive = true, .bitsPerColor = 10, .maxLuminance = 603.5,
                                         .deviceName = u"\\\\.\\DISPLAY1"_s};
        QCOMPARE(read.toString(),
                 u"DesktopHdrDisplayInfo(found: true, hdrActive: true, bits: 10, max: 603.5, device: \\\\.\\DISPLAY1)"_s);
        QCOMPARE(DesktopHdrDisplayInfo{.error = u"not found"_s}.toString(),
                 u"DesktopHdrDisplayInfo(found: false, hdrActive: false, bits: 0, max: 0, device: , error: not found)"_s);
    }

    void theRunsPlatform_data() {
        QTest::addColumn<bool>("messenger");
        QTest::addColumn<device::HostOs>("os");
        QTest::addColumn<bool>("channel");
        QTest::addColumn<bool>("supported");
        // Without a messenger there is no channel platform, whatever the operating system: this
        // row names Windows and still gets no support.
        QTest::newRow("no host") << false << device::HostOs::windows << false << false;
        QTest::newRow("Windows host") << true << device::HostOs::windows << true << true;
        // The channel exists on Linux too and still answers display questions; only supported() is
        // false.
        QTest::newRow("Linux host") << true << device::HostOs::linux << true << false;
    }
    void theRunsPlatform() {
        QFETCH(bool, messenger);
        QFETCH(device::HostOs, os);
        QFETCH(bool, channel);
        QFETCH(bool, supported);
        // Replaces just the messenger and the operating system, so the provider's own choice of
        // platform is what gets tested.
        ProviderScope scope({hostMessengerProvider.overrideWithValue(messenger ? &link_->moduleEnd() : nullptr),
                             device::hostOsProvider.overrideWithValue(os)});
        DesktopHdrPlatform* platform = scope.read(desktopHdrPlatformProvider);
        QCOMPARE(dynamic_cast<MethodChannelDesktopHdrPlatform*>(platform) != nullptr, channel);
        QCOMPARE(platform->supported(), supported);
        if (!channel) {
            // The platform used without a host still returns a task for createSurface(), and that
            // task fails instead of giving an empty surface.
            const Exception failure = failureOf<Exception>(platform->createSurface());
            QCOMPARE(failure.message(), u"Không tạo được cửa sổ hình."_s);
            return;
        }
        answerWith(QVariantMap{{u"found"_s, true}, {u"bitsPerColor"_s, 8}});
        // The display provider must reach the same scripted host through the scope's platform.
        // Fields the answer leaves out, such as hdrActive, keep their defaults.
        QVERIFY(waitForTask(scope.future(desktopHdrDisplayProvider)) ==
                (DesktopHdrDisplayInfo{.found = true, .bitsPerColor = 8}));
    }
};

QTEST_GUILESS_MAIN(TestDesktopHdrChannelPlatform)
#include "tst_desktop_hdr_channel_platform.moc"

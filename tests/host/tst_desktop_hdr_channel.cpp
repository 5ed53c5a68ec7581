// The desktop HDR channel as the module sees it: real messenger and codec, fake display source and surfaces.

#include "host/desktop_hdr_channel.h"
#include "task_wait.h"
#include "toolkit/channel/messenger_link.h"
#include "toolkit/channel/standard_method_codec.h"

#include <QtTest/QtTest>

using tavirelo::channel::MethodChannel;
using tavirelo::channel::MethodResponse;
using tavirelo::host::DesktopHdrChannel;
using tavirelo::host::DesktopHdrPlatform;
using tavirelo::platform::DisplayInfo;
using tavirelo::platform::SurfaceRect;
using tavirelo::platform::VideoSurface;

namespace {

// Sends method calls from the module's end of a messenger link to the real DesktopHdrChannel at
// the host's end and checks both the answers and what reached the platform. The platform is a pair
// of fake functions that write into one Record, which the fake surfaces share by reference. A new
// channel and an emptied Record are set up before each test, so surface ids start again at 1. One
// test leaves the channel aside and takes its message shapes through the codec alone, comparing
// number types as well as values.
constexpr std::uintptr_t kViewWindow = 0x5150;

// One setGeometry call as a surface received it, after the channel had turned the lists into
// rectangles.
struct Placement {
    SurfaceRect video;
    SurfaceRect clip;
    bool visible;
};

// What the fakes saw, shared with the test.
struct Record {
    // Counts successful create() calls only, whereas destroyed counts every surface object that
    // goes away, including one whose creation failed.
    int created = 0;
    int destroyed = 0;
    bool failNextCreate = false;
    // The window last handed to either fake function, whether for a display query or for a
    // surface.
    std::uintptr_t parent = 0;
    std::vector<Placement> placements;
};

class FakeSurface final : public VideoSurface {
public:
    // Keeps a reference to the Record, which therefore has to outlive every surface.
    FakeSurface(Record& record, std::uintptr_t host) : record_(record), host_(host) {}
    ~FakeSurface() override { ++record_.destroyed; }
    bool create() override {
        // Reads and clears the flag in one step, so exactly one creation fails and the next one
        // works without the test resetting anything.
        if (std::exchange(record_.failNextCreate, false)) return false;
        ++record_.created;
        return true;
    }
    void setGeometry(const SurfaceRect& video, const SurfaceRect& clip, bool visible) override {
        record_.placements.push_back({video, clip, visible});
    }
    std::uintptr_t hostWindow() const override { return host_; }

private:
    Record& record_;
    std::uintptr_t host_;
};

// Takes QVariants rather than ints, so a test can mix 32-bit, 64-bit and floating point numbers in
// one rectangle.
QVariantList rect(QVariant left, QVariant top, QVariant right, QVariant bottom) {
    return {left, top, right, bottom};
}

// Builds valid arguments by default; a test spoils just the part it is about. An invalid QVariant
// leaves that entry out of the map altogether, which is not the same as sending a wrong value.
QVariantMap placement(QVariant id, QVariant visible = true, QVariant video = rect(0, 0, 1920, 1080),
                      QVariant clip = rect(100, 50, 800, 600)) {
    QVariantMap arguments{{QStringLiteral("id"), id}};
    if (visible.isValid()) arguments.insert(QStringLiteral("visible"), visible);
    if (video.isValid()) arguments.insert(QStringLiteral("video"), video);
    if (clip.isValid()) arguments.insert(QStringLiteral("clip"), clip);
    return arguments;
}

}  // namespace

class TestDesktopHdrChannel : public QObject {
    Q_OBJECT

    tavirelo::channel::MessengerLink link_;
    // Declared before channel_, so it is still there when the channel's surfaces are destroyed and
    // count themselves.
    Record record_;
    DisplayInfo display_;
    std::unique_ptr<DesktopHdrChannel> channel_;

    // Makes a module-side channel for each call and waits for the answer, so the tests read as a
    // plain sequence of calls and results.
    MethodResponse call(const QString& method, const QVariant& arguments = {}) {
        const MethodChannel module(QString::fromUtf16(tavirelo::host::kDesktopHdrChannelName), link_.moduleEnd());
        return tavirelo::test::waitForTask(module.invokeMethod(method, arguments));
    }

    // Gives the new surface's id, or -1 when the creation failed; real ids start at 1, so the two
    // cannot be confused.
    qint64 createSurface() {
        const MethodResponse created = call(QStringLiteral("createSurface"));
        return created.isSuccess() ? created.value().toMap().value(QStringLiteral("id")).toLongLong() : -1;
    }

    // Checks the message as well as the code, so a change to the Vietnamese wording fails here
    // too.
    static void verifyError(const MethodResponse& response, const char* code, const QString& message) {
        QVERIFY(response.isError());
        QCOMPARE(response.error().code, QString::fromLatin1(code));
        QCOMPARE(response.error().message, message);
    }

private slots:
    // Runs before every test function and, for those with a data table, before every row.
    void init() {
        record_ = {};
        display_ = {};
        DesktopHdrPlatform fakes;
        fakes.displayInfo = [this](std::uintptr_t view) {
            record_.parent = view;
            return display_;
        };
        fakes.createSurface = [this](std::uintptr_t view) {
            record_.parent = view;
            // The handle is worked out before create() raises the count, so the first surface gets
            // 0x7000 and, after one success, the next gets 0x7001.
            return std::make_unique<FakeSurface>(record_, 0x7000 + record_.created);
        };
        channel_ = std::make_unique<DesktopHdrChannel>(link_.hostEnd(), kViewWindow, fakes);
    }

    // The old surfaces must be gone before init() empties the Record; destroyed later, they would
    // be counted in the next test.
    void cleanup() { channel_.reset(); }

    void displayInfoCarriesTheEightFieldsWithTheirWireTypes() {
        // These brightness values widen from float to double without rounding, so the numbers read
        // back below are the same ones.
        display_ = {true, true, 10, 1000.5f, 0.25f, 600.0f, "\\\\.\\DISPLAY2", ""};
        // The query takes no arguments, and a stray one does not turn it into an error.
        const MethodResponse response = call(QStringLiteral("displayInfo"), QStringLiteral("ignored"));
        QVERIFY(response.isSuccess());
        const QVariantMap info = response.value().toMap();
        QCOMPARE(info.size(), 8);
        QCOMPARE(info.value(QStringLiteral("found")), QVariant(true));
        QCOMPARE(info.value(QStringLiteral("hdrActive")), QVariant(true));
        QCOMPARE(info.value(QStringLiteral("bitsPerColor")).typeId(), QMetaType::Int);
        QCOMPARE(info.value(QStringLiteral("bitsPerColor")).toInt(), 10);
        QCOMPARE(info.value(QStringLiteral("maxLuminance")).typeId(), QMetaType::Double);
        QCOMPARE(info.value(QStringLiteral("maxLuminance")).toDouble(), 1000.5);
        QCOMPARE(info.value(QStringLiteral("minLuminance")).toDouble(), 0.25);
        QCOMPARE(info.value(QStringLiteral("maxFullFrameLuminance")).toDouble(), 600.0);
        QCOMPARE(info.value(QStringLiteral("deviceName")).toString(), QStringLiteral("\\\\.\\DISPLAY2"));
        QCOMPARE(info.value(QStringLiteral("error")).toString(), QString());
        // The query is about the display of the view's window, so that handle has to reach the
        // platform unchanged.
        QCOMPARE(record_.parent, kViewWindow);

        // A failed query is still a success answer: found false with the reason.
        display_ = {};
        display_.deviceName = "\\\\.\\DISPLAY1";
        display_.error = "IDXGIOutput6 not available";
        const QVariantMap failed = call(QStringLiteral("displayInfo")).value().toMap();
        QCOMPARE(failed.value(QStringLiteral("found")), QVariant(false));
        QCOMPARE(failed.value(QStringLiteral("error")).toString(), QStringLiteral("IDXGIOutput6 not available"));
        QCOMPARE(failed.value(QStringLiteral("deviceName")).toString(), QStringLiteral("\\\\.\\DISPLAY1"));
    }

    void createPlaceAndDestroy() {
        const MethodResponse created = call(QStringLiteral("createSurface"), QVariantMap{{QStringLiteral("x"), 1}});
        QVERIFY(created.isSuccess());
        const QVariantMap surface = created.value().toMap();
        // Id and handle travel as 64-bit integers even when small; a window handle may not fit in
        // 32 bits.
        QCOMPARE(surface.value(QStringLiteral("id")).typeId(), QMetaType::LongLong);
        QCOMPARE(surface.value(QStringLiteral("id")).toLongLong(), qint64(1));
        QCOMPARE(surface.value(QStringLiteral("hwnd")).typeId(), QMetaType::LongLong);
        // No surface had been created before, so the fake's handle is 0x7000 + 0.
        QCOMPARE(surface.value(QStringLiteral("hwnd")).toLongLong(), qint64(0x7000));
        QCOMPARE(record_.parent, kViewWindow);

        // The id goes back as a 32-bit integer although it came as a 64-bit one; both widths are
        // accepted.
        QVERIFY(call(QStringLiteral("setGeometry"), placement(1)).isSuccess());
        QCOMPARE(record_.placements.size(), size_t(1));
        const Placement& placed = record_.placements.front();
        QCOMPARE(placed.video.right, 1920);
        QCOMPARE(placed.clip.left, 100);
        QCOMPARE(placed.clip.bottom, 600);
        QVERIFY(placed.visible);
        // Hiding a surface still needs both rectangles, but they may be empty.
        QVERIFY(call(QStringLiteral("setGeometry"), placement(1, false, rect(0, 0, 0, 0), rect(0, 0, 0, 0))).isSuccess());
        QVERIFY(!record_.placements.back().visible);

        const MethodResponse destroyed = call(QStringLiteral("destroySurface"), QVariantMap{{QStringLiteral("id"), 1}});
        QVERIFY(destroyed.isSuccess());
        // Success without a value: the answer is null, not an empty map.
        QVERIFY(destroyed.value().isNull());
        QCOMPARE(record_.destroyed, 1);
        // Destroying it again, or an id that never was, is no error.
        QVERIFY(call(QStringLiteral("destroySurface"), QVariantMap{{QStringLiteral("id"), 1}}).isSuccess());
        QVERIFY(call(QStringLiteral("destroySurface"), QVariantMap{{QStringLiteral("id"), qint64(99)}}).isSuccess());
        // Only destroying is forgiving about a surface that is gone; placing it is an error.
        verifyError(call(QStringLiteral("setGeometry"), placement(1)), "NOT_FOUND", QStringLiteral("Không có cửa sổ hình này."));
    }

    void idsCountUpAndAFailedCreationUsesNone() {
        QCOMPARE(createSurface(), qint64(1));
        record_.failNextCreate = true;
        // The surface object exists before its create() fails, so the channel has to drop it,
        // which is the one destruction counted below.
        verifyError(call(QStringLiteral("createSurface")), "CREATE_FAILED", QStringLiteral("Không tạo được cửa sổ hình."));
        QCOMPARE(record_.destroyed, 1);  // the failed surface left nothing behind
        // The failure in between used no number, so the second surface that works gets 2 and not
        // 3.
        QCOMPARE(createSurface(), qint64(2));
        QVERIFY(call(QStringLiteral("destroySurface"), QVariantMap{{QStringLiteral("id"), 2}}).isSuccess());
        // Id 2 is free again by now, yet counting goes on, so a late call with an old id cannot
        // hit a newer surface.
        QCOMPARE(createSurface(), qint64(3));  // never reused
    }

    // Each row has its arguments and the expected error; an empty code means the call has to
    // succeed. Surface 1 exists in every row, so id 1 is valid and 7 is not.
    void setGeometryArguments_data() {
        QTest::addColumn<QVariant>("arguments");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        const QString missingId = QStringLiteral("Thiếu id.");
        const QString badFrame = QStringLiteral("Sai tham số khung hình.");
        const QString notFound = QStringLiteral("Không có cửa sổ hình này.");
        QTest::newRow("no arguments") << QVariant() << "BAD_ARGS" << missingId;
        QTest::newRow("arguments not a map") << QVariant(QVariantList{1}) << "BAD_ARGS" << missingId;
        QTest::newRow("no id") << QVariant(QVariantMap{{QStringLiteral("visible"), true}}) << "BAD_ARGS" << missingId;
        // A double is refused even when its value is whole; an id has to arrive as an integer.
        QTest::newRow("id as a double") << QVariant(placement(1.0)) << "BAD_ARGS" << missingId;
        QTest::newRow("id as a string") << QVariant(placement(QStringLiteral("1"))) << "BAD_ARGS" << missingId;
        // The visible flag is missing and the rectangle has three numbers, yet the answer is about
        // the id: the surface is looked up before the rest is checked.
        QTest::newRow("unknown id, bad rest") << QVariant(placement(7, QVariant(), rect(1, 2, 3, 4).mid(0, 3))) << "NOT_FOUND" << notFound;
        // 1 << 40 does not fit in 32 bits. It is still a proper integer id, so it is reported as
        // unknown and not as a bad argument.
        QTest::newRow("unknown 64-bit id") << QVariant(placement(qint64(1) << 40)) << "NOT_FOUND" << notFound;
        QTest::newRow("3 numbers") << QVariant(placement(1, true, rect(0, 0, 10, 10).mid(0, 3))) << "BAD_ARGS" << badFrame;
        // A fifth number is refused rather than ignored: a rectangle has exactly four.
        QTest::newRow("5 numbers") << QVariant(placement(1, true, rect(0, 0, 10, 10) << 4)) << "BAD_ARGS" << badFrame;
        // One past the largest coordinate accepted, 100000.
        QTest::newRow("100001") << QVariant(placement(1, true, rect(0, 0, 100001, 10))) << "BAD_ARGS" << badFrame;
        QTest::newRow("-100001") << QVariant(placement(1, true, QVariant(), rect(-100001, 0, 10, 10))) << "BAD_ARGS" << badFrame;
        // A fractional coordinate is an error; it is not rounded.
        QTest::newRow("not an integer") << QVariant(placement(1, true, rect(0, 0.5, 10, 10))) << "BAD_ARGS" << badFrame;
        QTest::newRow("rect not a list") << QVariant(placement(1, true, QStringLiteral("0,0,10,10"))) << "BAD_ARGS" << badFrame;
        QTest::newRow("no visible") << QVariant(placement(1, QVariant())) << "BAD_ARGS" << badFrame;
        // The integer 1 does not pass for true.
        QTest::newRow("visible not a bool") << QVariant(placement(1, 1)) << "BAD_ARGS" << badFrame;
        QTest::newRow("no clip") << QVariant(placement(1, true, rect(0, 0, 10, 10), QVariant())) << "BAD_ARGS" << badFrame;
        // Both ends of the range belong to it, and a rectangle may mix 32-bit and 64-bit integers.
        QTest::newRow("limits accepted") << QVariant(placement(1, true, rect(-100000, -100000, 100000, 100000),
                                                              rect(qint64(-100000), 0, qint64(100000), 10)))
                                         << QString() << QString();
        QTest::newRow("64-bit id") << QVariant(placement(qint64(1))) << QString() << QString();
    }

    void setGeometryArguments() {
        QFETCH(QVariant, arguments);
        QFETCH(QString, code);
        QFETCH(QString, message);
        // Made anew for each row, because init() has replaced the channel; the id is 1 again.
        QCOMPARE(createSurface(), qint64(1));
        const MethodResponse response = call(QStringLiteral("setGeometry"), arguments);
        if (code.isEmpty()) {
            QVERIFY(response.isSuccess());
            QCOMPARE(record_.placements.size(), size_t(1));
        } else {
            verifyError(response, qPrintable(code), message);
            // A refused call must not reach the surface even partly, for instance with a good
            // video rectangle and a bad clip.
            QVERIFY(record_.placements.empty());
        }
    }

    void destroySurfaceNeedsAnIntegerId() {
        QCOMPARE(createSurface(), qint64(1));
        verifyError(call(QStringLiteral("destroySurface")), "BAD_ARGS", QStringLiteral("Thiếu id."));
        // The surface with id 1 exists, so it is the number's type that is refused here, not its
        // value.
        verifyError(call(QStringLiteral("destroySurface"), QVariantMap{{QStringLiteral("id"), 1.0}}), "BAD_ARGS",
                    QStringLiteral("Thiếu id."));
        // Neither refused call touched the surface.
        QCOMPARE(record_.destroyed, 0);
    }

    void unknownMethodsAreNotImplemented() {
        // Method names are case-sensitive: displayInfo with a small second i is a different,
        // unknown method.
        QVERIFY(call(QStringLiteral("displayinfo")).isNotImplemented());
        QVERIFY(call(QStringLiteral("setFullscreen"), QVariantMap{{QStringLiteral("id"), 1}}).isNotImplemented());
    }

    // The channel's calls and answers keep their shapes and number widths through the standard codec.
    void channelMessagesRoundTrip_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariant>("value");
        // 1 << 33 needs 64 bits, and the lists mix both widths, so a codec that gave every integer
        // the same width would be noticed.
        QTest::newRow("setGeometry call") << QStringLiteral("setGeometry")
                                          << QVariant(placement(qint64(1) << 33, true, rect(-100000, 0, 1920, 1080),
                                                                rect(qint64(100), 50, 800, qint64(600))));
        QTest::newRow("destroySurface call") << QStringLiteral("destroySurface") << QVariant(QVariantMap{{QStringLiteral("id"), 2}});
        QTest::newRow("createSurface answer")
            << QString() << QVariant(QVariantMap{{QStringLiteral("id"), qint64(1)}, {QStringLiteral("hwnd"), qint64(0x1234'5678'9ABC)}});
        QTest::newRow("displayInfo answer")
            << QString()
            << QVariant(QVariantMap{{QStringLiteral("found"), false}, {QStringLiteral("hdrActive"), false},
                                    {QStringLiteral("bitsPerColor"), 0}, {QStringLiteral("maxLuminance"), 0.0},
                                    {QStringLiteral("minLuminance"), 0.005}, {QStringLiteral("maxFullFrameLuminance"), 0.0},
                                    {QStringLiteral("deviceName"), QStringLiteral("Màn hình")},
                                    {QStringLiteral("error"), QStringLiteral("no DXGI output for window monitor")}});
        // The answer of setGeometry or destroySurface, which has no value.
        QTest::newRow("null answer") << QString() << QVariant();
    }

    void channelMessagesRoundTrip() {
        QFETCH(QString, method);
        QFETCH(QVariant, value);
        const auto& codec = tavirelo::channel::StandardMethodCodec::instance();
        QVariant decoded;
        // An empty method name marks the row as an answer, which goes through the success envelope
        // instead of a method call.
        if (!method.isEmpty()) {
            const auto bytes = codec.encodeMethodCall({method, value});
            QVERIFY(bytes.ok());
            const auto call = codec.decodeMethodCall(*bytes);
            QVERIFY(call.ok());
            QCOMPARE(call->method, method);
            decoded = call->arguments;
        } else {
            const auto bytes = codec.encodeSuccessEnvelope(value);
            QVERIFY(bytes.ok());
            const auto reply = codec.decodeEnvelope(*bytes);
            QVERIFY(reply.ok() && reply->isSuccess());
            decoded = reply->value();
        }
        // Has to come before the type check: once the values are known to be equal, both sides
        // have the same keys and lengths, and the walk below can go by one side alone.
        QCOMPARE(decoded, value);
        // Equal values could still differ in width: compare the types too, element by element.
        const std::function<void(const QVariant&, const QVariant&)> sameTypes = [&](const QVariant& a, const QVariant& b) {
            QCOMPARE(a.typeId(), b.typeId());
            // Maps and lists only report their own type, so their elements are visited in turn. A
            // clip of {qint64, int, int, qint64} is compared as four separate types.
            if (a.typeId() == QMetaType::QVariantMap)
                for (const QString& key : a.toMap().keys()) sameTypes(a.toMap().value(key), b.toMap().value(key));
            if (a.typeId() == QMetaType::QVariantList)
                for (qsizetype i = 0; i < a.toList().size(); ++i) sameTypes(a.toList().at(i), b.toList().at(i));
        };
        sameTypes(decoded, value);

        // Errors have an envelope of their own; this one carries no details, and its message has
        // accented letters that must come back intact.
        const auto error = codec.encodeErrorEnvelope({QStringLiteral("NOT_FOUND"), QStringLiteral("Không có cửa sổ hình này."), {}});
        const auto answer = codec.decodeEnvelope(*error);
        QVERIFY(answer.ok() && answer->isError());
        QCOMPARE(answer->error().message, QStringLiteral("Không có cửa sổ hình này."));
    }

    // Two surfaces are left open on purpose, so that the channel's destructor is what has to close
    // them.
    void destroyingTheChannelDestroysItsSurfacesAndRemovesTheHandler() {
        createSurface();
        createSurface();
        channel_.reset();
        QCOMPARE(record_.destroyed, 2);
        // With the handler gone nobody answers on that name, which the module sees as not
        // implemented rather than as a call that never ends.
        QVERIFY(call(QStringLiteral("displayInfo")).isNotImplemented());
    }
};

// The surfaces are fakes and no window is opened, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestDesktopHdrChannel)
#include "tst_desktop_hdr_channel.moc"

// The other-device page's texts: the description line of the watching device and the message of a failed
// take-over, the drawing for a device type, and the device as views pass it.

#include "features/player/other_device_icons.h"
#include "features/player/other_device_text.h"
#include "ui/icons/kx_icons.h"

#include <QtTest/QtTest>

// Checks the other-device page's text, icon and map conversions as plain functions, with no
// window. Most tests are tables: a data function fills the rows and the function of the same name
// fetches one row and compares one result. This declaration lets Qt Test carry optional strings as
// table columns, which the description line's type and platform need.
Q_DECLARE_METATYPE(std::optional<QString>)

using namespace tavirelo::player;
using namespace Qt::StringLiterals;

namespace {

// Rows need a value of the column's exact type; a bare std::nullopt has a type of its own and
// would not match the column.
const std::optional<QString> kNone;

// Leaves the id unset, as the description line is checked from the name, type and platform alone.
OtherDevice deviceOf(const QString& name, const std::optional<QString>& type, const std::optional<QString>& platform) {
    OtherDevice device;
    device.name = name;
    device.type = type;
    device.platform = platform;
    return device;
}

}  // namespace

class TestOtherDeviceText : public QObject {
    Q_OBJECT

private slots:
    void metaLine_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<QString>>("type");
        QTest::addColumn<std::optional<QString>>("platform");
        QTest::addColumn<QString>("meta");
        QTest::newRow("tv tizen") << u"Thiết bị khác"_s << std::optional(u"tv"_s) << std::optional(u"tizen"_s)
                                  << u"TV · TV Samsung · đang xem phim"_s;
        // A part that would only repeat the device's name is dropped: the platform reads "Windows"
        // like the name, so just the kind and the closing phrase are left.
        QTest::newRow("platform equals the name") << u"Windows"_s << std::optional(u"desktop"_s)
                                                  << std::optional(u"windows"_s) << u"Máy tính · đang xem phim"_s;
        // The same rule for the kind: "TV" is already the name, so the line starts with the
        // platform.
        QTest::newRow("kind equals the name") << u"TV"_s << std::optional(u"tv"_s) << std::optional(u"webos"_s)
                                              << u"TV LG · đang xem phim"_s;
        // An unknown platform adds nothing, and when the closing phrase stands alone it gets a
        // capital letter.
        QTest::newRow("no type, unknown platform") << u"Máy của Lan"_s << kNone << std::optional(u"linux"_s)
                                                   << u"Đang xem phim"_s;
        QTest::newRow("nothing known") << u"Thiết bị khác"_s << kNone << kNone << u"Đang xem phim"_s;
        // The text for "android" depends on the type: "Android TV" for a tv, plain "Android" for a
        // phone or when the type is missing.
        QTest::newRow("android tv") << u"Phòng khách"_s << std::optional(u"tv"_s) << std::optional(u"android"_s)
                                    << u"TV · Android TV · đang xem phim"_s;
        QTest::newRow("android phone") << u"Điện thoại của Lan"_s << std::optional(u"phone"_s)
                                       << std::optional(u"android"_s) << u"Điện thoại · Android · đang xem phim"_s;
        QTest::newRow("android without type") << u"Máy"_s << kNone << std::optional(u"android"_s)
                                              << u"Android · đang xem phim"_s;
        // Only a full match with the name drops a part: "Apple" is not "Apple TV", so the platform
        // stays.
        QTest::newRow("apple tv") << u"Apple"_s << std::optional(u"tv"_s) << std::optional(u"tvos"_s)
                                  << u"TV · Apple TV · đang xem phim"_s;
        QTest::newRow("mac") << u"MacBook"_s << std::optional(u"desktop"_s) << std::optional(u"macos"_s)
                             << u"Máy tính · macOS · đang xem phim"_s;
        // "TV" and "Windows" are not the lower-case values the rules know, so both parts are left
        // out instead of being shown raw.
        QTest::newRow("case matters") << u"Máy"_s << std::optional(u"TV"_s) << std::optional(u"Windows"_s)
                                      << u"Đang xem phim"_s;
    }
    void metaLine() {
        QFETCH(QString, name);
        QFETCH(std::optional<QString>, type);
        QFETCH(std::optional<QString>, platform);
        QFETCH(QString, meta);
        QCOMPARE(otherDeviceMeta(deviceOf(name, type, platform)), meta);
    }

    void takeOverError_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("DEVICE_NOT_FOUND")
            << u"DEVICE_NOT_FOUND"_s
            << u"Không tìm thấy máy đó trong tài khoản (có thể vừa bị gỡ). Bấm lại để dừng mọi máy khác."_s;
        QTest::newRow("SAME_DEVICE") << u"SAME_DEVICE"_s << u"Máy đang xem chính là máy này. Bấm lại để phát."_s;
        QTest::newRow("NETWORK") << u"NETWORK"_s << u"Không kết nối được máy chủ. Kiểm tra mạng rồi thử lại."_s;
        QTest::newRow("TIMEOUT") << u"TIMEOUT"_s << u"Không kết nối được máy chủ. Kiểm tra mạng rồi thử lại."_s;
        // This row expects the very message that the failure carries, while the rows above expect
        // a text chosen by the code.
        QTest::newRow("RATE_LIMITED") << u"RATE_LIMITED"_s << u"Bạn thao tác quá nhanh, thử lại sau 30 giây."_s;
    }
    void takeOverError() {
        QFETCH(QString, code);
        QFETCH(QString, text);
        // The message, status and seconds are the same for every row, so the code alone decides
        // the result. A row expecting another text thereby shows that its code overrides the
        // carried message.
        QCOMPARE(takeOverErrorText(PlayStartFailed{code, u"Bạn thao tác quá nhanh, thử lại sau 30 giây."_s, 429, 30}),
                 text);
    }

    void iconForType_data() {
        // A QVariant column, because the function also has to take a null as well as a string.
        QTest::addColumn<QVariant>("type");
        QTest::addColumn<QString>("svg");
        QTest::newRow("phone") << QVariant(u"phone"_s) << tavirelo::ui::kxIconSvg(u"phone"_s);
        QTest::newRow("tv") << QVariant(u"tv"_s) << OtherDeviceIcons::tv();
        QTest::newRow("desktop") << QVariant(u"desktop"_s) << OtherDeviceIcons::desktop();
        // Any type that is not matched exactly, null included, falls back to the drawing for
        // several devices.
        QTest::newRow("case matters") << QVariant(u"TV"_s) << OtherDeviceIcons::devices();
        QTest::newRow("null") << QVariant::fromValue(nullptr) << OtherDeviceIcons::devices();
    }
    void iconForType() {
        QFETCH(QVariant, type);
        QFETCH(QString, svg);
        QCOMPARE(OtherDeviceIcons::forType(type), svg);
        // The tv row compares the drawing with itself and would accept any content, so this pins
        // one of its shapes.
        QVERIFY(OtherDeviceIcons::tv().contains(uR"(<rect x="2" y="4" width="20" height="13" rx="2"/>)"_s));
    }

    // What a view passes back reads as the device it was given; a view's device without its optional
    // fields (or with null ones) has none.
    void deviceCrossesToViewsAndBack() {
        const OtherDevice full{u"d7"_s, u"Tivi phòng khách"_s, u"tv"_s, u"tizen"_s};
        QCOMPARE(otherDeviceFromMap(otherDeviceToMap(full)), full);
        const OtherDevice bare{std::nullopt, u"Máy tính"_s, std::nullopt, std::nullopt};
        // This covers absent fields in the form the map conversion writes them; the next
        // comparison covers keys that are missing altogether.
        QCOMPARE(otherDeviceFromMap(otherDeviceToMap(bare)), bare);
        QCOMPARE(otherDeviceFromMap({{u"name"_s, u"Máy tính"_s}}), bare);
    }
};

// Runs without a GUI application, so code tested here must not need windows or fonts.
QTEST_GUILESS_MAIN(TestOtherDeviceText)
#include "tst_other_device_text.moc"

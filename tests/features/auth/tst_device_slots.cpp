// The slot rows of the device-limit page: which slot is marked and comes first, the titles with names and
// platform labels, the status lines, and the word for the kind of the device that holds the slot.

#include "features/auth/device_slots.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::StringLiterals;
using auth::DeviceSlotRow;
using auth::ExistingDevice;

// addColumn and QFETCH carry these types through Qt's metatype system. The macro specializes a Qt
// template, so it stands outside the namespaces, spells the names in full and comes before the
// first use.
Q_DECLARE_METATYPE(tavirelo::auth::ExistingDevice)
Q_DECLARE_METATYPE(QList<tavirelo::auth::ExistingDevice>)
Q_DECLARE_METATYPE(QList<tavirelo::auth::DeviceSlotRow>)

namespace {

// A fixed present handed to deviceSlotRows, so that "3 days ago" does not depend on the clock of
// the machine running the test.
const QDateTime kNow = QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);

// Turns the rows into one line of text each, such as "tv | TV · Samsung | ... | marked". Comparing
// the texts checks order, number and all four fields at once, needs no equality operator on
// DeviceSlotRow, and lets a failure show readable rows.
QString describe(const QList<DeviceSlotRow>& rows) {
    QStringList lines;
    // The brackets around the conditional are needed: "+" binds tighter than "?:", so without them
    // the whole sum would be taken as the condition.
    for (const DeviceSlotRow& row : rows)
        lines << row.kind + u" | "_s + row.title + u" | "_s + row.status + (row.marked ? u" | marked"_s : QString());
    return lines.join(u'\n');
}

}  // namespace

// The rows are checked as a whole first, then the title rule alone with a table of names and
// platforms. Both call plain functions and share no state between tests.
class TestDeviceSlots : public QObject {
    Q_OBJECT

private slots:
    // The marked slot always leads and the others follow in the order phone, TV, computer. Its
    // status tells when the old device was last seen, or that it uses the slot if no time is
    // known; the other statuses depend on the device list.
    void rows_data() {
        QTest::addColumn<ExistingDevice>("existing");
        QTest::addColumn<QList<ExistingDevice>>("devices");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QList<DeviceSlotRow>>("rows");

        // The name is only blanks, so the title falls back to the platform, where "tizen" reads
        // Samsung. The list has a phone but no computer, which is why the computer's slot may be
        // called free.
        QTest::newRow("tv of a known maker, a named phone, no computer")
            << ExistingDevice{u"tv"_s, u"  "_s, u"tizen"_s, std::nullopt}
            << QList<ExistingDevice>{{u"phone"_s, u"A"_s, u"android"_s, std::nullopt}} << u"TV"_s
            << QList<DeviceSlotRow>{{u"tv"_s, u"TV · Samsung"_s, u"Máy cũ đang dùng chỗ này"_s, true},
                                    {u"phone"_s, u"Điện thoại · A"_s, u"Đang đăng nhập, không bị ảnh hưởng"_s, false},
                                    {u"desktop"_s, u"Máy tính"_s, u"Chỗ còn trống"_s, false}};
        // An empty list does not mean empty slots: nothing is known of the other devices, so their
        // status only says that they are not affected. Calling them free would claim too much.
        QTest::newRow("computer never seen, no other devices")
            << ExistingDevice{u"desktop"_s, QString(), QString(), std::nullopt} << QList<ExistingDevice>{}
            << u"máy tính"_s
            << QList<DeviceSlotRow>{{u"desktop"_s, u"Máy tính"_s, u"Máy cũ đang dùng chỗ này"_s, true},
                                    {u"phone"_s, u"Điện thoại"_s, u"Chỗ của điện thoại, không bị ảnh hưởng"_s, false},
                                    {u"tv"_s, u"TV"_s, u"Chỗ của TV, không bị ảnh hưởng"_s, false}};
        // "tablet" is none of the three kinds and is treated as a phone, in the slot as well as in
        // the word. The time three days before kNow gives "3 ngày trước".
        QTest::newRow("unlisted type takes the phone slot")
            << ExistingDevice{u"tablet"_s, u"Tab của Lan"_s, u"android"_s, kNow.addDays(-3)} << QList<ExistingDevice>{}
            << u"điện thoại"_s
            << QList<DeviceSlotRow>{{u"phone"_s, u"Điện thoại · Tab của Lan"_s, u"Xem lần cuối 3 ngày trước"_s, true},
                                    {u"tv"_s, u"TV"_s, u"Chỗ của TV, không bị ảnh hưởng"_s, false},
                                    {u"desktop"_s, u"Máy tính"_s, u"Chỗ của máy tính, không bị ảnh hưởng"_s, false}};
        // An empty type is what this client reports for itself: the computer, for the slot and the words.
        QTest::newRow("empty type is a computer")
            << ExistingDevice{QString(), QString(), u"windows"_s, kNow.addSecs(-40)}
            << QList<ExistingDevice>{{u"tv"_s, QString(), u"webos"_s, std::nullopt}} << u"máy tính"_s
            << QList<DeviceSlotRow>{{u"desktop"_s, u"Máy tính · Windows"_s, u"Xem lần cuối vừa xong"_s, true},
                                    {u"phone"_s, u"Điện thoại"_s, u"Chỗ còn trống"_s, false},
                                    {u"tv"_s, u"TV · LG"_s, u"Đang đăng nhập, không bị ảnh hưởng"_s, false}};
        // The first listed device of a kind names its slot.
        QTest::newRow("first of a kind, unknown platforms")
            << ExistingDevice{u"phone"_s, QString(), u"android"_s, std::nullopt}
            << QList<ExistingDevice>{{u"desktop"_s, QString(), u"linux"_s, std::nullopt},
                                     {u"desktop"_s, u"B"_s, u"windows"_s, std::nullopt}}
            << u"điện thoại"_s
            << QList<DeviceSlotRow>{{u"phone"_s, u"Điện thoại"_s, u"Máy cũ đang dùng chỗ này"_s, true},
                                    {u"tv"_s, u"TV"_s, u"Chỗ còn trống"_s, false},
                                    {u"desktop"_s, u"Máy tính"_s, u"Đang đăng nhập, không bị ảnh hưởng"_s, false}};
    }
    void rows() {
        QFETCH(ExistingDevice, existing);
        QFETCH(QList<ExistingDevice>, devices);
        QFETCH(QString, word);
        QFETCH(QList<DeviceSlotRow>, rows);
        // The expected rows go through describe too, so both sides have the same form.
        QCOMPARE(describe(auth::deviceSlotRows(existing, devices, kNow)), describe(rows));
        // The word comes from the slot's kind and not from the raw type, so "tablet" must give
        // "điện thoại" and an empty type "máy tính".
        QCOMPARE(auth::deviceSentenceForm(auth::deviceSlotKind(existing.type)), word);
    }

    // The title is the word for the kind, then a detail after the dot: the trimmed name if there
    // is one, else a label for the platform, else nothing.
    void displayNames_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("title");
        QTest::newRow("name wins, trimmed") << u"desktop"_s << u" PC nhà "_s << u"windows"_s << u"Máy tính · PC nhà"_s;
        QTest::newRow("macos") << u"desktop"_s << QString() << u"macos"_s << u"Máy tính · macOS"_s;
        QTest::newRow("apple tv") << u"tv"_s << QString() << u"tvos"_s << u"TV · Apple TV"_s;
        // "windows" gives a label on a computer, so the bare title here comes from the kind: a
        // phone shows its name or nothing.
        QTest::newRow("a phone shows no platform") << u"phone"_s << QString() << u"windows"_s << u"Điện thoại"_s;
        // Only the lower-case "windows" is known. A platform without a label is left out of the
        // title and its raw text is not shown.
        QTest::newRow("labels match exactly") << u"desktop"_s << QString() << u"Windows"_s << u"Máy tính"_s;
    }
    void displayNames() {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, platform);
        QFETCH(QString, title);
        QCOMPARE(auth::deviceDisplayName(kind, name, platform), title);
    }
};

// No application object is created: the tests need neither an event loop nor a window, as the
// present time is passed in.
QTEST_APPLESS_MAIN(TestDeviceSlots)
#include "tst_device_slots.moc"

// The phone and TV destination lists: order, labels, icons and the announced labels.

#include "ui/destinations/nav_destination.h"
#include "ui/icons/kx_icons.h"

#include <QtTest/QtTest>

#include <array>

using namespace tavirelo::ui;

namespace {

using Row = std::array<const char*, 3>;  // id, label, icon name

// Compares the list row by row; every destination has a count badge style and no badge.
bool sameDestinations(const QList<KxNavDestination>& actual, const QList<Row>& expected) {
    // Equal sizes keep expected[i] in range below. A size mismatch returns without logging a row.
    if (actual.size() != expected.size()) return false;
    for (qsizetype i = 0; i < actual.size(); ++i) {
        const KxNavDestination& d = actual[i];
        // The icon is looked up by the expected name and compared as SVG text. It must also be
        // non-empty, otherwise a misspelt name could match a destination that has no icon.
        const QString icon = kxIconSvg(QString::fromUtf8(expected[i][2]));
        if (d.id != QString::fromUtf8(expected[i][0]) || d.label != QString::fromUtf8(expected[i][1]) ||
            icon.isEmpty() || d.icon != icon || d.badgeStyle != KxNavBadgeStyle::Count || !d.badge.isEmpty()) {
            // QVERIFY in the caller reports only that the result was false, so the differing row
            // is logged here.
            qWarning() << "row" << i << "differs:" << d.id << d.label;
            return false;
        }
    }
    return true;
}

}  // namespace

class TestNavDestinations : public QObject {
    Q_OBJECT
private slots:
    void phoneListInOrder() {
        const QList<KxNavDestination>& phone = KxNavDestinations::phone();
        QVERIFY(sameDestinations(phone, {
            {"home", "Trang chủ", "home"},
            {"search", "Tìm kiếm", "search"},
            {"downloads", "Đã tải", "download"},
            {"account", "Tài khoản", "user"},
        }));
        for (const KxNavDestination& d : phone) {
            QVERIFY(d.tooltip.isEmpty());
            // With no tooltip, the announced label is the visible label itself.
            QCOMPARE(d.accessibleLabel(), d.label);
        }
    }

    void tvListInOrderWithTheFreeHdTooltip() {
        const QList<KxNavDestination>& tv = KxNavDestinations::tv();
        QVERIFY(sameDestinations(tv, {
            {"search", "Tìm", "search"},          {"home", "Trang chủ", "home"},
            {"genres", "Thể loại", "grid"},       {"schedule", "Lịch chiếu", "calendar"},
            {"freeHd", "Hoạt hình", "kxScreen"},  {"treasure", "Zu Rad Eva", "gem"},
            {"stories", "Đọc truyện", "book"},    {"favorites", "Yêu thích", "heart"},
            {"account", "Tài khoản", "user"},
        }));
        // Index 4 is the fifth row, freeHd. Its visible label stays short while the announced one
        // is longer, and row 0 shows the two being equal.
        QCOMPARE(tv[4].label, QStringLiteral("Hoạt hình"));
        QCOMPARE(tv[4].accessibleLabel(), QStringLiteral("Hoạt hình Full HD, miễn phí"));
        QCOMPARE(tv[0].accessibleLabel(), QStringLiteral("Tìm"));
    }

    void listsAreBuiltOnce() {
        // Addresses are compared, not contents, so two equal lists built by separate calls would
        // fail.
        QCOMPARE(&KxNavDestinations::phone(), &KxNavDestinations::phone());
        QCOMPARE(&KxNavDestinations::tv(), &KxNavDestinations::tv());
    }

    void qmlSeesTheSameLists() {
        const KxNavDestinations singleton;
        // Reading by property name goes through the meta-object, as QML does. An unknown name
        // gives an invalid variant and so an empty list, which the size check stops before tv[4]
        // is indexed.
        const QVariantList tv = singleton.property("tv").toList();
        QCOMPARE(tv.size(), 9);
        // value() gives a default-constructed destination when the variant holds an unrelated
        // type, so this also checks what type the list elements have.
        QCOMPARE(tv[4].value<KxNavDestination>(), KxNavDestinations::tv()[4]);
        QCOMPARE(singleton.property("phone").toList().size(), 4);
    }
};

QTEST_GUILESS_MAIN(TestNavDestinations)
#include "tst_nav_destinations.moc"

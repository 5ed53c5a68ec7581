// The phone and TV destination lists: order, labels, icons and the announced labels.

#include "ui/destinations/nav_destination.h"
#include "ui/icons/kx_icons.h"

#include <QtTest/QtTest>

using namespace tavirelo::ui;

class TestNavDestinations : public QObject {
    Q_OBJECT
private slots:
    void phoneListInOrder() {
        const QList<KxNavDestination>& phone = KxNavDestinations::phone();
        const QList<std::array<QString, 3>> expected = {
            {"home", "Trang chủ", "home"},
            {"search", "Tìm kiếm", "search"},
            {"downloads", "Đã tải", "download"},
            {"account", "Tài khoản", "user"},
        };
        QCOMPARE(phone.size(), expected.size());
        for (qsizetype i = 0; i < phone.size(); ++i) {
            QCOMPARE(phone[i].id, expected[i][0]);
            QCOMPARE(phone[i].label, expected[i][1]);
            QCOMPARE(phone[i].icon, kxIconSvg(expected[i][2]));
            QVERIFY(!phone[i].icon.isEmpty());
            QCOMPARE(phone[i].badgeStyle, KxNavBadgeStyle::Count);
            QVERIFY(phone[i].badge.isEmpty() && phone[i].tooltip.isEmpty());
            QCOMPARE(phone[i].accessibleLabel(), phone[i].label);
        }
    }

    void tvListInOrderWithTheFreeHdTooltip() {
        const QList<KxNavDestination>& tv = KxNavDestinations::tv();
        const QList<std::array<QString, 3>> expected = {
            {"search", "Tìm", "search"},          {"home", "Trang chủ", "home"},
            {"genres", "Thể loại", "grid"},       {"schedule", "Lịch chiếu", "calendar"},
            {"freeHd", "Hoạt hình", "kxScreen"},  {"treasure", "Zu Rad Eva", "gem"},
            {"stories", "Đọc truyện", "book"},    {"favorites", "Yêu thích", "heart"},
            {"account", "Tài khoản", "user"},
        };
        QCOMPARE(tv.size(), expected.size());
        for (qsizetype i = 0; i < tv.size(); ++i) {
            QCOMPARE(tv[i].id, expected[i][0]);
            QCOMPARE(tv[i].label, expected[i][1]);
            QCOMPARE(tv[i].icon, kxIconSvg(expected[i][2]));
            QCOMPARE(tv[i].badgeStyle, KxNavBadgeStyle::Count);
        }
        QCOMPARE(tv[4].label, QStringLiteral("Hoạt hình"));
        QCOMPARE(tv[4].accessibleLabel(), QStringLiteral("Hoạt hình Full HD, miễn phí"));
        QCOMPARE(tv[0].accessibleLabel(), QStringLiteral("Tìm"));
    }

    void listsAreBuiltOnce() {
        QCOMPARE(&KxNavDestinations::phone(), &KxNavDestinations::phone());
        QCOMPARE(&KxNavDestinations::tv(), &KxNavDestinations::tv());
        QCOMPARE(KxNavDestinations::tv(), KxNavDestinations::tv());
    }

    void qmlSeesTheSameLists() {
        const KxNavDestinations singleton;
        const QVariantList tv = singleton.property("tv").toList();
        QCOMPARE(tv.size(), 9);
        QCOMPARE(tv[4].value<KxNavDestination>(), KxNavDestinations::tv()[4]);
    }
};

QTEST_GUILESS_MAIN(TestNavDestinations)
#include "tst_nav_destinations.moc"

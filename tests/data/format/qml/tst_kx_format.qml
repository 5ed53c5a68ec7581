import QtQuick
import QtTest
import Tavirelo

TestCase {
    name: "KxFormat"

    function test_views_reach_the_helpers() {
        compare(KxFormat.thousands(1234567), "1.234.567")
        compare(KxFormat.vnd(199000), "199.000 đ")
        compare(KxFormat.bytes(1536), "2 KB")
        compare(KxFormat.views(999999), "999,9 N")
        compare(KxFormat.viewsSpoken(1500), "1,5 nghìn lượt xem")
        compare(KxFormat.clock(NaN), "00:00")
        compare(KxFormat.clock(3661.5), "1:01:01")
        compare(KxFormat.durationText(3660), "1 giờ 1 phút")
        compare(KxFormat.roundHalfAwayFromZero(12.5), 13)
    }

    function test_relative_time_against_a_given_now_or_the_system_clock() {
        const now = new Date(Date.UTC(2024, 2, 10, 12, 0, 0))
        compare(KxFormat.relative(new Date(now.getTime() - 364 * 86400000), now), "12 tháng trước")
        compare(KxFormat.relative(new Date(now.getTime() + 3600000), now), "Vừa xong")
        compare(KxFormat.relative(new Date(Date.now() - 2 * 3600000)), "2 giờ trước")
    }
}

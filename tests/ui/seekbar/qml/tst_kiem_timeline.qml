import QtQuick
import QtTest
import Tavirelo

TestCase {
    id: testCase
    name: "KiemTimeline"
    when: windowShown
    visible: true
    width: 900
    height: 200

    Component {
        id: bar
        KiemTimeline { width: 800; height: 22 }
    }

    function label(item) { return findChild(item, "kiem-hilt-label") }

    function test_values_are_clamped_data() {
        return [
            { tag: "not a number", value: NaN, shown: 0 },
            { tag: "below 0", value: -0.5, shown: 0 },
            { tag: "above 1", value: 1.5, shown: 1 },
            { tag: "inside", value: 0.25, shown: 0.25 },
        ]
    }
    function test_values_are_clamped(data) {
        const item = createTemporaryObject(bar, testCase, { value: data.value, buffered: data.value })
        const sword = findChild(item, "kiem-sword")
        compare(sword.value, data.shown)
        compare(sword.buffered, data.shown)
    }

    function test_empty_hilt_label_shows_nothing() {
        const item = createTemporaryObject(bar, testCase)
        verify(!label(item).parent.parent.visible)
    }

    function test_hilt_label_fits_the_hilt_data() {
        return [
            { tag: "short", text: "12:34", style: null, scaled: false },
            { tag: "long", text: "1:23:45 / 2:00:00", style: null, scaled: true },
            { tag: "tv reader", text: "03:12", style: tvStyle, scaled: false },
        ]
    }
    KxTextStyle { id: tvStyle; size: 14 }
    function test_hilt_label_fits_the_hilt(data) {
        const item = createTemporaryObject(bar, testCase, { hiltLabel: data.text, hiltLabelStyle: data.style })
        const pill = label(item)
        verify(pill.parent.parent.visible)
        const hilt = KiemGeometry.kiemHilt(22)
        compare(pill.parent.width, hilt)
        verify(pill.width * pill.scale <= hilt + 1e-6)
        compare(pill.scale < 1, data.scaled)
        compare(pill.children[0].children[0].font.pixelSize, data.style ? 14 : 12)
        compare(pill.radius, pill.height / 2)
        compare(pill.Accessible.name, data.text)
    }

    // Tabular figures: a running clock keeps its width.
    function test_every_digit_takes_one_width() {
        const ones = createTemporaryObject(bar, testCase, { hiltLabel: "11:11" })
        const eights = createTemporaryObject(bar, testCase, { hiltLabel: "88:88" })
        compare(label(ones).width, label(eights).width)
    }

    function test_short_bar_still_shows_its_label() {
        const item = createTemporaryObject(bar, testCase, { width: 100, hiltLabel: "00:05" })
        verify(label(item).parent.parent.visible)
    }

    function test_geometry_for_screens() {
        compare(KiemGeometry.kiemHilt(20), 68)
        compare(KiemGeometry.kiemFraction(68, 468, 20), 0)
        compare(KiemGeometry.kiemFraction(268, 468, 20), 0.5)
        compare(KiemGeometry.kiemX(1, 468, 20), 468)
    }
}

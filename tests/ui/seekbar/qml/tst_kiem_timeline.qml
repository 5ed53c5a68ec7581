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

    // The sheen moves while playing and shown: a hidden bar holds its phase until it shows again.
    function test_beat_holds_while_hidden() {
        const item = createTemporaryObject(bar, testCase, { playing: true })
        tryVerify(() => item.phase > 0, 2000)
        item.visible = false
        const held = item.phase
        wait(200)
        compare(item.phase, held)
        item.visible = true
        tryVerify(() => item.phase !== held, 2000)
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

    // On a black page, the green glow of the played part shows above and below the bar's box (it is not cut
    // flat at its edges), and nothing glows over the unplayed part.
    Component {
        id: glowingBar
        Rectangle {
            property alias bar: inner
            width: 900
            height: 140
            color: "black"
            KiemTimeline { id: inner; x: 50; y: 60; width: 800; height: 22; value: 0.5 }
        }
    }
    function test_glow_spills_around_the_blade() {
        const page = createTemporaryObject(glowingBar, testCase)
        waitForRendering(page)
        const image = grabImage(page)
        const glows = (x, y) => {
            const c = image.pixel(x, y)
            return c.g * 255 > 6 && c.g > c.r
        }
        const top = page.bar.y
        const bottom = page.bar.y + page.bar.height
        const played = page.bar.x + KiemGeometry.kiemX(0.3, 800, 22)
        const unplayed = page.bar.x + KiemGeometry.kiemX(0.9, 800, 22)
        for (const y of [top - 2, top - 4, bottom + 1, bottom + 3])
            verify(glows(played, y), "no glow at " + played + "," + y)
        verify(!glows(unplayed, top - 2))
        verify(!glows(played, top - 30))
    }

    function test_geometry_for_screens() {
        compare(KiemGeometry.kiemHilt(20), 68)
        compare(KiemGeometry.kiemFraction(68, 468, 20), 0)
        compare(KiemGeometry.kiemFraction(268, 468, 20), 0.5)
        compare(KiemGeometry.kiemX(1, 468, 20), 468)
    }
}

import QtQuick
import QtTest
import Tavirelo

TestCase {
    id: testCase
    name: "Cards"
    when: windowShown
    visible: true
    width: 800
    height: 600

    Component {
        id: card
        KxPosterCard { x: 20; y: 20; title: "Đấu Phá Thương Khung" }
    }
    Component {
        id: cell
        Item {
            width: 237
            height: 400
            property alias card: inner
            KxPosterCard { id: inner; title: "Thế Giới Hoàn Mỹ"; cardWidth: Infinity; imageUrl: "https://127.0.0.1:9/kx-test/poster.jpg" }
        }
    }
    Component {
        id: badge
        KxBadge { text: "HOT" }
    }
    Component {
        id: continueCard
        KxContinueCard { x: 20; y: 20; title: "Tiên Nghịch"; subtitle: "Tập 12"; action: () => {} }
    }
    Component {
        id: chip
        KxFilterChip { x: 20; y: 20; label: "Hành động"; action: () => {} }
    }

    function init() {
        KxAccessibility.reduceMotion = true
    }
    function cleanup() {
        KxAccessibility.reduceMotion = false
    }

    function test_text_height_reserves_two_title_lines_data() {
        return [
            { tag: "mini", size: KxPosterSize.mini, plain: 37, withSubtitle: 57 },
            { tag: "phone", size: KxPosterSize.phone, plain: 40, withSubtitle: 62 },
            { tag: "desktop", size: KxPosterSize.desktop, plain: 43, withSubtitle: 64 },
            { tag: "tv", size: KxPosterSize.tv, plain: 55, withSubtitle: 86 },
        ]
    }
    function test_text_height_reserves_two_title_lines(data) {
        compare(KxPosterSize.textHeightFor(data.size, false), data.plain)
        compare(KxPosterSize.textHeightFor(data.size, true), data.withSubtitle)
    }

    function test_accessible_label_data() {
        return [
            { tag: "title alone", typeLabel: "", views: 0, label: "Đấu Phá Thương Khung" },
            { tag: "type only", typeLabel: "3D", views: 0, label: "Đấu Phá Thương Khung, Phim 3D" },
            { tag: "three parts", typeLabel: "2D", views: 1500, label: "Đấu Phá Thương Khung, Phim 2D, 1,5 nghìn lượt xem" },
        ]
    }
    function test_accessible_label(data) {
        const item = createTemporaryObject(card, testCase, { typeLabel: data.typeLabel, views: data.views })
        compare(item.Accessible.name, data.label)
    }

    // Only mini cards cut their title after one line.
    function test_title_lines_data() {
        return [
            { tag: "mini", size: KxPosterSize.mini, lines: 1 },
            { tag: "phone", size: KxPosterSize.phone, lines: 2 },
            { tag: "tv", size: KxPosterSize.tv, lines: 2 },
        ]
    }
    function test_title_lines(data) {
        const item = createTemporaryObject(card, testCase, {
            size: data.size, title: "Một tên phim rất dài để chữ phải xuống dòng nhiều lần trong thẻ nhỏ này" })
        const title = findChild(item, "kx-poster-title")
        compare(title.lineCount, data.lines)
        verify(title.truncated)
        compare(item.width, data.size.width)
        compare(findChild(item, "kx-poster").height, data.size.width / data.size.aspect)
    }

    function test_views_pill_and_bottom_row_data() {
        return [
            { tag: "nothing", views: 0, typeLabel: "", bottom: "", row: false, pill: false, eye: false },
            { tag: "type label only", views: 0, typeLabel: "2D", bottom: "", row: true, pill: true, eye: false },
            { tag: "views only", views: 12000, typeLabel: "", bottom: "", row: true, pill: true, eye: true },
            { tag: "bottom badge only", views: 0, typeLabel: "", bottom: "Tập 5", row: true, pill: false, eye: false },
        ]
    }
    function test_views_pill_and_bottom_row(data) {
        const item = createTemporaryObject(card, testCase, { views: data.views, typeLabel: data.typeLabel, bottomBadge: data.bottom })
        compare(findChild(item, "kx-poster-bottom-row").visible, data.row)
        const pill = findChild(item, "kx-views-label")
        compare(pill.visible, data.pill)
        compare(findChild(pill, "kx-views-eye").visible, data.eye)
        compare(findChild(pill, "kx-views-type").visible, data.typeLabel !== "")
        if (data.views > 0)
            compare(findChild(pill, "kx-views-count").text, "12 N")
    }

    // "Tập 120" beside "3D 2,5 Tr": the badge keeps its whole text at every size, on a card as narrow as a
    // phone grid's cell too; the pill yields room down to half its size and goes when even that would cut the
    // badge. The two never overlap.
    function test_bottom_badge_keeps_its_text_beside_the_pill_data() {
        return [
            { tag: "mini", size: KxPosterSize.mini, width: NaN },
            { tag: "phone grid cell", size: KxPosterSize.phone, width: 92 },
            { tag: "phone", size: KxPosterSize.phone, width: NaN },
            { tag: "desktop", size: KxPosterSize.desktop, width: NaN },
            { tag: "tv", size: KxPosterSize.tv, width: NaN },
        ]
    }
    function test_bottom_badge_keeps_its_text_beside_the_pill(data) {
        const item = createTemporaryObject(card, testCase, { size: data.size, cardWidth: data.width, bottomBadge: "Tập 120",
                                                             views: 2500000, typeLabel: "3D" })
        const badge = findChild(item, "kx-badge-bottom")
        const text = findChild(badge, "kx-badge-text")
        verify(text.contentWidth > 0, "laid out " + text.contentWidth + " wide")
        verify(!text.truncated, "cut to " + badge.width)
        const pill = findChild(item, "kx-views-label")
        if (!pill.visible)
            return
        const pillLeft = pill.mapToItem(badge.parent, 0, 0).x
        verify(badge.x + badge.width + 4 <= pillLeft + 0.01, "badge ends at " + (badge.x + badge.width) + ", pill at " + pillLeft)
        verify(pill.scale >= 0.5)
    }

    function test_badges_sit_at_the_inset_in_the_cards_badge_size() {
        const item = createTemporaryObject(card, testCase, { size: KxPosterSize.tv, topLeftBadge: "HOT", topRightBadge: "FHD",
                                                             topLeftTone: KxBadgeTone.hot })
        const left = findChild(item, "kx-badge-top-left")
        const right = findChild(item, "kx-badge-top-right")
        compare(left.x, 8)
        compare(left.y, 8)
        compare(right.x + right.width, item.width - 8)
        compare(left.size, KxBadgeSize.tag)
        verify(Qt.colorEqual(left.color, "#ff2a1512"))
        verify(Qt.colorEqual(left.border.color, "#ff7a3326"))
        compare(left.border.width, 1)
        verify(Qt.colorEqual(right.color, KxTheme.gold))
        compare(right.border.width, 0)
        verify(!findChild(item, "kx-badge-bottom").visible)
    }

    function test_badge_tones_data() {
        return [
            { tag: "scrim", tone: KxBadgeTone.scrim, fill: "#cc0a0f0c", text: "#fff4f2ed", border: 0, weight: Font.Bold },
            { tag: "gold", tone: KxBadgeTone.gold, fill: "#ffe9c04f", text: "#ff1a1405", border: 0, weight: Font.ExtraBold },
            { tag: "high", tone: KxBadgeTone.high, fill: "#ff2a3a2f", text: "#fff4f2ed", border: 0, weight: Font.DemiBold },
            { tag: "free", tone: KxBadgeTone.free, fill: "#ff11261a", text: "#ffa9e59a", border: 1, weight: Font.Bold },
            { tag: "hot", tone: KxBadgeTone.hot, fill: "#ff2a1512", text: "#ffff8a65", border: 1, weight: Font.ExtraBold },
        ]
    }
    function test_badge_tones(data) {
        const item = createTemporaryObject(badge, testCase, { tone: data.tone, size: KxBadgeSize.tagTv })
        verify(Qt.colorEqual(item.color, data.fill))
        compare(item.border.width, data.border)
        const label = item.children[0]
        verify(Qt.colorEqual(label.color, data.text))
        compare(label.font.weight, data.weight)
        compare(label.font.pixelSize, 13)
        compare(item.height, label.implicitHeight + 8)
    }

    // An infinite width fills the cell and decodes the picture at full size.
    function test_infinite_width_fills_the_parent() {
        ignoreWarning(/kx-test\/poster.jpg|Connection refused/)
        ignoreWarning(/kx-test\/poster.jpg|Connection refused/)
        const holder = createTemporaryObject(cell, testCase)
        compare(holder.card.width, 237)
        compare(findChild(holder.card, "kx-poster").width, 237)
        const picture = findChild(holder.card, "kx-network-picture")
        compare(picture.sourceSize.width, 0)
        const sized = createTemporaryObject(card, testCase, { imageUrl: "https://127.0.0.1:9/kx-test/poster.jpg" })
        compare(findChild(sized, "kx-network-picture").sourceSize.width, 150)
        tryCompare(picture, "status", Image.Error)
        tryCompare(findChild(sized, "kx-network-picture"), "status", Image.Error)
    }

    function test_focused_tv_card_grows_its_poster_not_its_title() {
        const item = createTemporaryObject(card, testCase, { size: KxPosterSize.tv, action: () => {} })
        const poster = findChild(item, "kx-poster")
        const ring = findChild(findChild(item, "kx-poster"), "kx-focus-ring")
        const title = findChild(item, "kx-poster-title")
        const titleY = title.y
        verify(!ring.visible)
        item.forceActiveFocus()
        verify(item.focused)
        compare(poster.scale, 1.04)
        verify(ring.visible)
        compare(ring.ringWidth, 4)
        compare(ring.gap, 3)
        compare(ring.contentRadius, 14)
        compare(item.scale, 1)
        compare(title.scale, 1)
        compare(title.y, titleY)
        compare(titleY, item.width * 1.5 + 16)  // gap 8 plus the tv size's extra top gap 8
    }

    function test_continue_card_forms_data() {
        return [
            { tag: "phone", tv: false, width: 220, pictureHeight: 124 },
            { tag: "tv", tv: true, width: 260, pictureHeight: 146 },
        ]
    }
    function test_continue_card_forms(data) {
        const item = createTemporaryObject(continueCard, testCase, { tv: data.tv, progress: 0 })
        compare(item.width, data.width)
        compare(item.Accessible.name, "Tiên Nghịch, Tập 12")
        const progress = findChild(item, "kx-continue-progress")
        compare(findChild(progress, "kx-progress-fill").width, 0)
        compare(progress.parent.height, data.pictureHeight)
        item.forceActiveFocus()
        compare(item.scale, data.tv ? 300 / 260 : 1)
        compare(findChild(item, "kx-focus-ring").visible, data.tv)
    }

    function test_phone_continue_card_borders_its_picture_only_while_focused() {
        const item = createTemporaryObject(continueCard, testCase, { progress: 0.25 })
        const border = findChild(item, "kx-continue-focus-border")
        verify(!border.visible)
        item.forceActiveFocus()
        verify(border.visible)
        compare(border.border.width, 4)
        verify(Qt.colorEqual(border.border.color, KxTheme.gold))
        compare(findChild(item, "kx-progress-fill").width, 55)
    }

    function test_filter_chip_looks_data() {
        return [
            { tag: "phone", layout: "phone", selected: false, fill: "#ff141c17", text: "#ffc8d0ca", border: 1, height: 36 },
            { tag: "phone selected", layout: "phone", selected: true, fill: "#ffe9c04f", text: "#ff1a1405", border: 1, height: 36 },
            { tag: "desktop", layout: "desktop", selected: false, fill: "#ff1e2a22", text: "#ffc8d0ca", border: 0, height: 34 },
            { tag: "tv selected", layout: "tv", selected: true, fill: "#fff4f2ed", text: "#ff0a0f0c", border: 0, height: 44 },
        ]
    }
    function test_filter_chip_looks(data) {
        const item = createTemporaryObject(chip, testCase, { layout: data.layout, selected: data.selected })
        const body = findChild(item, "kx-chip-body")
        tryVerify(() => Qt.colorEqual(body.color, data.fill))
        tryVerify(() => Qt.colorEqual(findChild(item, "kx-chip-label").color, data.text))
        compare(body.border.width, data.border)
        compare(item.height, data.height)
        compare(item.Accessible.selected, data.selected)
        compare(item.Accessible.name, "Hành động")
    }
}

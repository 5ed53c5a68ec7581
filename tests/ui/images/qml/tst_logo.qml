import QtQuick
import QtTest
import Tavirelo

TestCase {
    id: testCase
    name: "Logo"
    when: windowShown
    visible: true
    width: 600
    height: 300

    Component {
        id: mark
        KxLogoMark { size: 64; radius: 16 }
    }
    Component {
        id: logo
        KxLogo { size: 26 }
    }
    Component {
        id: picture
        KxNetworkImage { width: 120; height: 180 }
    }

    // The small rendition up to 128 pixels (the window here has one pixel per point).
    function test_mark_shows_the_shipped_picture_data() {
        return [
            { tag: "64", size: 64, file: "qrc:/assets/images/tavirelo-logo-128.webp" },
            { tag: "128", size: 128, file: "qrc:/assets/images/tavirelo-logo-128.webp" },
            { tag: "129", size: 129, file: "qrc:/assets/images/tavirelo-logo.webp" }
        ]
    }

    function test_mark_shows_the_shipped_picture(data) {
        const item = createTemporaryObject(mark, testCase, { size: data.size, semanticLabel: "TAVIRELO" })
        const image = item.children[0].children[0]
        compare(image.status, Image.Ready)
        compare(image.source, data.file)
        compare(image.sourceSize.width, data.size)
        verify(!findChild(item, "kx-logo-fallback"))
        compare(item.Accessible.name, "TAVIRELO")
        verify(!item.Accessible.ignored)
    }

    function test_missing_picture_shows_the_fallback_mark() {
        ignoreWarning(new RegExp(".*missing-logo.webp.*"))
        const item = createTemporaryObject(mark, testCase, { source: "qrc:/assets/images/missing-logo.webp" })
        tryVerify(() => findChild(item, "kx-logo-fallback") !== null)
        const fallback = findChild(item, "kx-logo-fallback")
        verify(fallback.visible)
        compare(fallback.width, 64)
        const letters = fallback.children[1]
        compare(letters.text, "LO")
        compare(letters.font.pixelSize, Math.round(0.38 * 64))
        verify(Qt.colorEqual(letters.color, KxTheme.gold))
        verify(item.Accessible.ignored)
    }

    function test_word_mark_is_one_node_and_shrinks_to_fit() {
        const item = createTemporaryObject(logo, testCase)
        compare(item.Accessible.name, "TAVIRELO")
        const mark = item.children[0]
        compare(mark.size, 39)
        compare(mark.radius, 7.8)
        const word = item.children[1]
        compare(word.x, 39 + 0.35 * 26)
        compare(word.scale, 1)
        item.width = word.x + word.implicitWidth / 2
        compare(word.scale, 0.5)
        item.width = 2000
        compare(word.scale, 1)
    }

    function test_empty_address_shows_the_fallback_at_once() {
        const item = createTemporaryObject(picture, testCase, { source: "", semanticLabel: "" })
        verify(findChild(item, "kx-image-fallback").visible)
        compare(findChild(item, "kx-network-placeholder").opacity, 0)
        compare(findChild(item, "kx-network-picture").status, Image.Null)
        verify(item.Accessible.ignored)
    }
}

import QtQuick
import QtTest
import Tavirelo

TestCase {
    id: testCase
    name: "Icon"
    when: windowShown
    visible: true
    width: 300
    height: 100

    Component {
        id: inMutedText
        Item {
            property alias icon: icon
            width: 48
            height: 48
            palette.windowText: "#ffa4aea7"
            KxIcon { id: icon; svg: KxIcons.play; size: 48 }
        }
    }
    Component {
        id: bare
        KxIcon { svg: KxIcons.play; size: 48 }
    }

    // A point well inside the play triangle of a 48 px drawing.
    function colourInside(item) {
        waitForRendering(item)
        const image = grabImage(item)
        return Qt.rgba(image.red(20, 24) / 255, image.green(20, 24) / 255, image.blue(20, 24) / 255, 1)
    }

    function test_icon_without_colour_takes_the_surrounding_text_colour() {
        const holder = createTemporaryObject(inMutedText, testCase)
        verify(Qt.colorEqual(holder.icon.resolvedColor, "#ffa4aea7"))
        verify(Qt.colorEqual(colourInside(holder), "#ffa4aea7"))
    }

    function test_given_colour_wins() {
        const holder = createTemporaryObject(inMutedText, testCase)
        holder.icon.color = KxTheme.gold
        verify(Qt.colorEqual(colourInside(holder), KxTheme.gold))
    }

    function test_icon_defaults_to_the_main_text_colour() {
        const icon = createTemporaryObject(bare, testCase)
        verify(Qt.colorEqual(icon.resolvedColor, KxTheme.textPrimary))
        verify(Qt.colorEqual(colourInside(icon), KxTheme.textPrimary))
    }

    function test_semantic_label_decides_whether_the_icon_is_announced() {
        const icon = createTemporaryObject(bare, testCase)
        verify(icon.Accessible.ignored)
        icon.semanticLabel = "Phát"
        verify(!icon.Accessible.ignored)
        compare(icon.Accessible.name, "Phát")
    }
}

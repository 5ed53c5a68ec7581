import QtQuick
import QtQuick.Templates as T
import Tavirelo

// Popup menus: the surface colour, radius 12 and a 1 px border; items in the item title style.
T.Menu {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, contentHeight + topPadding + bottomPadding)
    margins: 0
    padding: 6
    overlap: 1
    font: KxTextStyles.itemTitle.font

    delegate: MenuItem {}

    contentItem: ListView {
        implicitHeight: contentHeight
        model: control.contentModel
        interactive: Window.window ? contentHeight + control.topPadding + control.bottomPadding > Window.window.height : false
        clip: true
        currentIndex: control.currentIndex
    }

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 40
        radius: KxTheme.radius
        color: KxTheme.surface
        border.width: 1
        border.color: KxTheme.border
    }
}

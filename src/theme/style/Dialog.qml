import QtQuick
import QtQuick.Templates as T
import Tavirelo

// Dialogs: the surface colour, radius 20 with a 1 px border, no shadow, over the dialog barrier.
T.Dialog {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, contentWidth + leftPadding + rightPadding,
                            implicitHeaderWidth, implicitFooterWidth)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding
                             + (implicitHeaderHeight > 0 ? implicitHeaderHeight + spacing : 0)
                             + (implicitFooterHeight > 0 ? implicitFooterHeight + spacing : 0))
    padding: 24
    topPadding: 20
    font: KxTextStyles.body.font

    background: Rectangle {
        radius: KxTheme.dialogRadius
        color: KxTheme.surface
        border.width: 1
        border.color: KxTheme.border
    }

    header: KxText {
        visible: control.title !== ""
        text: control.title
        textStyle: KxTextStyles.dialogTitleDesktop
        elide: Text.ElideRight
        leftPadding: 24
        rightPadding: 24
        topPadding: 24
    }

    T.Overlay.modal: Rectangle { color: KxTheme.scrimDialog }
    T.Overlay.modeless: Rectangle { color: KxTheme.transparent }
}

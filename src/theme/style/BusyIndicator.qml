import QtQuick
import QtQuick.Templates as T
import Tavirelo

// The circular progress indicator in the theme: the gold spinner on a transparent track.
T.BusyIndicator {
    id: control

    implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
    implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding

    contentItem: KxSpinner {
        size: 32
        color: KxTheme.gold
        visible: control.running
    }
}

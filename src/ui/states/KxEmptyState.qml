import QtQuick
import Tavirelo

// What a screen shows when it has nothing to show: the inbox icon on a quiet tile, the title and detail,
// and an action button when both an action label and an action are given.
KxStateMessage {
    id: root

    property string actionLabel
    property var action: null

    icon: KxIcons.inbox
    iconColor: KxTheme.textMuted
    tileColor: KxTheme.surface
    actionView: actionLabel === "" || action === null ? null : tv ? tvButton : button

    Component {
        id: tvButton

        KxTvButton {
            objectName: "kx-empty-action"
            label: root.actionLabel
            paddingX: 26
            autofocus: true
            action: root.action
        }
    }
    Component {
        id: button

        KxOutlineButton {
            objectName: "kx-empty-action"
            label: root.actionLabel
            size: KxButtonSize.medium
            paddingX: 18
            action: root.action
        }
    }
}

import QtQuick
import Tavirelo

// The submit button of an account form: full width and dark in the phone style, as wide as its label at
// the right in the desktop style (gold there); `danger` gives the deletion's colours in both. Shows its
// spinner and refuses presses while `busy`; the button itself carries `buttonName`.
Item {
    id: root

    property var style: AccountFormStyle.phone
    property string label
    property string buttonName
    property bool busy: false
    property bool danger: false
    property var action: null

    // Dark red with orange-red text.
    readonly property var dangerColors: ({
        bg: KxTheme.errorFill, fg: KxTheme.error, hoverBg: KxTheme.errorBorder, hoverFg: KxTheme.errorText,
        disabledBg: KxTheme.surfaceHigh, disabledFg: KxTheme.textFaint
    })

    implicitHeight: button.height

    KxButtonBase {
        id: button
        objectName: root.buttonName
        anchors.right: root.style.desktop ? parent.right : undefined
        width: root.style.desktop ? implicitWidth : parent.width
        label: root.label
        size: KxButtonSize.medium
        colors: root.danger ? root.dangerColors
              : root.style.desktop ? KxButtonColors.primary : KxButtonColors.secondary("high")
        weight: root.style.desktop && !root.danger ? Font.Bold : Font.DemiBold
        radius: root.style.desktop ? 11 : 12
        fullWidth: !root.style.desktop
        loading: root.busy
        action: root.busy || !root.action ? null : () => root.action()
    }
}

import QtQuick
import Tavirelo
import QtQuick.Layouts
import QtQuick.Templates as T

// The common body of the kit's buttons: a rounded box in a colour set, with an optional leading icon
// (a spinner while loading) and a one-line label. Without an action the button looks disabled, cannot
// take focus and shows the arrow cursor; while loading it keeps its colours but refuses input.
FocusScope {
    id: root

    property string label
    property var action: null
    property var colors: KxButtonColors.primary
    property string icon
    property var size: KxButtonSize.medium
    property int weight: Font.DemiBold
    property bool fullWidth: false
    property bool loading: false
    property bool autofocus: false
    property string semanticLabel
    // Overrides of the size's measures; undefined keeps the size's own.
    property var paddingX
    property var radius
    property var fontSize
    property var buttonHeight

    readonly property bool interactive: action !== null && !loading
    readonly property bool hovered: button.hovered || button.pressed
    // Follows focus however it arrived (autofocus included, so Enter's target shows); a click takes none.
    readonly property bool focused: button.activeFocus
    readonly property real resolvedPaddingX: paddingX !== undefined ? paddingX : size.paddingX
    readonly property real resolvedRadius: radius !== undefined ? radius : size.radius
    readonly property real resolvedFontSize: fontSize !== undefined ? fontSize : size.fontSize
    readonly property real resolvedHeight: buttonHeight !== undefined ? buttonHeight : size.height
    readonly property color background: {
        if (action === null) return colors.disabledBg
        return interactive && hovered && colors.hoverBg !== undefined ? colors.hoverBg : colors.bg
    }
    readonly property color foreground: {
        if (action === null) return colors.disabledFg
        return interactive && hovered && colors.hoverFg !== undefined ? colors.hoverFg : colors.fg
    }
    readonly property var borderColor: action === null && colors.disabledBorderColor !== undefined
                                       ? colors.disabledBorderColor : colors.borderColor

    function activate() {
        if (interactive)
            action()
    }

    implicitWidth: content.implicitWidth + 2 * resolvedPaddingX
    implicitHeight: resolvedHeight
    width: fullWidth && parent ? parent.width : implicitWidth
    Layout.fillWidth: fullWidth

    Component.onCompleted: if (autofocus) button.forceActiveFocus()

    HoverHandler {
        objectName: "kx-cursor"
        cursorShape: root.interactive ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    T.AbstractButton {
        id: button

        objectName: "kx-button"
        anchors.fill: parent
        focus: true
        enabled: root.interactive
        focusPolicy: Qt.TabFocus
        hoverEnabled: true
        onClicked: root.activate()

        Keys.onPressed: event => {
            if (KxFocus.isActivationKey(event.key, event.modifiers)) {
                root.activate()
                event.accepted = true
            }
        }

        Accessible.role: Accessible.Button
        Accessible.name: root.semanticLabel !== "" ? root.semanticLabel : root.label

        background: Rectangle {
            objectName: "kx-button-body"
            radius: root.resolvedRadius
            color: root.background
            border.width: root.borderColor !== undefined ? 1 : 0
            border.color: root.borderColor !== undefined ? root.borderColor : "transparent"
            Behavior on color { ColorAnimation { duration: 120 } }
            Behavior on border.color { ColorAnimation { duration: 120 } }

            KxFocusRing {
                visible: root.focused && root.interactive
                contentRadius: root.resolvedRadius
                ringWidth: 3
                gap: 2
            }
        }

        contentItem: Item {
            RowLayout {
                id: content

                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width - 2 * root.resolvedPaddingX)
                spacing: 8

                KxSpinner {
                    visible: root.loading
                    size: root.size.iconSize
                    color: root.foreground
                    semanticLabel: "Đang tải"
                }
                KxIcon {
                    visible: !root.loading && root.icon !== ""
                    svg: root.icon
                    size: root.size.iconSize
                    color: root.foreground
                }
                Text {
                    objectName: "kx-button-label"
                    Layout.fillWidth: true
                    Layout.minimumWidth: 0
                    text: root.label
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: "BeVietnamPro"
                    font.pixelSize: root.resolvedFontSize
                    font.weight: root.weight
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 1.2 * root.resolvedFontSize
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: Text.AlignHCenter
                    color: root.foreground
                    Accessible.ignored: true
                }
            }
        }
    }
}

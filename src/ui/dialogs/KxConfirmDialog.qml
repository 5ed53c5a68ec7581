import QtQuick
import QtQuick.Window
import Tavirelo

// A yes-or-no question in the form of its layout: a bottom sheet on phone, a centred panel on desktop, a
// large panel with TV buttons on TV. The confirm button (red for a destructive question) has focus as soon
// as the question shows, so Enter confirms; on TV a destructive question focuses the cancel button instead.
// Usually shown through KxDialogs.showKxConfirmDialog, which answers with the user's choice.
FocusScope {
    id: root

    property string title
    property string message
    property string confirmLabel
    property string cancelLabel: "Hủy"
    property bool destructive: false
    // "phone", "desktop" or "tv".
    property string layout: "desktop"
    property var confirmAction: null
    property var cancelAction: null
    // The window's width, which bounds the desktop panel.
    property real windowWidth: Window.width

    readonly property Item panel: form.item

    implicitWidth: form.implicitWidth
    implicitHeight: form.implicitHeight

    function confirm() {
        if (confirmAction)
            confirmAction()
    }
    function cancel() {
        if (cancelAction)
            cancelAction()
    }

    // The gold confirm button with the radius the form asks for.
    component RadiusPrimary: KxButtonBase {
        colors: KxButtonColors.primary
        weight: Font.Bold
        fontSize: size === KxButtonSize.medium ? 14 : size.fontSize
    }
    component DestructiveButton: KxButtonBase {
        colors: ({ bg: KxTheme.error, fg: KxTheme.textOnGold, hoverBg: KxTheme.errorText,
                   disabledBg: KxTheme.border, disabledFg: KxTheme.textFaint })
        weight: Font.Bold
    }
    component ConfirmButton: Loader {
        id: confirmLoader

        property var size: KxButtonSize.medium
        property var radius
        property bool fullWidth: false
        property var buttonHeight

        objectName: "kx-confirm"
        focus: true
        width: fullWidth ? parent.width : implicitWidth
        sourceComponent: root.destructive ? destructiveButton : primaryButton

        Component {
            id: primaryButton
            RadiusPrimary {
                label: root.confirmLabel
                action: root.confirm
                size: confirmLoader.size
                radius: confirmLoader.radius
                fullWidth: confirmLoader.fullWidth
                buttonHeight: confirmLoader.buttonHeight
                autofocus: true
                focus: true
            }
        }
        Component {
            id: destructiveButton
            DestructiveButton {
                label: root.confirmLabel
                action: root.confirm
                size: confirmLoader.size
                radius: confirmLoader.radius
                fullWidth: confirmLoader.fullWidth
                buttonHeight: confirmLoader.buttonHeight
                autofocus: true
                focus: true
            }
        }
    }
    component DialogText: Text {
        width: parent.width
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: "BeVietnamPro"
    }

    Loader {
        id: form

        anchors.fill: parent
        focus: true
        sourceComponent: root.layout === "phone" ? sheetForm : root.layout === "tv" ? tvForm : desktopForm
    }

    Component {
        id: desktopForm

        Rectangle {
            objectName: "kx-confirm-panel"
            implicitWidth: Math.min(root.windowWidth - 32, 620)
            implicitHeight: column.implicitHeight + 56
            radius: 20
            color: KxTheme.surface
            border.width: 1
            border.color: KxTheme.border
            Behavior on implicitWidth { NumberAnimation { duration: 200 } }
            Behavior on color { ColorAnimation { duration: 200 } }

            Column {
                id: column

                x: 32
                y: 28
                width: parent.width - 64

                DialogText {
                    text: root.title
                    font.pixelSize: 22
                    font.weight: Font.ExtraBold
                    color: KxTheme.textPrimary
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Item { width: 1; height: 18 }
                DialogText {
                    text: root.message
                    font.pixelSize: 15
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 1.55 * 15
                    color: KxTheme.textSoft
                }
                Item { width: 1; height: 18 }
                // Right-aligned; the confirm button goes below the cancel button when both do not fit.
                Item {
                    id: buttons

                    readonly property bool oneLine: cancelButton.width + 10 + confirmButton.width <= width

                    width: parent.width
                    height: oneLine ? Math.max(cancelButton.height, confirmButton.height)
                                    : cancelButton.height + 10 + confirmButton.height

                    KxOutlineButton {
                        id: cancelButton

                        objectName: "kx-cancel"
                        x: buttons.oneLine ? confirmButton.x - 10 - width : parent.width - width
                        label: root.cancelLabel
                        size: KxButtonSize.medium
                        paddingX: 18
                        action: root.cancel
                    }
                    ConfirmButton {
                        id: confirmButton

                        x: parent.width - width
                        y: buttons.oneLine ? 0 : cancelButton.height + 10
                        size: KxButtonSize.medium
                        radius: 11
                    }
                }
            }
        }
    }

    Component {
        id: tvForm

        Rectangle {
            objectName: "kx-confirm-panel"
            implicitWidth: 720
            implicitHeight: column.implicitHeight + 72
            radius: 24
            color: KxTheme.surface
            border.width: 1
            border.color: KxTheme.border
            Behavior on color { ColorAnimation { duration: 200 } }

            Column {
                id: column

                x: 40
                y: 36
                width: parent.width - 80

                DialogText {
                    text: root.title
                    font.pixelSize: 28
                    font.weight: Font.ExtraBold
                    color: KxTheme.textPrimary
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Item { width: 1; height: 20 }
                DialogText {
                    text: root.message
                    font.pixelSize: 17
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 1.55 * 17
                    color: KxTheme.textSoft
                }
                Item { width: 1; height: 20 }
                FocusScope {
                    width: row.width
                    height: row.height
                    focus: true

                    Row {
                        id: row
                        spacing: 14

                        KxTvButton {
                            id: tvConfirm

                            objectName: "kx-confirm"
                            label: root.confirmLabel
                            paddingX: 24
                            action: root.confirm
                            autofocus: !root.destructive
                            focus: !root.destructive
                            KeyNavigation.right: tvCancel
                        }
                        KxTvButton {
                            id: tvCancel

                            objectName: "kx-cancel"
                            label: root.cancelLabel
                            paddingX: 24
                            action: root.cancel
                            autofocus: root.destructive
                            focus: root.destructive
                            KeyNavigation.left: tvConfirm
                        }
                    }
                }
            }
        }
    }

    Component {
        id: sheetForm

        Item {
            objectName: "kx-confirm-panel"
            implicitWidth: root.windowWidth
            implicitHeight: column.implicitHeight + 38
            clip: true

            // Taller than the sheet, so that only the top corners show rounded; its own bottom edge lies out of
            // view, so the square bottom edge gets its border line of its own.
            Rectangle {
                width: parent.width
                height: parent.height + 24
                radius: 24
                color: KxTheme.surface
                border.width: 1
                border.color: KxTheme.border
                Behavior on color { ColorAnimation { duration: 200 } }
            }
            Rectangle {
                objectName: "kx-sheet-bottom-border"
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: KxTheme.border
            }

            Column {
                id: column

                x: 20
                y: 10
                width: parent.width - 40

                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 40
                    height: 4
                    radius: 2
                    color: KxTheme.border
                }
                Item { width: 1; height: 14 }
                DialogText {
                    text: root.title
                    font.pixelSize: 19
                    font.weight: Font.ExtraBold
                    color: KxTheme.textPrimary
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Item { width: 1; height: 6 }
                DialogText {
                    text: root.message
                    font.pixelSize: 14
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 1.55 * 14
                    color: KxTheme.textMuted
                }
                Item { width: 1; height: 14 }
                ConfirmButton {
                    size: KxButtonSize.large
                    fullWidth: true
                    buttonHeight: 50
                }
                Item { width: 1; height: 14 }
                KxSecondaryButton {
                    objectName: "kx-cancel"
                    label: root.cancelLabel
                    size: KxButtonSize.large
                    tone: "alt"
                    fullWidth: true
                    buttonHeight: 50
                    action: root.cancel
                }
            }
        }
    }
}

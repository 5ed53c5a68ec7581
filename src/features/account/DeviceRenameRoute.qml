import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Tavirelo

// One open rename question (DeviceRenameDialog.show): `answered` comes once, with the new name or undefined,
// when the sheet or dialog has closed or the place it was shown in goes away; the route then removes itself.
Item {
    id: route

    property string currentName
    property string layout: "desktop"
    property var result: undefined
    property bool done: false

    readonly property bool phone: layout === "phone"

    signal answered(var name)

    function open() {
        const shown = (phone ? sheet : dialog).createObject(route)
        shown.closed.connect(() => {
            if (!route)
                return
            route.finish()
            route.destroy()
        })
        shown.open()
    }

    function finish() {
        if (done)
            return
        done = true
        answered(result)
    }

    Component.onDestruction: finish()

    component Form: FocusScope {
        id: form

        property var closeAction: null
        property string error

        implicitWidth: 520
        implicitHeight: column.implicitHeight + 48

        function save() {
            const outcome = AccountActions.renameOutcome(route.currentName, field.text)
            if (outcome.error !== undefined) {
                error = outcome.error
                return
            }
            route.result = outcome.name
            closeAction()
        }

        Rectangle {
            anchors.fill: parent
            radius: 20
            color: KxTheme.surfaceLow
            border.width: route.phone ? 0 : 1
            border.color: KxTheme.border
        }
        Column {
            id: column
            x: 24
            y: 24
            width: form.width - 48
            spacing: 16

            Rectangle {
                visible: route.phone
                anchors.horizontalCenter: parent.horizontalCenter
                width: 40
                height: 4
                radius: 2
                color: KxTheme.borderStrong
            }
            KxText {
                text: "Đổi tên thiết bị"
                font.pixelSize: route.phone ? 19 : 22
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            KxTextField {
                id: field
                objectName: "device-rename-field"
                width: parent.width
                semanticLabel: "Tên thiết bị"
                hint: "Ví dụ: TV phòng khách"
                text: route.currentName
                maximumLength: 60
                autofocus: true
                focus: true
                enterKeyType: Qt.EnterKeyDone
                minimumHeight: route.phone ? 50 : 48
                error: form.error
                onTextChanged: form.error = ""
                Keys.onReturnPressed: form.save()
                Keys.onEnterPressed: form.save()
            }
            Column {
                visible: route.phone
                width: parent.width
                spacing: 10

                KxPrimaryButton {
                    objectName: "device-rename-save"
                    width: parent.width
                    size: KxButtonSize.large
                    fullWidth: true
                    buttonHeight: 50
                    label: "Lưu"
                    action: () => form.save()
                }
                KxSecondaryButton {
                    width: parent.width
                    size: KxButtonSize.large
                    fullWidth: true
                    buttonHeight: 50
                    label: "Hủy"
                    action: () => form.closeAction()
                }
            }
            Flow {
                visible: !route.phone
                layoutDirection: Qt.RightToLeft
                width: parent.width
                spacing: 10

                KxPrimaryButton {
                    objectName: "device-rename-save"
                    label: "Lưu"
                    action: () => form.save()
                }
                KxOutlineButton {
                    label: "Hủy"
                    action: () => form.closeAction()
                }
            }
        }
    }

    Component {
        id: sheet

        Drawer {
            id: drawer

            edge: Qt.BottomEdge
            width: parent ? parent.width : 0
            height: contentItem.implicitHeight
            modal: true
            dim: true
            interactive: true
            focus: true
            padding: 0
            background: Item {}

            contentItem: Form {
                width: drawer.width
                closeAction: () => drawer.close()
            }
        }
    }

    Component {
        id: dialog

        T.Popup {
            id: popup

            parent: T.Overlay.overlay
            anchors.centerIn: parent
            modal: true
            dim: true
            focus: true
            implicitWidth: Math.min(520, (parent ? parent.width : 520) - 32)
            implicitHeight: contentItem.implicitHeight
            padding: 0
            closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
            T.Overlay.modal: Rectangle { color: KxTheme.scrimDialog }

            contentItem: Form {
                closeAction: () => popup.close()
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Tavirelo

// The pager of the story list and of a story's chapter list: first, previous, "Trang p / n" (which asks for
// a page number), next and last. A page typed in is held within 1..pages and goes to pageAction when it is
// not the current one. Its controls are named after `keyPrefix` ("story-list-page-first", "story-page-first").
RowLayout {
    id: root

    property int page: 1
    property int pages: 1
    property var pageAction: null  // (page)
    property string keyPrefix: "story-list"

    function go(target) {
        const next = Math.max(1, Math.min(target, pages))
        if (next !== page && pageAction)
            pageAction(next)
    }

    objectName: keyPrefix + "-pager-" + page
    spacing: 4

    component PageButton: StoryTap {
        id: button
        property string svg
        property real turn: 0
        property string tip
        implicitWidth: 40
        implicitHeight: 40
        radius: 20
        label: tip
        contentItem: Item {
            KxIcon {
                anchors.centerIn: parent
                svg: button.svg
                rotation: button.turn
                size: 20
                color: button.enabled ? KxTheme.textPrimary : KxTheme.textFaint
            }
        }
        HoverHandler { id: hover }
        KxToolTip {
            visible: hover.hovered
            delay: 600
            text: button.tip
        }
    }

    PageButton {
        objectName: root.keyPrefix + "-page-first"
        svg: KxIcons.back
        tip: "Trang đầu"
        enabled: root.page >= 2
        action: () => root.go(1)
    }
    PageButton {
        objectName: root.keyPrefix + "-page-prev"
        svg: KxIcons.chevronRight
        turn: 180
        tip: "Trang trước"
        enabled: root.page >= 2
        action: () => root.go(root.page - 1)
    }
    StoryTap {
        objectName: root.keyPrefix + "-page-label"
        Layout.fillWidth: true
        implicitHeight: 40
        radius: 8
        enabled: root.pages >= 2
        label: "Trang " + root.page + " trên " + root.pages + ", bấm để nhập số trang"
        action: () => dialog.open()
        contentItem: Text {
            textFormat: Text.PlainText
            text: "Trang " + root.page + " / " + root.pages
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: parent.enabled ? KxTheme.gold : KxTheme.textFaint
            font.family: "BeVietnamPro"
            font.pixelSize: 14
            font.weight: 700
        }
    }
    PageButton {
        objectName: root.keyPrefix + "-page-next"
        svg: KxIcons.chevronRight
        tip: "Trang sau"
        enabled: root.page < root.pages
        action: () => root.go(root.page + 1)
    }
    PageButton {
        objectName: root.keyPrefix + "-page-last"
        svg: KxIcons.back
        turn: 180
        tip: "Trang cuối"
        enabled: root.page < root.pages
        action: () => root.go(root.pages)
    }

    T.Popup {
        id: dialog
        objectName: root.keyPrefix + "-page-dialog"

        function submit() {
            const typed = parseInt(field.text, 10)
            close()
            if (!isNaN(typed) && root.visible)
                root.go(typed)
        }

        parent: T.Overlay.overlay
        anchors.centerIn: parent
        modal: true
        dim: true
        focus: true
        width: Math.min(360, (parent ? parent.width : 360) - 32)
        implicitHeight: column.implicitHeight + 40
        padding: 20
        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
        onOpened: {
            field.text = String(root.page)
            field.selectAll()
            field.forceActiveFocus()
        }
        T.Overlay.modal: Rectangle { color: KxTheme.scrimDialog }
        background: Rectangle {
            radius: 16
            color: KxTheme.surface
            border.width: 1
            border.color: KxTheme.border
        }
        contentItem: ColumnLayout {
            id: column
            spacing: 14
            Text {
                textFormat: Text.PlainText
                text: "Tới trang (1–" + root.pages + ")"
                color: KxTheme.textPrimary
                font.family: "BeVietnamPro"
                font.pixelSize: 17
                font.weight: 800
            }
            TextField {
                id: field
                objectName: root.keyPrefix + "-page-input"
                Layout.fillWidth: true
                inputMethodHints: Qt.ImhDigitsOnly
                validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
                onAccepted: dialog.submit()
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 8
                KxTextButton {
                    label: "Hủy"
                    action: () => dialog.close()
                }
                KxPrimaryButton {
                    objectName: root.keyPrefix + "-page-go"
                    label: "Đi"
                    action: () => dialog.submit()
                }
            }
        }
    }
}

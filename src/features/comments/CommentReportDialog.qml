import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Tavirelo

// The question of why a comment is reported: a bottom sheet on phone (raised above the on-screen keyboard),
// a dialog at most 520 wide centred in the window elsewhere. Four reasons to pick as chips, or the viewer's
// own words (at most 300 characters). `answered` comes exactly once: with the reason trimmed (possibly "")
// after "Gửi báo cáo", with null when the dialog is closed otherwise or its place goes away first. The
// dialog then removes itself.
Item {
    id: route

    property string layout: KxLayout.layout
    property var reason: null
    property bool done: false

    readonly property var reasons: ["Spam hoặc quảng cáo", "Tiết lộ nội dung (spoiler)", "Ngôn từ xúc phạm",
                                    "Nội dung không phù hợp"]
    readonly property int maxLength: 300

    signal answered(var reason)

    function open() {
        const shown = (layout === "phone" ? sheet : dialog).createObject(route)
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
        answered(reason)
    }

    Component.onDestruction: finish()

    component Body: Rectangle {
        id: body

        readonly property TextArea field: reasonBox.field

        property var closeAction: null
        property real bottomInset: 0

        objectName: "comment-report-dialog"
        implicitHeight: content.implicitHeight + 48 + bottomInset
        color: KxTheme.surface
        radius: KxTheme.dialogRadius

        Column {
            id: content

            x: 24
            y: 24
            width: parent.width - 48
            spacing: 12

            KxText {
                width: parent.width
                text: "Báo cáo bình luận"
                textStyle: KxTextStyles.sectionTitle
                wrapMode: Text.Wrap
                Accessible.role: Accessible.Heading
            }
            KxText {
                width: parent.width
                text: "Chọn lý do hoặc tự nhập (không bắt buộc, tối đa 300 ký tự)."
                textStyle: KxTextStyle { size: 13; color: KxTheme.textMuted; lineHeight: 1.45 }
                wrapMode: Text.Wrap
            }
            Flow {
                width: parent.width
                spacing: 8

                Repeater {
                    model: route.reasons

                    KxFilterChip {
                        required property string modelData
                        required property int index

                        objectName: "comment-report-reason-" + index
                        layout: route.layout === "phone" ? "phone" : "desktop"
                        label: modelData
                        selected: body.field.text === modelData
                        action: () => { body.field.text = modelData; body.field.cursorPosition = body.field.length }
                    }
                }
            }
            CommentTextArea {
                id: reasonBox

                width: parent.width
                hint: "Lý do khác"
                maxLength: route.maxLength
                minLines: 2
                field.objectName: "comment-report-field"
            }
            KxText {
                objectName: "comment-report-counter"
                width: parent.width
                horizontalAlignment: Text.AlignRight
                text: body.field.length + "/" + route.maxLength
                textStyle: KxTextStyles.inputHelper
            }
            KxPrimaryButton {
                objectName: "comment-report-send"
                fullWidth: true
                size: KxButtonSize.medium
                label: "Gửi báo cáo"
                action: () => {
                    route.reason = body.field.text.trim()
                    body.closeAction()
                }
            }
            KxOutlineButton {
                objectName: "comment-report-cancel"
                fullWidth: true
                size: KxButtonSize.medium
                label: "Hủy"
                action: () => body.closeAction()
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
            topPadding: 0
            background: Item {}

            contentItem: Body {
                bottomInset: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0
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
            width: Math.min(520, (parent ? parent.width : 520) - 32)
            implicitHeight: contentHeight
            modal: true
            dim: true
            focus: true
            padding: 0
            closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
            T.Overlay.modal: Rectangle { color: KxTheme.scrimDialog }

            contentItem: Body {
                closeAction: () => popup.close()
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import Tavirelo

// The box in which a comment or a reply is written: the field (one to four lines, Enter starts a new line,
// at most the state's maxLength characters: longer input is cut), the send control beside it (a gold circle
// with the paper plane on phone, "Gửi" on desktop), under it the "Hủy" link when a cancel action is given
// and the length counter, then the error of the last send in orange, or else the note when asked for.
// Nothing is sent by a key; the state trims, checks and posts the text, and its `sent` clears the field.
//
//   composer     the box's CommentComposerState: busy, error, maxLength, submit(text), sent()
//   layout       "phone" or "desktop"
//   startText    the text the field starts with, the cursor at its end
Item {
    id: root

    required property QtObject composer
    property string layout: "desktop"
    property string hint
    property string startText
    property bool autofocus: false
    property bool showNote: false
    property var cancelAction: null

    readonly property bool phone: layout === "phone"
    readonly property bool busy: composer.busy
    readonly property TextArea field: box.field

    function send() {
        if (!busy)
            composer.submit(root.field.text)
    }

    objectName: "comment-composer"
    implicitHeight: column.implicitHeight

    Component.onCompleted: {
        field.text = startText
        field.cursorPosition = field.length
        if (autofocus)
            field.forceActiveFocus()
    }

    Connections {
        target: root.composer
        function onSent() { root.field.clear() }
    }

    Column {
        id: column

        width: parent.width
        spacing: 6

        Row {
            width: parent.width
            spacing: 10

            CommentTextArea {
                id: box

                width: parent.width - sendSlot.width - parent.spacing
                hint: root.hint
                maxLength: root.composer.maxLength
                field.objectName: "comment-composer-field"
                field.enabled: !root.busy
            }

            Item {
                id: sendSlot

                width: root.phone ? 46 : desktopSend.width
                height: 46
                anchors.bottom: parent.bottom

                KxTvFocusable {
                    objectName: "comment-composer-send"
                    visible: root.phone
                    anchors.fill: parent
                    radius: 23
                    ringWidth: 3
                    ringGap: 2
                    semanticLabel: "Gửi bình luận"
                    action: root.busy ? null : () => root.send()
                    Accessible.role: Accessible.Button

                    contentItem: Rectangle {
                        radius: 23
                        color: KxTheme.gold

                        CommentSendIcon {
                            anchors.centerIn: parent
                            visible: !root.busy
                            color: KxTheme.textOnGold
                        }
                        KxSpinner {
                            anchors.centerIn: parent
                            visible: root.busy
                            size: 20
                            color: KxTheme.textOnGold
                            semanticLabel: "Đang gửi"
                        }
                    }
                }
                KxPrimaryButton {
                    id: desktopSend

                    objectName: "comment-composer-send"
                    visible: !root.phone
                    label: "Gửi"
                    size: KxButtonSize.medium
                    buttonHeight: 46
                    loading: root.busy
                    action: () => root.send()
                }
            }
        }

        Item {
            width: box.width
            height: Math.max(cancel.visible ? cancel.height : 0, counter.implicitHeight)

            KxTextButton {
                id: cancel

                objectName: "comment-composer-cancel"
                visible: root.cancelAction !== null
                anchors.verticalCenter: parent.verticalCenter
                x: -resolvedPaddingX
                label: "Hủy"
                colors: KxButtonColors.plain
                buttonHeight: 32
                action: root.cancelAction
            }
            KxText {
                id: counter

                objectName: "comment-composer-counter"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                text: root.field.length + "/" + root.composer.maxLength
                textStyle: KxTextStyles.inputHelper
            }
        }

        KxText {
            objectName: "comment-composer-error"
            visible: root.composer.error !== ""
            width: parent.width
            text: root.composer.error
            textStyle: KxTextStyles.inputError
            wrapMode: Text.Wrap
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
        KxText {
            objectName: "comment-composer-note"
            visible: root.showNote && root.composer.error === ""
            width: parent.width
            text: "Bình luận gắn với phim. Có thể ghi \"Tập N\" để mọi người biết bạn nói tập nào."
            textStyle: KxTextStyles.inputHelper
            wrapMode: Text.Wrap
        }
    }
}

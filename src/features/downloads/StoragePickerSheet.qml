import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Tavirelo

// "Lưu phim tải về ở đâu?": one option per location ({id, name, line}); `result` is the chosen id once the
// button closed the sheet, else null. Nothing is saved here.
Drawer {
    id: drawer

    required property var options
    required property string initialId
    property string confirmLabel: "Lưu ở đây và tải"
    // The listed initial location, else the first (a caller may name one that is not listed).
    property string selectedId: options.some(o => o.id === initialId) ? initialId
                                : (options.length > 0 ? options[0].id : "")
    property var result: null

    edge: Qt.BottomEdge
    width: parent ? Math.min(parent.width, 640) : 0
    x: parent ? (parent.width - width) / 2 : 0
    height: Math.min(body.implicitHeight + 28, parent ? parent.height * 0.92 : body.implicitHeight)
    modal: true
    dim: true
    padding: 0
    T.Overlay.modal: Rectangle { color: "#99000000" }
    background: Rectangle {
        color: KxTheme.surfaceLow
        radius: 18
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 18; color: parent.color }
    }

    contentItem: Flickable {
        contentHeight: body.implicitHeight + 28
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Accessible.name: "Chọn nơi lưu phim tải về"

        Column {
            id: body

            x: 18
            y: 10
            width: drawer.width - 36
            spacing: 12

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 40; height: 4; radius: 2
                color: KxTheme.borderStrong
            }
            DlText {
                text: "Lưu phim tải về ở đâu?"
                size: 18
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
            }
            DlText { text: "Mỗi tập 4K khoảng 3 GB."; size: 13; color: KxTheme.textMuted }

            Repeater {
                model: drawer.options
                Rectangle {
                    required property var modelData
                    readonly property bool selected: modelData.id === drawer.selectedId
                    objectName: "dl-pick-" + modelData.id
                    width: body.width
                    height: 64
                    radius: 12
                    color: selected ? KxTheme.goldFill : "transparent"
                    border.width: selected ? 2 : 1
                    border.color: selected ? KxTheme.gold : KxTheme.border
                    Accessible.role: Accessible.RadioButton
                    Accessible.checkable: true
                    Accessible.checked: selected
                    Accessible.name: modelData.name + ", " + modelData.line
                    DlRadio {
                        id: radio
                        anchors.left: parent.left; anchors.leftMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        selected: parent.selected
                    }
                    Column {
                        anchors.left: radio.right; anchors.leftMargin: 12
                        anchors.right: parent.right; anchors.rightMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        DlText { width: parent.width; text: modelData.name; size: 15; font.weight: Font.Bold; elide: Text.ElideRight }
                        DlText { objectName: "dl-pick-line-" + modelData.id; width: parent.width; text: modelData.line; size: 12; color: KxTheme.textMuted }
                    }
                    MouseArea { anchors.fill: parent; onClicked: drawer.selectedId = modelData.id }
                }
            }

            DlText {
                width: body.width
                text: "Gỡ app thì các tập đã tải bị xóa. Đổi nơi lưu sau ở màn Đã tải, app sẽ hỏi có chuyển các tập cũ sang không."
                size: 12
                color: KxTheme.textFaint
                wrapMode: Text.WordWrap
            }
            DlBigButton {
                objectName: "dl-pick-confirm"
                width: body.width
                label: drawer.confirmLabel
                action: () => {
                    drawer.result = drawer.selectedId
                    drawer.close()
                }
            }
        }
    }
}

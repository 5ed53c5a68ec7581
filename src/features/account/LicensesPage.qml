import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Tavirelo

// The licence page over the current page: the program's version (when known), then each package with the
// text of every licence registered for it. Back, Escape or the back button close it.
Item {
    id: root

    // AccountActions.licensePage: { version, packages: [{ name, licenses: [[paragraph, ...], ...] }] }.
    property var content: ({ version: "", packages: [] })

    function open() { popup.open() }
    function close() { popup.close() }

    T.Popup {
        id: popup

        parent: T.Overlay.overlay
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        modal: true
        focus: true
        padding: 0
        closePolicy: T.Popup.CloseOnEscape
        onClosed: root.destroy()

        background: Rectangle { color: KxTheme.background }

        contentItem: Flickable {
            objectName: "licenses-page"
            contentHeight: column.implicitHeight + 64
            clip: true
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: column
                width: Math.min(860, parent.width - 48)
                x: (parent.width - width) / 2
                y: 20
                spacing: 16

                Row {
                    spacing: 8
                    KxIconButton {
                        objectName: "licenses-back"
                        icon: KxIcons.back
                        label: "Quay lại"
                        size: 40
                        iconSize: 20
                        color: KxTheme.textPrimary
                        action: () => root.close()
                    }
                    KxText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Giấy phép mã nguồn mở"
                        font.pixelSize: 24
                        font.weight: Font.ExtraBold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                }
                KxText {
                    objectName: "licenses-version"
                    visible: root.content.version !== ""
                    text: "TAVIRELO " + root.content.version
                    color: KxTheme.textMuted
                    font.pixelSize: 13
                }
                Repeater {
                    model: root.content.packages

                    Column {
                        id: pkg
                        required property var modelData

                        objectName: "licenses-package"
                        property string name: modelData.name
                        width: column.width
                        spacing: 10

                        KxText {
                            text: pkg.modelData.name
                            font.pixelSize: 18
                            font.weight: Font.Bold
                            color: KxTheme.gold
                        }
                        Repeater {
                            model: pkg.modelData.licenses

                            Column {
                                id: license
                                required property var modelData
                                width: pkg.width
                                spacing: 8

                                Repeater {
                                    model: license.modelData
                                    KxText {
                                        required property string modelData
                                        width: license.width
                                        text: modelData
                                        wrapMode: Text.Wrap
                                        color: KxTheme.textSoft
                                        font.pixelSize: 13
                                    }
                                }
                            }
                        }
                        Rectangle { width: parent.width; height: 1; color: KxTheme.borderSoft }
                    }
                }
            }
        }
    }
}

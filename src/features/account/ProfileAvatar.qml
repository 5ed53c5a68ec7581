import QtQuick
import Tavirelo

// The profile's avatar, a circle 88 across: the prepared picture while it uploads, else the picture at the
// user's address, else the initials. During the upload a dark veil with a spinner covers it.
Rectangle {
    id: root

    // A data address of the prepared picture, or "".
    property string preview
    property string avatar
    property string initials
    property bool uploading: false

    objectName: "profile-avatar"
    width: 88
    height: 88
    radius: width / 2
    color: KxTheme.border
    Accessible.role: Accessible.Graphic
    Accessible.name: "Ảnh đại diện"

    KxText {
        anchors.centerIn: parent
        visible: root.preview === "" && root.avatar === ""
        text: root.initials
        font.pixelSize: 30
        font.weight: Font.Bold
        Accessible.ignored: true
    }
    KxRoundedClip {
        anchors.fill: parent
        radius: width / 2
        visible: root.preview !== "" || root.avatar !== ""

        KxNetworkImage {
            anchors.fill: parent
            visible: root.preview === ""
            source: root.preview === "" ? root.avatar : ""
            fillMode: Image.PreserveAspectCrop
            displayWidth: 88
        }
        Image {
            objectName: "profile-avatar-preview"
            anchors.fill: parent
            visible: root.preview !== ""
            source: root.preview
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            sourceSize.width: 176
        }
        Rectangle {
            anchors.fill: parent
            visible: root.uploading && root.preview !== ""
            color: Qt.rgba(KxTheme.background.r, KxTheme.background.g, KxTheme.background.b, 0.8)

            KxSpinner {
                objectName: "profile-avatar-spinner"
                anchors.centerIn: parent
                size: 24
                color: KxTheme.gold
                semanticLabel: "Đang tải"
            }
        }
    }
}

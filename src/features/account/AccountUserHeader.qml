import QtQuick
import Tavirelo

// Who is signed in: the avatar (the picture, else the initials), the name ("Tài khoản" when blank) and the
// e-mail address. The whole row is one button that opens the profile.
Item {
    id: root

    // { name, email, avatar, initials } of accountSessionProvider.
    property var user: ({})
    property real avatarSize: 52
    property real initialsSize: 18
    property var openAction: null

    implicitHeight: Math.max(avatarSize, texts.implicitHeight)

    Rectangle {
        id: avatar
        width: root.avatarSize
        height: width
        radius: width / 2
        color: KxTheme.goldFill
        anchors.verticalCenter: parent.verticalCenter
        Accessible.ignored: true

        KxText {
            anchors.centerIn: parent
            visible: !picture.visible
            text: root.user.initials ?? ""
            font.pixelSize: root.initialsSize
            font.weight: Font.Bold
            color: KxTheme.gold
        }
        KxRoundedClip {
            id: picture
            visible: (root.user.avatar ?? "") !== ""
            anchors.fill: parent
            radius: width / 2

            KxNetworkImage {
                anchors.fill: parent
                source: root.user.avatar ?? ""
                displayWidth: root.avatarSize
            }
        }
    }
    Column {
        id: texts
        anchors { left: avatar.right; leftMargin: 14; right: parent.right; verticalCenter: parent.verticalCenter }
        spacing: 2

        KxText {
            objectName: "account-user-name"
            width: parent.width
            text: root.user.name ?? ""
            elide: Text.ElideRight
            font.pixelSize: 17
            font.weight: Font.Bold
        }
        KxText {
            visible: text !== ""
            width: parent.width
            text: root.user.email ?? ""
            elide: Text.ElideRight
            font.pixelSize: 13
            color: KxTheme.textMuted
        }
    }
    TapHandler { onTapped: if (root.openAction) root.openAction() }
    HoverHandler { cursorShape: Qt.PointingHandCursor }

    Accessible.role: Accessible.Button
    Accessible.name: "Hồ sơ của " + (root.user.name ?? "")
    Accessible.onPressAction: if (root.openAction) root.openAction()
}

import QtQuick
import Tavirelo

// The TV shop's header: the title, then signed in the realm with its progress and the linh thạch, and
// "Nạp linh thạch x2"; signed out what signing in gives and "Đăng nhập".
Item {
    id: root

    property bool signedIn: false
    property var me: null
    property bool loading: false

    signal signIn()
    signal fund()

    implicitHeight: Math.max(title.implicitHeight, 64)

    KxText {
        id: title

        anchors.verticalCenter: parent.verticalCenter
        text: "Zu Rad Eva"
        textStyle: KxTextStyle { size: 32; weight: 800 }
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Row {
        anchors { left: title.right; leftMargin: 32; verticalCenter: parent.verticalCenter }
        visible: root.signedIn
        spacing: 28

        Column {
            visible: root.me !== null
            width: Math.min(440, root.width - title.width - fundButton.width - linhthach.width - 120)
            spacing: 6

            KxText {
                objectName: "tv-shop-realm"
                width: parent.width
                text: root.me !== null ? root.me.realm.name : ""
                textStyle: KxTextStyle { size: 22; weight: 700; color: "#ffa9e59a" }
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            KxProgressBar {
                width: parent.width
                value: root.me !== null ? Math.max(0, Math.min(1, root.me.realm.percent / 100)) : 0
                barHeight: 6
                radius: 3
                fillColor: KxTheme.greenText
                trackColor: KxTheme.greenFill
            }
            KxText {
                width: parent.width
                text: root.me !== null ? ShopRules.realmProgress(root.me.tuvi, root.me.realm) : ""
                textStyle: KxTextStyle { size: 16; color: "#ffa4aea7" }
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        Column {
            id: linhthach

            visible: root.me !== null
            spacing: 2

            KxText { text: "Linh thạch"; textStyle: KxTextStyle { size: 16; color: "#ffa4aea7" } }
            KxText {
                text: root.me !== null ? KxFormat.thousands(root.me.linhthach) : ""
                textStyle: KxTextStyle { size: 28; weight: 800; color: "#ffe9c04f" }
            }
        }
        KxSkeleton {
            visible: root.me === null && root.loading
            width: 300
            height: 56
        }
    }
    KxText {
        anchors { left: title.right; leftMargin: 32; right: loginButton.left; rightMargin: 24; verticalCenter: parent.verticalCenter }
        visible: !root.signedIn
        text: "Đăng nhập để xem cảnh giới, linh thạch và mua vật phẩm."
        textStyle: KxTextStyle { size: 18; color: "#ffa4aea7" }
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    KxTvButton {
        id: fundButton

        objectName: "tv-shop-donate"
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        visible: root.signedIn
        icon: KxIcons.heart
        label: "Nạp linh thạch x2"
        semanticLabel: "Nạp linh thạch x2: đóng góp Quỹ xây dựng tông môn"
        action: root.signedIn ? () => root.fund() : null
    }
    KxTvButton {
        id: loginButton

        objectName: "tv-shop-login"
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        visible: !root.signedIn
        label: "Đăng nhập"
        action: root.signedIn ? null : () => root.signIn()
    }
}

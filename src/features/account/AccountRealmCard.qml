import QtQuick
import Tavirelo

// The cultivation card: the realm (or "Tu luyện"), the points and the linh thạch balance with a green bar
// toward the next realm. With the shop on, the whole card opens "/tu-bao-cac" and shows "Zu Rad Eva ›".
Rectangle {
    id: root

    // { hasRealm, name, linhthach, tuviLine, fraction, loading } of accountRealmProvider.
    property var realm: ({})
    property bool shop: false
    property bool desktop: false
    property var openAction: null

    readonly property bool tappable: shop

    objectName: "account-realm-card"
    implicitHeight: column.implicitHeight + 32
    radius: 14
    color: KxTheme.surface

    Column {
        id: column
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 10

        Item {
            width: parent.width
            implicitHeight: Math.max(name.implicitHeight, 16)

            KxText {
                id: name
                visible: !placeholder.visible
                width: parent.width - right.implicitWidth - 12
                text: root.realm.name ?? "Tu luyện"
                elide: Text.ElideRight
                color: KxTheme.greenText
                font.pixelSize: 15
                font.weight: Font.Bold
            }
            KxSkeleton {
                id: placeholder
                visible: !root.desktop && !(root.realm.hasRealm ?? false) && (root.realm.loading ?? false)
                width: 120
                height: 16
            }
            KxText {
                id: right
                anchors.right: parent.right
                anchors.baseline: name.baseline
                text: root.desktop ? (root.realm.linhthach ?? "0") + " linh thạch" : (root.realm.tuviLine ?? "")
                color: root.desktop ? KxTheme.gold : KxTheme.textMuted
                font.pixelSize: 13
                font.weight: root.desktop ? Font.Bold : Font.Normal
            }
        }
        Rectangle {
            objectName: "account-realm-bar"
            width: parent.width
            height: 6
            radius: 3
            color: KxTheme.surfaceHigh

            Rectangle {
                width: parent.width * (root.realm.fraction ?? 0)
                height: parent.height
                radius: 3
                color: KxTheme.green
            }
        }
        Item {
            visible: !root.desktop
            width: parent.width
            implicitHeight: balance.implicitHeight

            Row {
                id: balance
                spacing: 4

                KxText { text: "Linh thạch"; color: KxTheme.textSoft; font.pixelSize: 13 }
                KxText {
                    objectName: "account-realm-linhthach"
                    text: root.realm.linhthach ?? "0"
                    color: KxTheme.gold
                    font.pixelSize: 13
                    font.weight: Font.Bold
                }
            }
            KxText {
                objectName: "account-realm-shop"
                visible: root.shop
                anchors.right: parent.right
                text: "Zu Rad Eva ›"
                color: KxTheme.gold
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
        }
        KxText {
            objectName: "account-realm-footer"
            visible: root.desktop
            width: parent.width
            text: (root.realm.tuviLine ?? "") + (root.shop ? " · Zu Rad Eva ›" : "")
            elide: Text.ElideRight
            color: KxTheme.textMuted
            font.pixelSize: 13
        }
    }

    TapHandler {
        enabled: root.tappable
        onTapped: if (root.openAction) root.openAction("/tu-bao-cac")
    }
    HoverHandler { enabled: root.tappable; cursorShape: Qt.PointingHandCursor }
    Accessible.role: root.tappable ? Accessible.Button : Accessible.Grouping
    Accessible.name: (root.realm.name ?? "") + ", " + (root.realm.tuviLine ?? "")
    Accessible.onPressAction: if (root.tappable && root.openAction) root.openAction("/tu-bao-cac")
}

import QtQuick
import Tavirelo

// One cultivator: the rank, the avatar (or the name's initials), the name with the pet chip or the gear
// strip, the realm, and the cultivation points; the caller's own row is gold and named "Bạn". Read as one
// label; names, pets, realms and gear come from other users and are shown as plain text. The TV form is
// larger and its gear pictures do not open. The shop's form has no avatar, writes the points as "N tu vi"
// over "N pháp bảo" and gives the own row the own-row colour.
Rectangle {
    id: root

    required property var entry
    property string apiBase
    property bool tv: false
    property bool shop: false

    readonly property string displayName: entry.isMe ? "Bạn" : entry.name
    readonly property string rankText: RankingRules.rankText(entry.rank)
    readonly property bool hasGear: entry.items.length > 0
    readonly property bool webAvatar: entry.avatar.startsWith("http")

    objectName: !entry.isMe ? "leaderboard-row" : shop ? "shop-top-me" : "leaderboard-me"
    implicitHeight: Math.max(tv ? 80 : 64, middle.implicitHeight + 20, points.implicitHeight + 20)
    radius: 12
    color: !entry.isMe ? KxTheme.greenFill : shop ? KxTheme.goldFill : KxTheme.goldContainer
    Accessible.role: Accessible.StaticText
    Accessible.name: ["Hạng " + rankText + ", " + displayName,
                      entry.pet !== null ? "linh thú " + entry.pet.title : "",
                      entry.realm,
                      KxFormat.thousands(entry.tuvi) + " tu vi"].filter(part => part !== "").join(", ")

    KxText {
        id: rank

        objectName: "leaderboard-rank"
        x: 8
        width: 26
        anchors.verticalCenter: parent.verticalCenter
        text: root.rankText
        textStyle: KxTextStyles.itemTitle
        font.weight: Font.Bold
        color: root.entry.rank >= 1 && root.entry.rank <= 3 ? KxTheme.gold : KxTheme.textMuted
        horizontalAlignment: Text.AlignHCenter
        Accessible.ignored: true
    }
    Rectangle {
        id: avatar

        anchors.left: rank.right
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        visible: !root.shop
        width: root.tv ? 52 : 40
        height: width
        radius: width / 2
        color: KxTheme.surfaceHigh

        KxRoundedClip {
            anchors.fill: parent
            radius: avatar.radius
            visible: root.webAvatar

            KxNetworkImage {
                anchors.fill: parent
                source: root.webAvatar ? root.entry.avatar : ""
                displayWidth: avatar.width
            }
        }
        KxText {
            objectName: "leaderboard-initials"
            anchors.centerIn: parent
            visible: !root.webAvatar
            text: RankingRules.initials(root.entry.name)
            textStyle: KxTextStyles.itemTitle
            font.weight: Font.Bold
            color: KxTheme.goldPale
            Accessible.ignored: true
        }
    }
    Column {
        id: middle

        anchors.left: root.shop ? rank.right : avatar.right
        anchors.leftMargin: 10
        anchors.right: points.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Row {
            width: parent.width
            spacing: 6

            KxText {
                id: name

                objectName: "leaderboard-name"
                width: Math.min(implicitWidth, parent.width - (chip.visible ? chip.width + 6 : 0))
                text: root.displayName
                textFormat: Text.PlainText
                textStyle: KxTextStyles.itemTitle
                color: KxTheme.textPrimary
                elide: Text.ElideRight
                maximumLineCount: 1
                Accessible.ignored: true
            }
            Loader {
                id: chip

                y: (name.height - height) / 2
                active: root.entry.pet !== null && !root.hasGear
                visible: active
                sourceComponent: LeaderboardPetChip { pet: root.entry.pet }
            }
        }
        Loader {
            width: parent.width
            active: root.hasGear
            visible: active
            sourceComponent: LeaderboardGearStrip {
                items: root.entry.items
                apiBase: root.apiBase
                size: root.tv ? 36 : 28
                zoomable: !root.tv
            }
        }
        KxText {
            objectName: "leaderboard-realm"
            visible: root.entry.realm !== ""
            width: parent.width
            text: root.entry.realm
            textFormat: Text.PlainText
            textStyle: KxTextStyles.itemMeta
            color: KxTheme.greenText
            elide: Text.ElideRight
            maximumLineCount: 1
            Accessible.ignored: true
        }
    }
    Column {
        id: points

        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        KxText {
            objectName: "leaderboard-points"
            anchors.right: parent.right
            text: KxFormat.thousands(root.entry.tuvi) + (root.shop ? " tu vi" : "")
            textStyle: KxTextStyles.itemTitle
            font.weight: Font.Bold
            color: KxTheme.gold
            Accessible.ignored: true
        }
        KxText {
            objectName: "leaderboard-item-count"
            anchors.right: parent.right
            visible: root.shop
            text: root.entry.itemCount + " pháp bảo"
            textStyle: KxTextStyles.itemMeta
            color: KxTheme.textMuted
            Accessible.ignored: true
        }
    }
}

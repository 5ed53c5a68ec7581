import QtQuick
import Tavirelo

// One item for sale on TV: picture, title, price and required realm (orange when not met), and the action
// as a pill (a spinner while busy). OK opens the item dialog; its primary button (for buying or signing in)
// runs `chosen`.
KxTvFocusable {
    id: root

    required property var item
    required property var view
    property var imageUrl: null
    property bool busy: false

    readonly property bool positive: view.action === "buy" || view.action === "login"

    signal chosen()

    objectName: "tv-shop-item-" + item.id
    padding: 0
    focusScale: 1.04
    semanticLabel: item.title + ", " + KxFormat.thousands(item.price) + " linh thạch, " + view.label
    opacity: view.action === "owned" ? 0.75 : 1
    action: () => {
        if (root.busy)
            return
        ShopDialogs.showTvShopItemDialog(root, root.imageUrl, root.item.title, {
            description: root.item.description,
            details: [{ label: "Linh thạch", value: KxFormat.thousands(root.item.price) },
                      { label: "Yêu cầu tu vi", value: root.item.requiredRealm }],
            primaryLabel: root.positive ? root.view.label : "",
            note: root.positive ? "" : (root.view.note ?? "")
        }).then(yes => {
            if (yes)
                root.chosen()
        })
    }

    contentItem: Rectangle {
        implicitHeight: 276
        radius: 16
        color: root.focused ? KxTheme.surfaceHigh : KxTheme.surface

        Column {
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 6

            TvShopItemImage { width: parent.width; imageUrl: root.imageUrl; title: root.item.title }
            KxText {
                width: parent.width
                text: root.item.title
                textStyle: KxTextStyle { size: 17; weight: 700; color: "#ffe9c04f" }
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            KxText {
                width: parent.width
                text: KxFormat.thousands(root.item.price) + " linh thạch"
                textStyle: KxTextStyle { size: 15; weight: 600 }
                color: root.view.stonesOk ? KxTheme.gold : KxTheme.orange
                horizontalAlignment: Text.AlignHCenter
            }
            KxText {
                width: parent.width
                text: root.item.requiredRealm
                textStyle: KxTextStyle { size: 14 }
                color: root.view.tuviOk ? KxTheme.textMuted : KxTheme.orange
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
            }
        }
        KxSpinner {
            objectName: "tv-shop-item-busy"
            anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 16 }
            visible: root.busy
            color: KxTheme.gold
        }
        TvShopPill {
            anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 12 }
            width: Math.min(parent.width - 24, implicitWidth)
            visible: !root.busy
            label: root.view.label
            textColor: root.positive ? KxTheme.textOnGold : root.view.action === "owned" ? KxTheme.textMuted : KxTheme.orange
            color: root.positive ? KxTheme.gold : "transparent"
            border.color: root.positive ? KxTheme.gold : root.view.action === "owned" ? KxTheme.border : KxTheme.errorBorder
        }
    }
}

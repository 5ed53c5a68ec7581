import QtQuick
import Tavirelo

// The fund's progress: a bar per goal with its raised amount, or one bar for the fund with its percent;
// then the total with the number of donations (and, off TV, the goal in US dollars). Larger on TV.
Column {
    id: root

    required property var progress
    property bool tv: false

    objectName: tv ? "tv-donate-progress" : "donate-progress"
    spacing: tv ? 12 : 8

    component Bar: KxProgressBar {
        property real percent: 0

        width: parent ? parent.width : 0
        value: DonateTexts.fraction(percent)
        barHeight: root.tv ? 12 : 8
        radius: barHeight / 2
        fillColor: KxTheme.gold
        trackColor: KxTheme.surfaceHigh
    }

    Repeater {
        model: root.progress.goals

        Column {
            required property var modelData

            width: root.width
            spacing: 6

            Item {
                width: parent.width
                implicitHeight: Math.max(name.implicitHeight, raised.implicitHeight)

                KxText {
                    id: name

                    width: parent.width - raised.implicitWidth - 12
                    text: parent.parent.modelData.name + (parent.parent.modelData.done ? " · Đủ" : "")
                    textStyle: KxTextStyle { size: root.tv ? 18 : 14; weight: 700 }
                    elide: Text.ElideRight
                }
                KxText {
                    id: raised

                    anchors.right: parent.right
                    text: KxFormat.vnd(parent.parent.modelData.raisedVnd) + " / " + KxFormat.vnd(parent.parent.modelData.goalVnd)
                    textStyle: KxTextStyle { size: root.tv ? 16 : 12; color: "#ffa4aea7" }
                }
            }
            Bar { percent: parent.modelData.percent }
        }
    }
    Bar {
        objectName: "donate-fund-bar"
        visible: root.progress.goals.length === 0
        percent: root.progress.percent
    }
    KxText {
        objectName: "donate-fund-raised"
        visible: root.progress.goals.length === 0
        width: parent.width
        text: KxFormat.vnd(root.progress.raisedVnd) + " / " + KxFormat.vnd(root.progress.goalVnd)
              + " (" + DonateTexts.percent(root.progress.percent) + "%)"
        textStyle: KxTextStyle { size: root.tv ? 18 : 14; weight: 700 }
        wrapMode: Text.Wrap
    }
    KxText {
        objectName: "donate-total"
        width: parent.width
        text: "Tổng " + KxFormat.vnd(root.progress.raisedVnd) + " / " + KxFormat.vnd(root.progress.goalVnd)
              + (root.tv ? "" : " (" + root.progress.goalUsd + " USD)") + " · " + root.progress.donors + " lượt đóng góp"
        textStyle: KxTextStyle { size: root.tv ? 16 : 12; color: "#ffa4aea7" }
        wrapMode: Text.Wrap
    }
}

import QtQuick
import Tavirelo

// The tu vi leaderboard on TV, two rows a line. OK on a row with gear opens its gear; a row without any
// cannot be activated.
Item {
    id: root

    property string apiBase

    readonly property var rows: board.hasValue ? RankingRules.displayRows(board.value) : []
    readonly property real rowWidth: (width - 16) / 2

    objectName: "tv-shop-top"
    implicitHeight: board.failure !== null || !board.hasValue ? 420 : rows.length === 0 ? 360 : column.implicitHeight

    Watch { id: board; provider: "leaderboardProvider" }

    KxLoadingState {
        width: parent.width
        visible: !board.hasValue && board.failure === null
        variant: KxLoadingVariant.list
        count: 6
        layout: "tv"
        label: "Đang tải"
    }
    KxFailureState {
        width: parent.width
        visible: board.failure !== null && !board.hasValue
        layout: "tv"
        failedTitle: "Không tải được Top Cường Giả"
        failure: board.failure
        retrying: board.loading
        retryAction: () => board.invalidate()
    }
    KxEmptyState {
        width: parent.width
        visible: board.hasValue && root.rows.length === 0
        layout: "tv"
        title: "Chưa có cường giả nào"
    }
    Column {
        id: column

        visible: root.rows.length > 0
        width: parent.width
        spacing: 14

        KxText {
            width: parent.width
            text: "Xếp theo tu vi. Xem tập +1, bình luận +10, thích phim +100 tu vi. Bấm OK ở một dòng để xem pháp bảo."
            textStyle: KxTextStyle { size: 16; color: "#ffa4aea7" }
            wrapMode: Text.Wrap
        }
        Flow {
            width: parent.width
            spacing: 16

            Repeater {
                model: root.rows

                KxTvFocusable {
                    id: row

                    required property var modelData
                    required property int index
                    readonly property var gear: ShopRules.gear(modelData)
                    readonly property string shownName: modelData.isMe ? "Bạn" : modelData.name
                    readonly property bool hasItems: modelData.items.length > 0

                    objectName: "tv-shop-top-" + index
                    width: root.rowWidth
                    padding: 0
                    focusScale: 1.03
                    semanticLabel: RankingRules.rankText(modelData.rank) + ", " + shownName + ", " + modelData.realm
                                   + ", " + KxFormat.thousands(modelData.tuvi) + " tu vi"
                    action: gear.length === 0 ? null
                          : () => ShopDialogs.showTvGearDialog(row, root.apiBase, row.gear,
                                                               row.modelData.isMe ? "bạn" : row.modelData.name)

                    contentItem: Rectangle {
                        implicitHeight: 88
                        radius: 14
                        color: row.focused ? KxTheme.surfaceHigh : row.modelData.isMe ? KxTheme.goldFill : KxTheme.surface

                        KxText {
                            id: rank

                            x: 8
                            width: 44
                            anchors.verticalCenter: parent.verticalCenter
                            text: RankingRules.rankText(row.modelData.rank)
                            textStyle: KxTextStyle { size: 22; weight: 700 }
                            color: row.modelData.rank >= 1 && row.modelData.rank <= 3 ? KxTheme.gold : KxTheme.textMuted
                            horizontalAlignment: Text.AlignHCenter
                        }
                        Column {
                            anchors { left: rank.right; leftMargin: 10; right: score.left; rightMargin: 10
                                      verticalCenter: parent.verticalCenter }
                            spacing: 3

                            Row {
                                width: parent.width
                                spacing: 8

                                KxText {
                                    width: Math.min(implicitWidth, parent.width - (chip.visible ? chip.width + 8 : 0))
                                    text: row.shownName
                                    textStyle: KxTextStyle { size: 18; weight: 700 }
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                }
                                Loader {
                                    id: chip

                                    active: row.modelData.pet !== null && !row.hasItems
                                    visible: active
                                    sourceComponent: LeaderboardPetChip { pet: row.modelData.pet }
                                }
                            }
                            KxText {
                                width: parent.width
                                text: row.modelData.realm
                                textStyle: KxTextStyle { size: 15; color: "#ffa9e59a" }
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                            KxText {
                                width: parent.width
                                visible: row.hasItems
                                text: row.modelData.items.map(piece => piece.title).join(", ")
                                textStyle: KxTextStyle { size: 14; color: "#ffa4aea7" }
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                        }
                        Column {
                            id: score

                            anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
                            spacing: 2

                            KxText {
                                anchors.right: parent.right
                                text: KxFormat.thousands(row.modelData.tuvi) + " tu vi"
                                textStyle: KxTextStyle { size: 17; weight: 700; color: "#ffe9c04f" }
                            }
                            KxText {
                                anchors.right: parent.right
                                text: row.modelData.itemCount + " pháp bảo"
                                textStyle: KxTextStyle { size: 14; color: "#ffa4aea7" }
                            }
                        }
                    }
                }
            }
        }
    }
}

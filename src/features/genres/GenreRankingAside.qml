import QtQuick
import Tavirelo

// The ranking card beside the desktop results: "Xếp hạng" with the chosen range (the week at first) and the
// range labels, the first six titles of that range's ranking, and the cultivation leaderboard link. Six
// placeholder rows while the range loads for the first time; nothing at all when it failed with no title.
Rectangle {
    id: root

    required property var page
    property string range: "week"

    readonly property var ranges: [{ key: "day", label: "Ngày" }, { key: "week", label: "Tuần" }, { key: "month", label: "Tháng" }]
    readonly property var rows: ranking.hasValue ? ranking.value.items.slice(0, 6) : []
    readonly property string rangeLabel: ranges.find(r => r.key === range).label

    objectName: "ranking-aside"
    visible: !(ranking.error !== "" && rows.length === 0)
    implicitHeight: visible ? column.implicitHeight + 32 : 0
    radius: 16
    color: KxTheme.surface
    border.width: 1
    border.color: KxTheme.borderSoft

    Watch { id: ranking; provider: "rankingProvider"; arg: root.range }

    Column {
        id: column

        x: 16
        y: 16
        width: parent.width - 32
        spacing: 12

        Item {
            width: parent.width
            height: Math.max(heading.implicitHeight, rangeRow.implicitHeight)

            KxText {
                id: heading

                objectName: "ranking-title"
                anchors.left: parent.left
                anchors.right: rangeRow.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: "Xếp hạng " + root.rangeLabel.toLowerCase()
                textStyle: KxTextStyles.sectionTitle
                color: KxTheme.textPrimary
                elide: Text.ElideRight
            }
            Row {
                id: rangeRow

                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter

                Repeater {
                    model: root.ranges

                    Row {
                        required property var modelData
                        required property int index

                        KxText {
                            visible: index > 0
                            text: " · "
                            textStyle: KxTextStyles.itemMeta
                        }
                        KxTvFocusable {
                            objectName: "ranking-range-" + modelData.key
                            padding: 0
                            radius: 6
                            ringWidth: 2
                            ringGap: 0
                            semanticLabel: modelData.label
                            Accessible.selected: root.range === modelData.key
                            action: () => root.range = modelData.key

                            contentItem: KxText {
                                text: modelData.label
                                textStyle: KxTextStyles.itemMeta
                                color: root.range === modelData.key ? KxTheme.gold : KxTheme.textMuted
                                font.weight: root.range === modelData.key ? Font.Bold : Font.Normal
                                Accessible.ignored: true
                            }
                        }
                    }
                }
            }
        }

        Repeater {
            model: ranking.loading && root.rows.length === 0 ? 6 : 0

            KxSkeleton {
                objectName: "ranking-skeleton"
                width: column.width
                height: 64
                radius: 10
            }
        }

        Repeater {
            model: root.rows

            KxTvFocusable {
                id: entry

                required property var modelData

                objectName: "ranking-row"
                width: column.width
                padding: 0
                radius: 10
                ringWidth: 2
                ringGap: 1
                semanticLabel: "Hạng " + modelData.rank + ": " + modelData.movie.title
                action: () => root.page.openMovie(modelData.movie)

                contentItem: Item {
                    implicitHeight: 64

                    KxText {
                        id: rank

                        width: 28
                        anchors.verticalCenter: parent.verticalCenter
                        text: String(entry.modelData.rank)
                        textStyle: KxTextStyles.sectionTitle
                        color: entry.modelData.rank <= 3 ? KxTheme.gold : KxTheme.textMuted
                        horizontalAlignment: Text.AlignHCenter
                        Accessible.ignored: true
                    }
                    KxRoundedClip {
                        id: thumb

                        x: rank.width + 8
                        width: 42
                        height: 60
                        anchors.verticalCenter: parent.verticalCenter
                        radius: 6

                        KxNetworkImage {
                            anchors.fill: parent
                            source: entry.modelData.movie.poster
                            displayWidth: 42
                        }
                    }
                    KxText {
                        anchors.left: thumb.right
                        anchors.leftMargin: 10
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: entry.modelData.movie.title
                        textStyle: KxTextStyles.itemTitle
                        color: KxTheme.textPrimary
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        Accessible.ignored: true
                    }
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: KxTheme.borderSoft
        }

        Item {
            width: parent.width
            height: Math.max(footerTitle.implicitHeight, link.implicitHeight)

            KxText {
                id: footerTitle

                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: "Top Cường Giả"
                textStyle: KxTextStyles.itemTitle
                color: KxTheme.textSoft
            }
            KxTvFocusable {
                id: link

                objectName: "ranking-leaderboard-link"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                padding: 0
                radius: 6
                ringWidth: 2
                ringGap: 0
                semanticLabel: "Xem tu vi của bạn"
                action: () => { if (root.page.router) root.page.router.push("/tu-bao-cac", null) }

                contentItem: KxText {
                    text: "Xem tu vi của bạn ›"
                    textStyle: KxTextStyles.link
                    wrapMode: Text.NoWrap
                    Accessible.ignored: true
                }
            }
        }
    }
}

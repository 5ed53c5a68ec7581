import QtQuick
import QtQuick.Controls
import Tavirelo

// The TV form of the speed test: it measures as soon as it is shown; the main button holds the focus and
// starts again or cancels, "Quay lại" and the back key cancel a running test and leave. Beside it, the tip
// for 4K on a TV and what the player's network icon means.
FocusScope {
    id: root

    required property var model
    signal backRequested()

    readonly property color speedColor: model.phase === "done" && model.level !== "" ? NetLevelColors.of(model.level).accent
                                      : model.phase === "running" ? KxTheme.gold : KxTheme.textFaint

    function leave() {
        root.model.cancel()
        root.backRequested()
    }

    Keys.onEscapePressed: leave()
    Keys.onBackPressed: leave()

    // Right after the first frame, not during construction.
    Component.onCompleted: Qt.callLater(() => root.model.start())

    Flickable {
        id: left
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom; right: side.left; margins: 48; rightMargin: 32 }
        contentHeight: column.implicitHeight
        clip: true

        Column {
            id: column
            width: left.width
            spacing: 24

            KxText {
                text: "Đo tốc độ mạng"
                textStyle: KxTextStyles.heroTitleTv
                color: KxTheme.textPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            Rectangle {
                objectName: "tv-speed-card"
                width: parent.width
                height: card.implicitHeight + 56
                radius: 20
                color: KxTheme.surface
                border.width: root.model.phase === "done" ? 3 : 1
                border.color: root.model.phase === "done" && root.model.level !== ""
                              ? NetLevelColors.of(root.model.level).border : KxTheme.border
                Accessible.role: Accessible.StaticText
                Accessible.name: root.model.phase === "error" ? "Không đo được. " + root.model.errorText
                                                              : root.model.speedText + " Mbps"
                Accessible.description: "live"

                Column {
                    id: card
                    x: 28
                    y: 28
                    width: parent.width - 56
                    spacing: 12

                    KxIcon {
                        visible: root.model.phase === "error"
                        svg: root.model.offline ? KxIcons.wifiOff : KxIcons.alert
                        size: 44
                        color: KxTheme.error
                    }
                    KxText {
                        visible: root.model.phase === "error"
                        text: "Không đo được"
                        font.pixelSize: 26
                        font.weight: Font.Bold
                        color: KxTheme.textPrimary
                    }
                    KxText {
                        objectName: "tv-speed-error"
                        visible: root.model.phase === "error"
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: root.model.errorText
                        font.pixelSize: 18
                        color: KxTheme.textMuted
                    }

                    KxText {
                        objectName: "tv-speed-kind"
                        visible: root.model.phase !== "error"
                        text: "Tới máy chủ phim TAVIRELO · " + root.model.kindLabel
                        font.pixelSize: 18
                        color: KxTheme.textMuted
                    }
                    Row {
                        visible: root.model.phase !== "error"
                        spacing: 10
                        KxText {
                            id: speedValue
                            text: root.model.speedText
                            font.pixelSize: 72
                            font.weight: Font.ExtraBold
                            color: root.speedColor
                        }
                        KxText {
                            anchors.baseline: speedValue.baseline
                            text: "Mbps"
                            font.pixelSize: 24
                            font.weight: Font.Bold
                            color: KxTheme.textMuted
                        }
                    }
                    SpeedGauge {
                        visible: root.model.phase !== "error"
                        tv: true
                        width: parent.width
                        fraction: root.model.speedFraction
                        needFraction: root.model.needFraction
                        needText: root.model.needText
                        fillColor: root.speedColor
                        Accessible.name: root.model.speedText + " Mbps so với mức phim cần "
                                         + root.model.needText + " Mbps"
                    }
                    KxText {
                        visible: root.model.phase !== "error"
                        text: "Vạch trắng: phim 4K cần " + root.model.needText + " Mbps"
                        font.pixelSize: 16
                        color: KxTheme.textFaint
                    }
                    KxText {
                        visible: root.model.phase === "running"
                        text: "Đang đo… khoảng 10 giây"
                        font.pixelSize: 18
                        color: KxTheme.textMuted
                    }
                    KxText {
                        visible: root.model.phase === "idle"
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: "Bấm \"Bắt đầu đo\" để kiểm tra tốc độ tới máy chủ phim. Mất khoảng 10 giây."
                        font.pixelSize: 18
                        color: KxTheme.textMuted
                    }
                    Rectangle {
                        visible: root.model.verdict.headline !== undefined
                        width: tvVerdict.implicitWidth + 28
                        height: tvVerdict.implicitHeight + 16
                        radius: height / 2
                        color: NetLevelColors.of(root.model.verdict.level).fill
                        Row {
                            id: tvVerdict
                            anchors.centerIn: parent
                            spacing: 10
                            NetBarsIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                level: root.model.verdict.level || "green"
                                size: 22
                            }
                            KxText {
                                anchors.verticalCenter: parent.verticalCenter
                                text: root.model.verdict.headline || ""
                                font.pixelSize: 18
                                font.weight: Font.Bold
                                color: NetLevelColors.of(root.model.verdict.level).text
                            }
                        }
                    }
                    KxText {
                        visible: root.model.phase === "done"
                        text: "Độ trễ " + root.model.latencyText + "      Độ dao động " + root.model.jitterText
                        font.pixelSize: 18
                        color: KxTheme.textSoft
                    }
                }
            }

            Row {
                spacing: 14
                KxTvButton {
                    objectName: "tv-speed-main"
                    autofocus: true
                    focus: true
                    label: root.model.phase === "running" ? "Hủy" : root.model.phase === "done" ? "Đo lại"
                         : root.model.phase === "error" ? "Thử lại" : "Bắt đầu đo"
                    action: () => root.model.phase === "running" ? root.model.cancel() : root.model.start()
                }
                KxTvButton {
                    objectName: "tv-speed-back"
                    label: "Quay lại"
                    action: () => root.leave()
                }
            }
        }
    }

    Column {
        id: side
        anchors { right: parent.right; top: parent.top; rightMargin: 48; topMargin: 48 }
        width: 440
        spacing: 20

        Rectangle {
            width: parent.width
            height: tipColumn.implicitHeight + 40
            radius: 20
            color: KxTheme.surface
            border.width: 1
            border.color: KxTheme.border
            Column {
                id: tipColumn
                x: 20
                y: 20
                width: parent.width - 40
                spacing: 10
                KxText {
                    text: "Để TV xem 4K mượt hơn"
                    font.pixelSize: 20
                    font.weight: Font.Bold
                    color: KxTheme.textPrimary
                }
                KxText {
                    objectName: "tv-speed-tip"
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: root.model.verdict.level !== undefined && root.model.verdict.level !== "green"
                          ? root.model.verdict.detail
                          : "Cắm dây mạng cho TV (tốt nhất), hoặc chuyển sang Wi-Fi 5 GHz, đặt bộ phát gần TV. Mạng yếu cố định thì tải tập về TV hoặc ổ USB rồi xem."
                    font.pixelSize: 16
                    color: KxTheme.textMuted
                }
            }
        }
        Rectangle {
            width: parent.width
            height: legend.implicitHeight + 40
            radius: 20
            color: KxTheme.surface
            border.width: 1
            border.color: KxTheme.border
            NetIconLegend {
                id: legend
                x: 20
                y: 20
                width: parent.width - 40
                iconSize: 18
                fontSize: 16
                lines: ({ green: "Xem mượt", orange: "Có thể giật", red: "Đang giật, nên tải về" })
            }
        }
    }
}

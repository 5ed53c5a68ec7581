import QtQuick
import QtQuick.Controls
import Tavirelo

// The speed test page ("/do-toc-do"): the result card with its gauge and per-second chart, latency and
// jitter, the verdict for 4K, the action button, and beside it (below it on phone) what the player's network
// icon means and the last measurements. The TV layout shows the TV view instead.
Rectangle {
    id: root

    property var routeState: ({})
    property var rates
    readonly property var router: routerWatch.hasValue ? routerWatch.value : null

    color: KxTheme.background

    // On TV the page hands the focus it is given to the view's main button.
    onActiveFocusChanged: {
        if (!activeFocus || KxLayout.layout !== "tv")
            return
        const first = KxFocus.firstFocusableIn(root)
        if (first)
            first.forceActiveFocus(Qt.OtherFocusReason)
    }

    Watch { id: routerWatch; provider: "routerProvider" }

    SpeedTestModel {
        id: speedTest
        objectName: "speed-test-model"
        tv: KxLayout.layout === "tv"
        rates: root.rates || []
    }

    function back(fallback) {
        if (!router)
            return
        speedTest.cancel()
        if (router.canPop)
            router.pop()
        else
            router.go(fallback)
    }

    readonly property color speedColor: speedTest.phase === "done" && speedTest.level !== "" ? NetLevelColors.of(speedTest.level).accent
                                      : speedTest.phase === "running" ? KxTheme.gold : KxTheme.textFaint

    LayoutSwitch {
        anchors.fill: parent
        phone: pageLayout
        desktop: pageLayout
        tv: tvLayout
    }

    Component {
        id: tvLayout

        TvSpeedTestView {
            model: speedTest
            onBackRequested: root.back("/tai-khoan")
        }
    }

    Component {
        id: pageLayout

        Item {
            readonly property bool wide: KxLayout.layout === "desktop"

            KxTopBar {
                id: topBar
                width: parent.width
                title: "Đo tốc độ mạng"
                backAction: () => root.back("/cai-dat")
            }
            Flickable {
                objectName: "speed-test-content"
                anchors { top: topBar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
                contentHeight: content.height + 48
                clip: true
                ScrollBar.vertical: ScrollBar {}

                Grid {
                    id: content
                    readonly property real total: Math.min(wide ? 960 : 560, parent.width - 32)
                    x: (parent.width - total) / 2
                    y: 24
                    columns: wide ? 2 : 1
                    columnSpacing: 24
                    rowSpacing: 24

                    Column {
                        id: mainColumn
                        width: wide ? content.total - 340 - content.columnSpacing : content.total
                        spacing: 16

                        Rectangle {
                            objectName: "speed-result-card"
                            width: parent.width
                            height: card.implicitHeight + 40
                            radius: 16
                            color: KxTheme.surface
                            border.width: speedTest.phase === "done" ? 2 : 1
                            border.color: speedTest.phase === "done" && speedTest.level !== "" ? NetLevelColors.of(speedTest.level).border
                                                                                       : KxTheme.border
                            Accessible.role: Accessible.StaticText
                            Accessible.name: speedTest.phase === "error" ? "Không đo được. " + speedTest.errorText
                                                                     : speedTest.speedText + " Mbps"
                            Accessible.description: "live"

                            Column {
                                id: card
                                x: 20
                                y: 20
                                width: parent.width - 40
                                spacing: 14

                                Column {
                                    visible: speedTest.phase === "error"
                                    width: parent.width
                                    spacing: 10
                                    KxIcon {
                                        objectName: speedTest.offline ? "speed-offline-icon" : "speed-error-icon"
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        svg: speedTest.offline ? KxIcons.wifiOff : KxIcons.alert
                                        size: 40
                                        color: KxTheme.error
                                    }
                                    KxText {
                                        width: parent.width
                                        horizontalAlignment: Text.AlignHCenter
                                        text: "Không đo được"
                                        font.pixelSize: 18
                                        font.weight: Font.Bold
                                        color: KxTheme.textPrimary
                                    }
                                    KxText {
                                        objectName: "speed-error-text"
                                        width: parent.width
                                        horizontalAlignment: Text.AlignHCenter
                                        wrapMode: Text.Wrap
                                        text: speedTest.errorText
                                        textStyle: KxTextStyles.body
                                    }
                                }

                                Column {
                                    visible: speedTest.phase !== "error"
                                    width: parent.width
                                    spacing: 14

                                    KxText {
                                        width: parent.width
                                        elide: Text.ElideRight
                                        text: "Tới máy chủ phim TAVIRELO · " + speedTest.kindLabel
                                        font.pixelSize: 13
                                        color: KxTheme.textMuted
                                    }
                                    Row {
                                        spacing: 8
                                        KxText {
                                            objectName: "speed-value"
                                            text: speedTest.speedText
                                            font.pixelSize: 56
                                            font.weight: Font.ExtraBold
                                            color: root.speedColor
                                        }
                                        KxText {
                                            anchors.baseline: parent.children[0].baseline
                                            text: "Mbps"
                                            font.pixelSize: 18
                                            font.weight: Font.Bold
                                            color: KxTheme.textMuted
                                        }
                                    }
                                    SpeedGauge {
                                        objectName: "speed-gauge"
                                        width: parent.width
                                        fraction: speedTest.speedFraction
                                        needFraction: speedTest.needFraction
                                        needText: speedTest.needText
                                        fillColor: root.speedColor
                                    }
                                    Column {
                                        visible: speedTest.seconds.length > 0
                                        width: parent.width
                                        spacing: 6
                                        KxText { text: "Tốc độ từng giây"; font.pixelSize: 12; color: KxTheme.textFaint }
                                        SecondsChart {
                                            objectName: "speed-chart"
                                            width: parent.width
                                            values: speedTest.seconds
                                            need: speedTest.needMbps
                                            barColor: root.speedColor
                                        }
                                    }
                                    Column {
                                        visible: speedTest.phase === "running"
                                        width: parent.width
                                        spacing: 8
                                        ProgressBar {
                                            width: parent.width
                                            indeterminate: !speedTest.hasProgress
                                            value: speedTest.progressFraction
                                        }
                                        KxText { text: "Đang đo…"; font.pixelSize: 13; color: KxTheme.textMuted }
                                    }
                                    KxText {
                                        objectName: "speed-idle-line"
                                        visible: speedTest.phase === "idle"
                                        width: parent.width
                                        wrapMode: Text.Wrap
                                        text: "Bấm \"Bắt đầu đo\" để kiểm tra tốc độ tới máy chủ phim. Mất khoảng 10 giây."
                                        textStyle: KxTextStyles.body
                                    }
                                    Rectangle {
                                        objectName: "speed-verdict"
                                        visible: speedTest.verdict.headline !== undefined
                                        width: verdictRow.implicitWidth + 24
                                        height: verdictRow.implicitHeight + 14
                                        radius: height / 2
                                        color: NetLevelColors.of(speedTest.verdict.level).fill
                                        Row {
                                            id: verdictRow
                                            anchors.centerIn: parent
                                            spacing: 8
                                            NetBarsIcon {
                                                anchors.verticalCenter: parent.verticalCenter
                                                level: speedTest.verdict.level || "green"
                                                size: 18
                                            }
                                            KxText {
                                                anchors.verticalCenter: parent.verticalCenter
                                                text: speedTest.verdict.headline || ""
                                                font.pixelSize: 14
                                                font.weight: Font.Bold
                                                color: NetLevelColors.of(speedTest.verdict.level).text
                                            }
                                        }
                                    }
                                }
                            }
                        }

                        Row {
                            width: parent.width
                            spacing: 12
                            Repeater {
                                model: [{ caption: "Độ trễ", value: speedTest.latencyText },
                                        { caption: "Độ dao động", value: speedTest.jitterText }]
                                Rectangle {
                                    required property var modelData
                                    width: (mainColumn.width - 12) / 2
                                    height: 72
                                    radius: 12
                                    color: KxTheme.surface
                                    border.width: 1
                                    border.color: KxTheme.border
                                    Column {
                                        x: 16
                                        anchors.verticalCenter: parent.verticalCenter
                                        spacing: 2
                                        KxText { text: modelData.caption; font.pixelSize: 12; color: KxTheme.textFaint }
                                        KxText {
                                            text: modelData.value
                                            font.pixelSize: 20
                                            font.weight: Font.ExtraBold
                                            color: KxTheme.textPrimary
                                        }
                                    }
                                }
                            }
                        }

                        KxText {
                            objectName: "speed-verdict-detail"
                            visible: speedTest.verdict.detail !== undefined
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: speedTest.verdict.detail || ""
                            textStyle: KxTextStyles.body
                        }

                        KxPrimaryButton {
                            objectName: "speed-start"
                            visible: speedTest.phase !== "running"
                            fullWidth: true
                            width: parent.width
                            label: speedTest.phase === "done" ? "Đo lại" : speedTest.phase === "error" ? "Thử lại" : "Bắt đầu đo"
                            action: () => speedTest.start()
                        }
                        KxOutlineButton {
                            objectName: "speed-cancel"
                            visible: speedTest.phase === "running"
                            fullWidth: true
                            width: parent.width
                            label: "Hủy"
                            action: () => speedTest.cancel()
                        }
                    }

                    Column {
                        width: wide ? 340 : content.total
                        spacing: 24

                        NetIconLegend { width: parent.width }

                        Column {
                            objectName: "speed-history"
                            width: parent.width
                            spacing: 10
                            KxText {
                                text: "LẦN ĐO GẦN ĐÂY"
                                font.pixelSize: 12
                                font.weight: Font.Bold
                                font.letterSpacing: 0.8
                                color: KxTheme.textFaint
                                Accessible.role: Accessible.Heading
                                Accessible.name: text
                            }
                            KxText {
                                visible: speedTest.history.length === 0
                                text: "Chưa có lần đo nào."
                                textStyle: KxTextStyles.body
                            }
                            Repeater {
                                objectName: "speed-history-rows"
                                model: speedTest.history
                                Row {
                                    required property var modelData
                                    width: parent.width
                                    spacing: 8
                                    KxText {
                                        width: parent.width - mbps.width - 8
                                        elide: Text.ElideRight
                                        text: modelData.when + " · " + modelData.kind
                                        font.pixelSize: 13
                                        color: KxTheme.textSoft
                                    }
                                    KxText {
                                        id: mbps
                                        text: modelData.mbps
                                        font.pixelSize: 13
                                        font.weight: Font.Bold
                                        color: NetLevelColors.of(modelData.level).accent
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}

import QtQuick
import Tavirelo

// The free watch page on the TV layout: the title line, the player frame (the poster behind a badge and a
// line of text, the picture once playing), the chips for the previous and next episode, the server and a
// reload, the hint, the 4K offer, and at the right the range of episodes around the one shown, newest
// first. In the frame, Left and Right go to the previous and next episode and Up to the next server.
FocusScope {
    id: root

    required property Item page

    property bool focusPlaced: false

    // Once the first answer is there: the previous episode's chip, else the next one's, else the frame.
    function placeFirstFocus() {
        if (focusPlaced || !watch.hasAnswer)
            return
        focusPlaced = true
        if (watch.hasPrev)
            prevChip.forceActiveFocus()
        else if (watch.hasNext)
            nextChip.forceActiveFocus()
        else
            frame.forceActiveFocus()
    }

    objectName: "tv-free-hd-watch"

    TvFreeHdWatchState {
        id: watch

        objectName: "tv-free-hd-watch-state"
        slug: root.page.slug
        tap: root.page.routeState.query ? root.page.routeState.query.tap : undefined
        view: root
        onEngineSet: video.rebuild()
    }

    // Placed on a drawn frame: the page has been given the focus by then.
    Connections {
        target: root.Window.window
        enabled: !root.focusPlaced
        function onFrameSwapped() { root.placeFirstFocus() }
    }

    Rectangle {
        anchors.fill: parent
        color: KxTheme.background
    }

    Row {
        objectName: "tv-free-hd-watch-skeleton"
        visible: watch.page === "loading"
        x: 48
        y: 40
        spacing: 32

        Column {
            spacing: 20

            KxSkeleton { width: 420; height: 30; radius: 8 }
            KxSkeleton { width: 760; height: 428; radius: 16 }
        }
        KxSkeleton { width: 300; height: 600; radius: 16 }
    }

    TvErrorState {
        visible: watch.page === "error" || watch.page === "none"
        anchors.centerIn: parent
        width: Math.min(parent.width - 96, 640)
        network: watch.pageError?.isNetwork === true
        detail: watch.pageError?.code !== undefined ? watch.pageError.message : ""
        retryAction: () => watch.retryTitle()
    }

    Item {
        id: content

        visible: watch.page === "ready"
        anchors { fill: parent; leftMargin: 48; rightMargin: 48; topMargin: 32; bottomMargin: 24 }

        Column {
            id: main

            width: parent.width - aside.width - 32
            spacing: 14

            Row {
                width: parent.width
                spacing: 16

                FreeHdText {
                    id: titleLine

                    objectName: "tv-free-hd-title-line"
                    width: Math.min(implicitWidth, main.width - sourceLine.width - 16)
                    text: watch.titleLine
                    font.pixelSize: 24
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                FreeHdText {
                    id: sourceLine

                    visible: text !== ""
                    anchors.baseline: titleLine.baseline
                    text: watch.sourceLine
                    font.pixelSize: 14
                    color: KxTheme.textMuted
                }
            }

            KxTvFocusable {
                id: frame

                objectName: "tv-free-hd-frame"
                width: Math.min(760, main.width)
                height: width * 9 / 16
                radius: 16
                semanticLabel: "Khung phát"
                action: watch.frameActive ? () => watch.activateFrame() : null
                Keys.onLeftPressed: event => { event.accepted = watch.hasPrev; watch.previous() }
                Keys.onRightPressed: event => { event.accepted = watch.hasNext; watch.next() }
                Keys.onUpPressed: event => { event.accepted = watch.canChangeServer; watch.nextServer() }

                background: Rectangle { radius: 16; color: "#ff000000" }
                contentItem: Item {
                    FreeHdImage {
                        anchors.fill: parent
                        radius: 16
                        url: watch.poster
                        opacity: 0.35
                        decodeWidth: 760
                    }
                    Item {
                        id: video

                        function rebuild() {
                            const item = watch.buildVideo(video)
                            if (item)
                                item.anchors.fill = video
                        }

                        anchors.fill: parent
                        visible: watch.playing
                        Component.onCompleted: rebuild()
                    }
                    // Centred over the poster; at the bottom, without the badge, over the picture.
                    Column {
                        x: 32
                        y: watch.playing ? parent.height - height - 20 : (parent.height - height) / 2
                        width: parent.width - 64
                        spacing: 16

                        Rectangle {
                            visible: !watch.playing
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 72
                            height: 72
                            radius: 36
                            color: "#99000000"
                            border.width: 2
                            border.color: KxTheme.gold

                            KxSpinner {
                                visible: watch.loading
                                anchors.centerIn: parent
                            }
                            TvFhIcon {
                                visible: !watch.loading
                                anchors.centerIn: parent
                                anchors.horizontalCenterOffset: 3
                                path: "M7 4l13 8-13 8z"
                                size: 30
                                colour: KxTheme.gold
                                filled: true
                            }
                        }
                        FreeHdText {
                            objectName: "tv-free-hd-frame-text"
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: watch.frameText
                            font.pixelSize: 18
                            font.weight: Font.DemiBold
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }

            FocusScope {
                id: chips

                width: parent.width
                height: chipRow.height + 8
                Keys.onRightPressed: event => { event.accepted = KxFocus.stepFocusWithin(chipRow, true) }
                Keys.onLeftPressed: event => { event.accepted = KxFocus.stepFocusWithin(chipRow, false) }
                Keys.onUpPressed: event => { frame.forceActiveFocus(); event.accepted = true }
                Keys.onDownPressed: event => { if (app4k.visible) app4k.forceActiveFocus(); event.accepted = true }

                Row {
                    id: chipRow

                    x: 4
                    y: 4
                    spacing: 12

                    TvFhChip {
                        id: prevChip

                        objectName: "tv-free-hd-prev"
                        label: watch.prevLabel
                        enabled: watch.hasPrev
                        action: () => watch.previous()
                    }
                    TvFhChip {
                        id: nextChip

                        objectName: "tv-free-hd-next"
                        label: "Tập sau ▶"
                        enabled: watch.hasNext
                        action: () => watch.next()
                    }
                    TvFhChip {
                        objectName: "tv-free-hd-server"
                        label: watch.serverLabel
                        enabled: watch.canChangeServer
                        action: () => watch.nextServer()
                    }
                    TvFhChip {
                        objectName: "tv-free-hd-reload"
                        label: "Tải lại player"
                        iconPath: "M20 12a8 8 0 1 1-2.34-5.66M20 4v4h-4"
                        enabled: watch.canReload
                        action: () => watch.reload()
                    }
                }
            }

            FreeHdText {
                objectName: "tv-free-hd-hint"
                width: parent.width
                text: watch.hint
                font.pixelSize: 14
                color: KxTheme.textFaint
                wrapMode: Text.Wrap
            }

            TvFhApp4kCard {
                id: app4k

                visible: watch.appAlias !== ""
                width: Math.min(760, main.width)
                compact: true
                action: () => { if (root.page.router) root.page.router.push(Routes.movie(watch.appAlias), null) }
                Keys.onUpPressed: event => { KxFocus.placeInitialFocus(chipRow); event.accepted = true }
            }
        }

        FocusScope {
            id: aside

            objectName: "tv-free-hd-aside"
            anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
            width: 300
            Keys.onLeftPressed: event => { frame.forceActiveFocus(); event.accepted = true }

            Row {
                id: asideHeading

                spacing: 10

                FreeHdText {
                    text: "Danh sách tập"
                    font.pixelSize: 18
                    font.weight: Font.Bold
                }
                FreeHdText {
                    objectName: "tv-free-hd-aside-range"
                    anchors.baseline: parent.children[0].baseline
                    text: watch.rangeLabel
                    font.pixelSize: 14
                    color: KxTheme.textMuted
                }
            }

            ListView {
                id: rows

                objectName: "tv-free-hd-rows"
                anchors { top: asideHeading.bottom; topMargin: 14; left: parent.left; right: parent.right; bottom: parent.bottom }
                spacing: 10
                clip: true
                model: watch.rows
                boundsBehavior: Flickable.StopAtBounds
                // The episode shown stays in sight.
                onModelChanged: Qt.callLater(() => positionViewAtIndex(Math.max(0, watch.rows.findIndex(row => row.current)),
                                                                       ListView.Center))

                delegate: KxTvFocusable {
                    required property var modelData
                    required property int index

                    objectName: "tv-free-hd-row-" + modelData.key
                    width: rows.width
                    height: 50
                    radius: 12
                    focus: index === 0
                    semanticLabel: modelData.label
                    action: () => watch.select(modelData.key)
                    onActiveFocusChanged: if (activeFocus) rows.currentIndex = index

                    background: Rectangle {
                        radius: 12
                        color: modelData.current ? KxTheme.gold : KxTheme.surfaceHigh
                    }
                    contentItem: Item {
                        FreeHdText {
                            x: 16
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData.label
                            font.pixelSize: 16
                            font.weight: Font.DemiBold
                            color: modelData.current ? KxTheme.textOnGold : KxTheme.textSoft
                        }
                        FreeHdText {
                            anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                            text: modelData.tag
                            font.pixelSize: 13
                            color: modelData.current ? KxTheme.textOnGold : KxTheme.textMuted
                        }
                    }
                }
            }
        }
    }
}

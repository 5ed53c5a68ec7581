import QtQuick
import Tavirelo

// The search page on the TV layout: an on-screen keyboard with the query box at the left, the stories and
// titles found at the right. The results follow the typing `delay` ms after the last key. A plugged-in
// keyboard types the keyboard's characters and Backspace deletes; other keys move the focus. The arrows
// walk the keyboard and the results; right from the keyboard's last column goes to the results.
FocusScope {
    id: root

    required property Item page
    property string initialText
    property int delay: 350

    readonly property string characters: "abcdefghijklmnopqrstuvwxyz0123456789-_.@"

    objectName: "tv-search"
    focus: true

    Keys.onPressed: event => {
        const typed = TvKeys.hardwareChar(event)
        if (typed !== "") {
            typing.type(typed)
            event.accepted = true
        } else if (TvKeys.hardwareBackspace(event)) {
            typing.backspace()
            event.accepted = true
        }
    }

    function focusResults() {
        const first = KxFocus.firstFocusableIn(results)
        if (first)
            first.forceActiveFocus()
    }
    // The key of the keyboard grid at a row and column, the action row's under the last row.
    function focusKey(index) {
        if (index < 0)
            return
        if (index < characters.length)
            keyRepeater.itemAt(index).forceActiveFocus()
        else
            actions.children[Math.min(2, Math.floor((index - characters.length) * 3 / 7))].forceActiveFocus()
    }

    TvSearchState {
        id: typing
        text: root.initialText
        delay: root.delay
    }

    Rectangle {
        anchors.fill: parent
        color: KxTheme.background
    }

    // Puts the focus on "a" once shown, unless a key already has it.
    TvInitialFocus {
        id: panel

        x: 48
        y: 44
        width: 420
        height: parent.height - 88
        // Right from the keyboard's last column goes to the results.
        Keys.onRightPressed: event => { root.focusResults(); event.accepted = true }
        Keys.onLeftPressed: event => { event.accepted = true }

        Column {
            width: parent.width
            spacing: 14

            Rectangle {
                width: parent.width
                height: 60
                radius: 14
                color: KxTheme.surface
                border.color: KxTheme.gold
                border.width: 2

                KxIcon {
                    id: searchIcon

                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    svg: KxIcons.search
                    size: 24
                    color: KxTheme.textMuted
                }
                KxText {
                    id: typed

                    objectName: "tv-search-text"
                    anchors { left: searchIcon.right; leftMargin: 12; verticalCenter: parent.verticalCenter }
                    width: Math.min(implicitWidth, parent.width - searchIcon.width - 60)
                    text: typing.text
                    textFormat: Text.PlainText
                    font.pixelSize: 22
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Rectangle {
                    anchors { left: typed.right; leftMargin: 2; verticalCenter: parent.verticalCenter }
                    width: 2
                    height: 26
                    color: KxTheme.gold
                }
            }

            Grid {
                id: keys

                readonly property real keyWidth: (width - 12 - 48) / 7

                width: parent.width
                padding: 6
                columns: 7
                spacing: 8

                Repeater {
                    id: keyRepeater

                    model: root.characters.length

                    TvSearchKey {
                        required property int index
                        readonly property string character: root.characters.charAt(index)
                        readonly property int column: index % 7

                        Keys.onUpPressed: event => { root.focusKey(index - 7); event.accepted = true }
                        Keys.onDownPressed: event => { root.focusKey(index + 7 < root.characters.length ? index + 7 : root.characters.length + column); event.accepted = true }
                        Keys.onLeftPressed: event => { if (column > 0) root.focusKey(index - 1); event.accepted = true }
                        Keys.onRightPressed: event => {
                            if (column < 6 && index + 1 < root.characters.length)
                                root.focusKey(index + 1)
                            else
                                root.focusResults()
                            event.accepted = true
                        }

                        objectName: "tv-search-key-" + character
                        width: keys.keyWidth
                        label: character
                        autofocus: index === 0
                        action: () => typing.type(character)
                    }
                }
            }

            Row {
                id: actions

                readonly property real keyWidth: (width - 16) / 3

                width: parent.width
                spacing: 8
                // Up goes back to the keyboard's last row, left and right along the row.
                Keys.onUpPressed: event => { root.focusKey(35); event.accepted = true }
                Keys.onLeftPressed: event => { KxFocus.stepFocusWithin(actions, false); event.accepted = true }
                Keys.onRightPressed: event => {
                    if (!KxFocus.stepFocusWithin(actions, true))
                        root.focusResults()
                    event.accepted = true
                }

                TvSearchKey {
                    objectName: "tv-search-space"
                    width: actions.keyWidth
                    label: "Dấu cách"
                    actionKey: true
                    action: () => typing.space()
                }
                TvSearchKey {
                    objectName: "tv-search-backspace"
                    width: actions.keyWidth
                    label: "Xóa"
                    actionKey: true
                    action: () => typing.backspace()
                }
                TvSearchKey {
                    objectName: "tv-search-clear"
                    width: actions.keyWidth
                    label: "Xóa hết"
                    actionKey: true
                    action: () => typing.clear()
                }
            }

            KxText {
                text: "Gõ không dấu cũng tìm được"
                font.pixelSize: 16
                color: KxTheme.textMuted
            }
        }
    }

    Item {
        id: results

        anchors { left: panel.right; leftMargin: 34; right: parent.right; rightMargin: 48; top: panel.top; bottom: panel.bottom }
        Keys.onLeftPressed: event => { panel.forceActiveFocus(); event.accepted = true }
        Keys.onUpPressed: event => { KxFocus.stepFocusWithin(results, false); event.accepted = true }
        Keys.onDownPressed: event => { KxFocus.stepFocusWithin(results, true); event.accepted = true }

        KxEmptyState {
            objectName: "tv-search-hint"
            anchors.centerIn: parent
            width: parent.width
            visible: !SearchRules.isSearchable(typing.query)
            layout: "tv"
            icon: KxIcons.search
            title: "Tìm phim"
            detail: "Nhập ít nhất 2 ký tự để tìm."
        }

        Loader {
            anchors.fill: parent
            active: SearchRules.isSearchable(typing.query)
            sourceComponent: Item {
                SearchStoriesSection {
                    id: stories

                    x: 10
                    width: parent.width - 10
                    query: typing.query
                    layout: "tv"
                    openAction: story => root.page.show(Routes.story(story.slug))
                }
                TvSearchMovies {
                    anchors { top: stories.bottom; topMargin: stories.visible ? 8 : 0; left: parent.left; right: parent.right; bottom: parent.bottom }
                    query: typing.query
                    chooseAction: card => root.page.show(Routes.movie(card.alias))
                }
            }
        }
    }
}

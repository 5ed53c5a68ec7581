import QtQuick
import QtTest
import Tavirelo

TestCase {
    id: testCase
    name: "NavShells"
    when: windowShown
    visible: true
    width: 1280
    height: 800

    property var desktopList: [
        { id: "home", label: "Trang chủ", icon: "", badge: "", badgeStyle: KxNavBadgeStyle.Count, tooltip: "" },
        { id: "genres", label: "Thể loại", icon: "", badge: "", badgeStyle: KxNavBadgeStyle.Count, tooltip: "" },
        { id: "freeHd", label: "Hoạt hình Full HD", icon: "", badge: "Miễn phí", badgeStyle: KxNavBadgeStyle.Free, tooltip: "" },
    ]

    Component {
        id: desktopShell
        KxDesktopShell {
            width: 1280; height: 800
            destinations: testCase.desktopList
            content: Item { objectName: "page"; focus: true }
        }
    }
    Component {
        id: phoneShell
        KxPhoneShell { width: 400; height: 800; destinations: KxNavDestinations.phone }
    }
    Component {
        id: homeBar
        KxHomeTopBar { width: 400 }
    }
    Component {
        id: adaptive
        KxAdaptiveShell {
            width: 1280; height: 800
            phoneDestinations: KxNavDestinations.phone
            desktopDestinations: testCase.desktopList.filter(d => d.id !== "home")
        }
    }
    Component {
        id: tvShell
        KxTvShell {
            width: 1280; height: 720
            destinations: KxNavDestinations.tv
            content: Item {
                property alias pageButton: pageButton
                KxTvFocusable { id: pageButton; objectName: "pageButton"; x: 40; y: 40; width: 100; height: 40 }
            }
        }
    }
    SignalSpy { id: selectedSpy; signalName: "itemSelected" }
    SignalSpy { id: searchedSpy; signalName: "searched" }
    SignalSpy { id: exitSpy; signalName: "exitRequested" }

    function init() {
        selectedSpy.clear()
        searchedSpy.clear()
        exitSpy.clear()
    }

    function backgroundOf(shell, id) {
        return findChild(shell, "kx-sidebar-item-" + id).background.color
    }

    function test_searchShortcut_data() {
        return [
            { tag: "Ctrl+K", modifiers: Qt.ControlModifier, focuses: true },
            { tag: "Meta+K", modifiers: Qt.MetaModifier, focuses: true },
            { tag: "Ctrl+Shift+K", modifiers: Qt.ControlModifier | Qt.ShiftModifier, focuses: false },
            { tag: "Ctrl+Alt+K", modifiers: Qt.ControlModifier | Qt.AltModifier, focuses: false },
            { tag: "K", modifiers: Qt.NoModifier, focuses: false },
        ]
    }
    function test_searchShortcut(data) {
        const shell = createTemporaryObject(desktopShell, testCase)
        const page = findChild(shell, "page")
        page.forceActiveFocus()
        keyClick(Qt.Key_K, data.modifiers)
        compare(shell.sidebar.searchField.input.activeFocus, data.focuses)
        compare(page.activeFocus, !data.focuses)
    }

    function test_hiddenShellLeavesTheShortcut() {
        const shell = createTemporaryObject(desktopShell, testCase)
        const page = findChild(shell, "page")
        page.forceActiveFocus()
        shell.visible = false  // a full-window page lies above it
        keyClick(Qt.Key_K, Qt.ControlModifier)
        verify(!shell.sidebar.searchField.input.activeFocus)
    }

    // An open question keeps the keyboard: Ctrl+K neither takes focus from it nor reaches the search field,
    // and Escape still answers it.
    function test_searchShortcutWaitsForAnOpenQuestion() {
        const shell = createTemporaryObject(desktopShell, testCase)
        let answer = null
        KxDialogs.showKxConfirmDialog(shell, "Xóa lịch sử xem?", "Danh sách phim đã xem sẽ bị xóa.", "Xóa",
                                      { layout: "desktop" }).then(confirmed => answer = confirmed)
        let confirm = null
        tryVerify(() => {
            confirm = findChild(testCase.Window.contentItem, "kx-confirm")  // in the window's overlay
            return confirm !== null && findChild(confirm, "kx-button").activeFocus
        })
        keyClick(Qt.Key_K, Qt.ControlModifier)
        verify(!shell.sidebar.searchField.input.activeFocus)
        verify(findChild(confirm, "kx-button").activeFocus)
        keyClick(Qt.Key_Escape)
        tryVerify(() => answer === false)
    }

    function test_sidebarSelection() {
        const shell = createTemporaryObject(desktopShell, testCase, { selectedIndex: -1 })
        for (const d of desktopList)
            compare(backgroundOf(shell, d.id), Qt.rgba(0, 0, 0, 0))
        shell.selectedIndex = 1
        tryCompare(findChild(shell, "kx-sidebar-item-genres").background, "color", Qt.color("#ff1e2a22"))
        // Selected and hovered keeps the selected background.
        mouseMove(findChild(shell, "kx-sidebar-item-genres"), 20, 20)
        wait(200)
        compare(backgroundOf(shell, "genres"), Qt.color("#ff1e2a22"))
        selectedSpy.target = shell
        mouseClick(findChild(shell, "kx-sidebar-item-freeHd"))
        compare(selectedSpy.count, 1)
        compare(selectedSpy.signalArguments[0][0], 2)
    }

    function test_badges() {
        const shell = createTemporaryObject(desktopShell, testCase)
        const free = findChild(findChild(shell, "kx-sidebar-item-freeHd"), "kx-sidebar-badge")
        verify(free.visible)
        compare(free.color, Qt.color("#ff11261a"))
        verify(!findChild(findChild(shell, "kx-sidebar-item-home"), "kx-sidebar-badge").visible)
    }

    function test_searchSubmitsTheTextAsTyped() {
        const shell = createTemporaryObject(desktopShell, testCase)
        searchedSpy.target = shell
        shell.sidebar.searchField.input.forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(searchedSpy.count, 1)
        compare(searchedSpy.signalArguments[0][0], "")
        keyClick(Qt.Key_A)
        keyClick(Qt.Key_Return)
        compare(searchedSpy.signalArguments[1][0], "a")
        compare(shell.sidebar.searchField.text, "a")  // kept after submitting
    }

    function test_bellLabel() {
        const bar = createTemporaryObject(homeBar, testCase)
        const bell = findChild(bar, "kx-home-bell")
        compare(bell.label, "Thông báo")
        verify(!bell.dot)
        bar.unreadCount = 3
        compare(bell.label, "Thông báo, 3 chưa đọc")
        verify(bell.dot)
    }

    function test_phoneBar() {
        const shell = createTemporaryObject(phoneShell, testCase, { selectedIndex: -1 })
        const bar = findChild(shell, "kx-bottom-nav")
        compare(bar.height, 76)
        compare(bar.Accessible.name, "Điều hướng chính")
        shell.showBottomBar = false
        verify(!bar.visible)
    }

    function test_adaptiveReportsIdsAndMarksNothingForOtherIds() {
        // A window 1280 wide without a scope: the desktop layout, with a list that left "home" out.
        const shell = createTemporaryObject(adaptive, testCase, { currentId: "home" })
        compare(shell.shell.selectedIndex, -1)
        shell.currentId = "freeHd"
        compare(shell.shell.selectedIndex, 1)
        const ids = []
        shell.selected.connect(id => ids.push(id))
        waitForRendering(shell)
        mouseClick(findChild(shell, "kx-sidebar-item-genres"))
        compare(ids, ["genres"])
    }

    function test_tvBackFromPageFocusesTheMenu() {
        const shell = createTemporaryObject(tvShell, testCase, { selectedIndex: 2 })
        selectedSpy.target = shell
        shell.content.pageButton.forceActiveFocus()
        keyClick(Qt.Key_Escape)
        verify(findChild(shell, "kx-tv-item-genres").activeFocus)
        compare(selectedSpy.count, 0)
    }

    function test_tvBackAwayFromHomeGoesHomeAndHolds() {
        const shell = createTemporaryObject(tvShell, testCase, { selectedIndex: 2 })
        selectedSpy.target = shell
        findChild(shell, "kx-tv-item-genres").forceActiveFocus()
        keyClick(Qt.Key_Back)
        compare(selectedSpy.count, 1)
        compare(selectedSpy.signalArguments[0][0], 1)
        verify(findChild(shell, "kx-tv-item-home").activeFocus)
        compare(shell.holdTimer.interval, 800)
        verify(shell.holdTimer.running)
        // The home page takes the focus as it opens; the hold gives it back to the home item.
        shell.selectedIndex = 1
        shell.content.pageButton.forceActiveFocus()
        tryVerify(() => findChild(shell, "kx-tv-item-home").activeFocus)
        // A down key ends the hold and moves on.
        keyClick(Qt.Key_Down)
        compare(shell.holdIndex, -1)
        verify(!shell.holdTimer.running)
        verify(findChild(shell, "kx-tv-item-genres").activeFocus)
    }

    function test_tvExitHint() {
        const shell = createTemporaryObject(tvShell, testCase, { selectedIndex: 1 })
        exitSpy.target = shell
        const hint = findChild(shell, "kx-tv-exit-hint")
        findChild(shell, "kx-tv-item-home").forceActiveFocus()
        keyClick(Qt.Key_Back)
        verify(hint.visible)
        compare(hint.children[0].text, "Bấm Back lần nữa để thoát")
        compare(shell.exitTimer.interval, 2000)
        shell.exitTimer.triggered()  // two seconds later
        verify(!hint.visible)
        keyClick(Qt.Key_Back)
        verify(hint.visible)
        compare(exitSpy.count, 0)
        keyClick(Qt.Key_Back)
        compare(exitSpy.count, 1)
    }

    function test_tvFocusIntoPageDisarms() {
        const shell = createTemporaryObject(tvShell, testCase, { selectedIndex: 1 })
        findChild(shell, "kx-tv-item-home").forceActiveFocus()
        keyClick(Qt.Key_Back)
        verify(shell.exitArmed)
        shell.content.pageButton.forceActiveFocus()
        verify(!shell.exitArmed)
    }

    function test_tvWithoutHomeIsAlwaysHome() {
        const shell = createTemporaryObject(tvShell, testCase, {
            selectedIndex: 0, destinations: KxNavDestinations.tv.filter(d => d.id !== "home") })
        verify(shell.atHome)
    }

    function test_tvFreeHdLabels() {
        const shell = createTemporaryObject(tvShell, testCase, { selectedIndex: 4 })
        const item = findChild(shell, "kx-tv-item-freeHd")
        compare(item.semanticLabel, "Hoạt hình Full HD, miễn phí")
        compare(findChild(item, "kx-tv-item-label").text, "Hoạt hình")
        compare(item.selected, true)
    }

    function test_tvFocusSelected() {
        compare(KxTvSidebars.focusSelected(), false)
        const shell = createTemporaryObject(tvShell, testCase, { selectedIndex: -1 })
        verify(KxTvSidebars.focusSelected())
        verify(findChild(shell, "kx-tv-item-search").activeFocus)
    }
}

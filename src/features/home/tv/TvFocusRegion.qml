import QtQuick
import Tavirelo

// A TV page built as a stack of rows (TvRow, each with its `order`, top to bottom): gives the first focus to
// the row that last held it on this page (else the first row) once some row has items, unless focus already
// rests somewhere real such as the side menu; moves focus between rows for Up and Down; brings an entered row
// into view in the page's vertical scroll; and sends Back to the side menu, a pop of the page asked from
// outside (the system's back) too while focus is inside the page.
FocusScope {
    id: root

    // The page's key in the focus memory ("tv-home").
    property string pageKey
    property var sections: []
    property Item currentSection: null
    property bool focusInside: false
    readonly property bool regionFocused: activeFocus
    property bool initialDone: false
    property bool initialScheduled: false
    // Rows find their region by this mark.
    readonly property bool tvFocusRegion: true
    readonly property alias revealAnimation: revealAnimation

    function register(section) {
        if (sections.indexOf(section) < 0)
            sections = sections.concat([section])
        scheduleInitialFocus()
    }
    function unregister(section) {
        sections = sections.filter(s => s !== section)
        if (currentSection === section)
            currentSection = null
    }
    // The mounted rows with items, top to bottom.
    function ordered() {
        return sections.filter(s => s.mounted && s.hasItems).sort((a, b) => a.order - b.order)
    }

    // A real item outside the page holds focus (the side menu, say). The page itself or what holds it (a
    // route's page that took focus as it was shown) does not count.
    function focusRestsElsewhere() {
        const holder = root.Window.activeFocusItem
        if (!holder || !KxFocus.holdsRealFocus(root.Window.window))
            return false
        for (let p = root; p; p = p.parent) {
            if (p === holder)
                return false
        }
        return true
    }
    function scheduleInitialFocus() {
        if (initialDone || initialScheduled)
            return
        initialScheduled = true
        Qt.callLater(placeInitialFocus)
    }
    function placeInitialFocus() {
        initialScheduled = false
        if (initialDone)
            return
        const rows = ordered()
        // Without items the next registration tries again.
        if (rows.length === 0)
            return
        initialDone = true
        if (focusRestsElsewhere())
            return
        const remembered = TvFocusMemory.sectionOf(pageKey)
        const row = rows.find(s => s.memoryKey === remembered) || rows[0]
        row.focusSection()
    }

    // A row was entered by focus: returns the row that should take it instead, or null. Focus that comes in
    // from outside the page, not asked for by a row, goes back to the row that last held it.
    function sectionEntered(section, wasPending) {
        const firstEntry = !focusInside
        focusInside = true
        initialDone = true
        if (!wasPending && firstEntry && currentSection && currentSection !== section && currentSection.mounted
                && currentSection.hasItems)
            return currentSection
        return null
    }
    function sectionFocused(section) {
        currentSection = section
        TvFocusMemory.setSection(pageKey, section.memoryKey)
    }

    // Focuses the row below (or above) at the card under the current one; true when a row was asked to.
    function moveVertical(section, down) {
        const rows = ordered()
        const at = rows.indexOf(section)
        if (at < 0)
            return false
        const target = rows[down ? at + 1 : at - 1]
        if (!target)
            return false
        const from = section.rectOf(section.focusedIndex)
        if (from) {
            const index = TvFocusUtils.nearestByCenter(target.visibleRects(), from.x + from.width / 2)
            if (index >= 0) {
                target.focusIndex(index)
                return true
            }
        }
        return target.focusSection()
    }

    // Scrolls the page just enough to show the element whole (its top when it starts above the view). With
    // mustFit an element taller than the view is left alone and false comes back.
    function reveal(element, mustFit) {
        const flick = TvFocusUtils.scrollerAround(element, true)
        if (!flick)
            return true
        const top = element.mapToItem(flick.contentItem, 0, 0).y
        const bottom = top + element.height - flick.height
        if (mustFit && bottom > top + 0.5)
            return false
        const current = flick.contentY
        let to = current
        if (current > top)
            to = top
        else if (bottom > current)
            to = bottom
        to = Math.max(0, Math.min(to, flick.contentHeight - flick.height))
        if (Math.abs(to - current) >= 0.5) {
            revealAnimation.stop()
            revealAnimation.target = flick
            revealAnimation.to = to
            revealAnimation.start()
        }
        return true
    }

    function isBackKey(key) {
        return key === Qt.Key_Back || key === Qt.Key_Escape
    }
    // True when the side menu took the focus.
    function handleBack() {
        return KxTvSidebars.focusSelected()
    }

    onActiveFocusChanged: if (!activeFocus) focusInside = false

    Keys.onPressed: event => {
        if (isBackKey(event.key) && !event.isAutoRepeat)
            event.accepted = handleBack()
    }

    Watch { id: routerWatch; provider: "routerProvider" }
    RouterPopGuard {
        router: routerWatch.hasValue ? routerWatch.value : null
        active: root.regionFocused
        onRefused: root.handleBack()
    }

    NumberAnimation {
        id: revealAnimation
        property: "contentY"
        duration: 180
        easing.type: Easing.Bezier
        easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
    }
}

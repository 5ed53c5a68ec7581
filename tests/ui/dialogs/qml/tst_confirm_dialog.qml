import QtQuick
import QtQuick.Window
import QtTest
import Tavirelo

TestCase {
    id: testCase
    name: "ConfirmDialog"
    when: windowShown
    visible: true
    width: 1000
    height: 700

    property var answers: []

    Item {
        id: page
        anchors.fill: parent
    }

    Component {
        id: smallWindow
        Window {
            width: 500
            height: 600
            visible: true
            property alias page: inner
            Item { id: inner; anchors.fill: parent }
        }
    }

    function cleanup() {
        answers = []
        // A second window takes the keyboard away from the test's own.
        testCase.Window.window.requestActivate()
        tryVerify(() => testCase.Window.window.active)
    }

    function ask(context, options) {
        KxDialogs.showKxConfirmDialog(context, "Đăng xuất?", "Bạn sẽ cần đăng nhập lại trên máy này.", "Đăng xuất",
                                      options).then(answer => testCase.answers = testCase.answers.concat([answer]))
        return openPanel(context)
    }

    // The question's panel, in the overlay beside the window's content.
    function openPanel(context) {
        let top = context
        while (top.parent)
            top = top.parent
        let route = null
        const visit = node => {
            for (let i = 0; i < node.children.length && !route; ++i) {
                const child = node.children[i]
                if (child.objectName === "kx-confirm-panel")
                    route = child
                else
                    visit(child)
            }
        }
        tryVerify(() => { visit(top); return route !== null })
        return route
    }

    function named(panel, name) {
        return findChild(panel, name)
    }

    function test_confirm_answers_true() {
        const panel = ask(page, { layout: "desktop" })
        mouseClick(named(panel, "kx-confirm"))
        tryCompare(testCase, "answers", [true])
    }

    function test_dismissals_answer_false_data() {
        return [
            { tag: "cancel button", layout: "desktop", how: "cancel" },
            { tag: "escape on desktop", layout: "desktop", how: "escape" },
            { tag: "barrier tap on desktop", layout: "desktop", how: "barrier" },
            { tag: "escape on tv", layout: "tv", how: "escape" },
            { tag: "barrier tap on phone", layout: "phone", how: "barrier" },
            { tag: "drag the sheet down", layout: "phone", how: "drag" },
        ]
    }
    function test_dismissals_answer_false(data) {
        const panel = ask(page, { layout: data.layout })
        waitForRendering(panel)
        wait(400)  // the sheet's opening transition
        if (data.how === "cancel")
            mouseClick(named(panel, "kx-cancel"))
        else if (data.how === "escape")
            keyClick(Qt.Key_Escape)
        else if (data.how === "barrier")
            mouseClick(testCase, 10, 10)
        else
            mouseDrag(panel, panel.width / 2, 12, 0, panel.height, Qt.LeftButton, Qt.NoModifier, 10)
        tryCompare(testCase, "answers", [false])
    }

    function test_cancel_label_defaults_to_huy() {
        const panel = ask(page, { layout: "desktop" })
        compare(named(panel, "kx-cancel").label, "Hủy")
        keyClick(Qt.Key_Escape)
        tryCompare(testCase, "answers", [false])
        const other = ask(page, { layout: "desktop", cancelLabel: "Để sau" })
        compare(named(other, "kx-cancel").label, "Để sau")
        keyClick(Qt.Key_Escape)
        tryCompare(testCase, "answers", [false, false])
    }

    function test_desktop_panel_width_follows_the_window() {
        const panel = ask(page, { layout: "desktop" })
        compare(panel.width, 620)
        keyClick(Qt.Key_Escape)
        tryCompare(testCase, "answers", [false])
        const small = createTemporaryObject(smallWindow, testCase)
        waitForRendering(small.contentItem)
        const narrow = ask(small.page, { layout: "desktop" })
        compare(narrow.width, 468)
        mouseClick(named(narrow, "kx-cancel"))
        tryCompare(testCase, "answers", [false, false])
    }

    // The confirm button has focus on desktop and phone even for a destructive question, so Enter confirms; on
    // tv a destructive question starts on the cancel button.
    function test_initial_focus_data() {
        return [
            { tag: "desktop destructive", layout: "desktop", destructive: true, focused: "kx-confirm", enter: true },
            { tag: "phone", layout: "phone", destructive: false, focused: "kx-confirm", enter: true },
            { tag: "tv", layout: "tv", destructive: false, focused: "kx-confirm", enter: true },
            { tag: "tv destructive", layout: "tv", destructive: true, focused: "kx-cancel", enter: false },
        ]
    }
    function test_initial_focus(data) {
        const panel = ask(page, { layout: data.layout, destructive: data.destructive })
        const expected = named(panel, data.focused)
        tryVerify(() => expected.activeFocus || findChild(expected, "kx-button").activeFocus)
        const ringShown = findChild(expected, "kx-focus-ring").visible
        keyClick(Qt.Key_Return)
        tryCompare(testCase, "answers", [data.enter])
        verify(ringShown, "the focused button shows its ring")
    }

    // The sheet's square bottom edge keeps its 1 px border, at the window's bottom.
    function test_phone_sheet_shows_its_bottom_border() {
        const panel = ask(page, { layout: "phone" })
        waitForRendering(panel)
        tryVerify(() => Math.abs(panel.mapToItem(null, 0, panel.height).y - testCase.height) < 0.5)  // opened
        const bottom = testCase.height - 1
        const image = grabImage(testCase.Window.contentItem)
        for (const x of [0.25, 0.5, 0.75].map(f => Math.round(f * panel.width)))
            verify(Qt.colorEqual(image.pixel(x, bottom), KxTheme.border), "column " + x + ": " + image.pixel(x, bottom))
        verify(Qt.colorEqual(image.pixel(panel.width / 2, bottom - 1), KxTheme.surface))
        keyClick(Qt.Key_Escape)
        tryCompare(testCase, "answers", [false])
    }

    function test_destructive_confirm_is_red() {
        const panel = ask(page, { layout: "desktop", destructive: true })
        const body = findChild(named(panel, "kx-confirm"), "kx-button-body")
        verify(Qt.colorEqual(body.color, KxTheme.error))
        compare(findChild(named(panel, "kx-confirm"), "kx-button-body").radius, 11)
        keyClick(Qt.Key_Escape)
        tryCompare(testCase, "answers", [false])
    }

    function test_buttons_wrap_when_they_do_not_fit() {
        const small = createTemporaryObject(smallWindow, testCase, { width: 300 })
        waitForRendering(small.contentItem)
        const panel = ask(small.page, { layout: "desktop", cancelLabel: "Để nguyên như cũ" })
        const cancel = named(panel, "kx-cancel")
        const confirm = named(panel, "kx-confirm")
        verify(confirm.y >= cancel.y + cancel.height + 10)
        compare(cancel.x + cancel.width, confirm.x + confirm.width)
        mouseClick(cancel)
        tryCompare(testCase, "answers", [false])
    }
}

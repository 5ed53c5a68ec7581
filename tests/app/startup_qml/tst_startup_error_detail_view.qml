import QtQuick
import QtTest
import Tavirelo

// The start-up error page: its texts and retry, then the expandable detail: its toggle's two texts, and a
// long detail kept inside 560 × 220 with scrolling.
TestCase {
    name: "StartupErrorDetailView"
    when: windowShown
    visible: true
    width: 900
    height: 600

    Component {
        id: detailView
        ConfigErrorPage.ErrorDetail {}
    }
    Component {
        id: errorPage
        ConfigErrorPage { width: 900; height: 600 }
    }

    function findNamed(item, name) {
        if (item.objectName === name) return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findNamed(item.children[i], name)
            if (found) return found
        }
        return null
    }

    // What the user reads when no configuration could be had, as painted.
    function test_errorPageSaysWhatFailedAndWhatToDo() {
        const page = createTemporaryObject(errorPage, this, { detail: "127.0.0.1/api/v1/config: connectionError" })
        compare(findNamed(page, "kx-state-title").text, "Không kết nối được máy chủ")
        compare(findNamed(page, "kx-state-detail").text, "Kiểm tra kết nối mạng rồi thử lại.")
        compare(findNamed(page, "kx-retry").label, "Thử lại")
        compare(findNamed(page, "config-error-toggle").label, "Chi tiết lỗi")
        compare(page.color, Qt.color("#0a0f0c"))
        let retried = 0
        page.retry.connect(function() { ++retried })
        findNamed(page, "kx-retry").activate()
        compare(retried, 1)
    }

    function test_toggleOpensAndClosesTheDetail() {
        const view = createTemporaryObject(detailView, this, { detail: "127.0.0.1/api/v1/config: badStatus · HTTP 503" })
        const toggle = findNamed(view, "config-error-toggle")
        const box = findNamed(view, "config-error-box")
        compare(toggle.label, "Chi tiết lỗi")
        verify(!box.visible)
        toggle.activate()
        compare(toggle.label, "Ẩn chi tiết lỗi")
        verify(box.visible)
        compare(findNamed(view, "config-error-detail").text, "127.0.0.1/api/v1/config: badStatus · HTTP 503")
        toggle.activate()
        compare(toggle.label, "Chi tiết lỗi")
        verify(!box.visible)
    }

    function test_longDetailStaysWithinItsBoxAndScrolls() {
        let lines = []
        for (let i = 0; i < 40; ++i)
            lines.push("mirror-" + i + ".example.vn/api/v1/config: connectionError · connection failed · Connection refused by the remote host")
        const view = createTemporaryObject(detailView, this, { detail: lines.join("\n"), open: true })
        const box = findNamed(view, "config-error-box")
        verify(box.width <= 560)
        verify(box.height <= 220)
        verify(box.contentHeight > box.height)
        box.contentY = box.contentHeight - box.height
        verify(box.contentY > 0)
        compare(view.leftPadding, 24)
        compare(view.rightPadding, 24)
        compare(view.topPadding, 8)
    }
}

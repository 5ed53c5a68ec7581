import QtQuick
import QtTest
import Tavirelo

TestCase {
    id: root
    name: "Watch"

    Component {
        id: titlePage
        Item {
            property alias title: title
            Watch { id: title; provider: "watchTestTitleProvider"; arg: "tau-ma" }
        }
    }

    Watch { id: counter; provider: "watchTestCounterProvider" }
    Watch { id: broken; provider: "watchTestBrokenProvider" }
    Watch { id: missing; provider: "watchTestMissingProvider" }
    Watch { id: offline; provider: "watchTestOfflineProvider" }

    function test_pageDisposesItsFamilyMemberWhenDestroyed() {
        const disposedBefore = probe.titlesDisposed().length
        const page = titlePage.createObject(root)
        compare(page.title.value, "Tiêu đề tau-ma")
        verify(page.title.hasValue)
        verify(!page.title.loading)
        compare(page.title.error, "")
        verify(probe.titleExists("tau-ma"))
        page.destroy()
        tryVerify(() => !probe.titleExists("tau-ma"))
        compare(probe.titlesDisposed().slice(disposedBefore), ["tau-ma"])
    }

    function test_argChangeFollowsTheOtherMember() {
        const page = titlePage.createObject(root)
        page.title.arg = "khac"
        compare(page.title.value, "Tiêu đề khac")
        tryVerify(() => !probe.titleExists("tau-ma"))
        verify(probe.titleExists("khac"))
        page.destroy()
        tryVerify(() => !probe.titleExists("khac"))
    }

    function test_notifierMethodsChangeTheValue() {
        compare(counter.value, 0)
        verify(counter.notifier !== null)
        counter.notifier.increment()
        compare(counter.value, 1)
    }

    function test_failuresShowAsErrorText() {
        compare(broken.error, "Không tải được")
        compare(broken.failure.message, "Không tải được")
        verify(broken.failure.isNetwork === undefined)
        verify(!broken.hasValue)
        compare(missing.error, "Không có provider tên \"watchTestMissingProvider\"")
    }

    // A service failure reaches the view with its code and network flag, and the service's own message.
    function test_serviceFailureDetails() {
        compare(offline.failure.code, "NETWORK")
        compare(offline.failure.isNetwork, true)
        compare(offline.failure.message, "Không kết nối được máy chủ.")
        compare(offline.failure.statusCode, null)
        verify(offline.error !== offline.failure.message)
        compare(counter.failure, null)
    }
}

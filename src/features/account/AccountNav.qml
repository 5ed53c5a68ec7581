import QtQuick
import Tavirelo

// The account pages' ways out: opening a link, the sub-pages' back, the sign-out question, signing out another device, the
// tool links and the licence page. Each view that needs them holds one; the devices' sign-outs running are
// counted on the one that lists them.
//
//     AccountNav { id: nav }
//     nav.open(router, "/ho-so")    // pushed above the account page; "/da-tai" replaces it
QtObject {
    // Top-level destinations replace the location; every other location is pushed so that back returns.
    function open(router, location) {
        if (!router)
            return
        if (AccountActions.opensByReplacing(location))
            router.go(location)
        else
            router.push(location, null)
    }

    // The sub-pages' back: pops when a page lies beneath, else goes to the account page.
    function back(router) {
        if (!router)
            return
        if (router.canPop)
            router.pop()
        else
            router.go("/tai-khoan")
    }

    function logout(context) {
        return KxDialogs.showKxConfirmDialog(context, "Đăng xuất khỏi máy này?",
                                             "Bạn cần đăng nhập lại để xem phim. Phim đã tải sẽ không mở được cho tới khi đăng nhập lại.",
                                             "Đăng xuất", { destructive: true }).then(confirmed => {
            if (confirmed)
                return SessionActions.logout(context)
        })
    }

    // The devices whose sign-out runs (id → true): one request per device at a time.
    property var removing: ({})

    function markRemoving(id, on) {
        const next = Object.assign({}, removing)
        if (on)
            next[id] = true
        else
            delete next[id]
        removing = next
    }

    // Signs another device out after the question, unless its sign-out already runs; a failure shows in a
    // snack bar while the page is shown.
    function confirmRemoveDevice(context, device) {
        if (removing[device.id])
            return Promise.resolve()
        const life = { alive: true }
        context.Component.destruction.connect(() => life.alive = false)
        return KxDialogs.showKxConfirmDialog(context, "Đăng xuất thiết bị này?",
                                             device.title + " sẽ phải đăng nhập lại. Phim đã tải trên máy đó sẽ không mở được.",
                                             "Đăng xuất", { destructive: true }).then(confirmed => {
            if (!confirmed || removing[device.id])
                return
            markRemoving(device.id, true)
            AccountActions.signOutDevice(context, device.id, device.current).then(notice => {
                markRemoving(device.id, false)
                if (notice !== "" && life.alive)
                    KxDialogs.showSnackBar(context, notice)
            })
        })
    }

    readonly property string updateIcon: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"><path d="M20 12a8 8 0 11-2.3-5.6M20 4v5h-5"/></svg>'
    readonly property string licenseIcon: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"><path d="M6 3h9l4 4v14H6zM14 3v5h5M9 13h7M9 17h5"/></svg>'

    function toolLinks(context, versionLabel) {
        return [
            { label: "Đo tốc độ mạng", icon: KxIcons.signal, hint: "", route: "/do-toc-do" },
            { label: "Cập nhật ứng dụng", icon: updateIcon, hint: versionLabel, route: "/cap-nhat" },
            { label: "Giấy phép mã nguồn mở", icon: licenseIcon, hint: "", action: () => openLicenses(context) }
        ]
    }

    // The licence page over the current page, with the program's entries and its version (none when unknown).
    function openLicenses(context) {
        const component = Qt.createComponent("qrc:/qt/qml/Tavirelo/LicensesPage.qml")
        if (component.status !== Component.Ready)
            return null
        const page = component.createObject(context, { content: AccountActions.licensePage(context) })
        page.open()
        return page
    }
}

pragma Singleton
import QtQml

// What the announcement's views share: the colours of a level and opening the detail dialog.
//
//     readonly property var colors: AnnouncementViews.colors(announcement.level)
//     AnnouncementViews.showDetail(root, announcement)
QtObject {
    // Background, border, title text and icon of a level, with the icon's name in KxIcons; anything but
    // "warning" is information.
    function colors(level) {
        if (level === "warning")
            return { background: "#ff2a2410", border: "#ff6b5a1e", title: "#fff6da86", icon: "#ffe9c04f", iconName: "alert" }
        return { background: "#ff1e2a22", border: "#ff223027", title: "#fff4f2ed", icon: "#ff6bd34e", iconName: "bell" }
    }

    // Opens the detail dialog over the window of `context`; it removes itself once closed.
    function showDetail(context, announcement) {
        const component = Qt.createComponent("qrc:/qt/qml/Tavirelo/AnnouncementDetailPopup.qml")
        if (component.status !== Component.Ready) {
            console.warn(component.errorString())
            return null
        }
        const popup = component.createObject(context, { announcement: announcement })
        popup.open()
        return popup
    }
}

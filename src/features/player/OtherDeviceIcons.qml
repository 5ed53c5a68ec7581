pragma Singleton
import QtQuick
import Tavirelo

// The drawings of the other-device page, for KxIcon: a screen beside a phone, a monitor and a TV.
QtObject {
    readonly property string head: '<svg viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2.0" stroke-linecap="round" xmlns="http://www.w3.org/2000/svg">'

    readonly property string devices: head + '<rect x="2" y="4" width="13" height="10" rx="1"/><rect x="16" y="7" width="6" height="12" rx="1"/><path d="M5 18h7"/></svg>'
    readonly property string desktop: head + '<rect x="3" y="4" width="18" height="12" rx="1"/><path d="M8 20h8"/><path d="M12 16v4"/></svg>'
    readonly property string tv: head + '<rect x="2" y="4" width="20" height="13" rx="2"/><path d="M8 21h8"/></svg>'

    // The drawing for a device type ("phone", "tv", "desktop"); the pair of screens for any other or none.
    function forType(type) {
        switch (type) {
        case "phone":
            return KxIcons.phone
        case "tv":
            return tv
        case "desktop":
            return desktop
        default:
            return devices
        }
    }
}

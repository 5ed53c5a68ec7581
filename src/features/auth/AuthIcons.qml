pragma Singleton
import QtQuick

// The drawings of the sign-in screens that the kit's icons lack, for KxIcon.
QtObject {
    readonly property string head: '<svg viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2.0" stroke-linecap="round" stroke-linejoin="round" xmlns="http://www.w3.org/2000/svg">'

    readonly property string lockKey: head + '<rect x="4" y="10" width="16" height="11" rx="2"/><path d="M8 10V7a4 4 0 018 0v3"/><path d="M12 14v3"/></svg>'
    readonly property string chevronDown: head + '<path d="M6 9l6 6 6-6"/></svg>'
    readonly property string devices: head + '<rect x="2" y="4" width="13" height="10" rx="1"/><rect x="16" y="7" width="6" height="12" rx="1"/><path d="M5 18h7"/></svg>'
}

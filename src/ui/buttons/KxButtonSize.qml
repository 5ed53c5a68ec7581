pragma Singleton
import QtQuick

// The three button sizes. paddingX is the padding left and right (none above and below); iconSize is
// the size of the leading icon and of the loading spinner.
QtObject {
    readonly property var small: ({ name: "small", height: 36, radius: 10, paddingX: 12, fontSize: 13, iconSize: 16 })
    readonly property var medium: ({ name: "medium", height: 44, radius: 12, paddingX: 20, fontSize: 15, iconSize: 16 })
    readonly property var large: ({ name: "large", height: 52, radius: 14, paddingX: 24, fontSize: 16, iconSize: 18 })
}

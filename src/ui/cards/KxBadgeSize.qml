pragma Singleton
import QtQuick

// The sizes of KxBadge: font size, padding left and right (paddingX) and above and below (paddingY), and
// corner radius. Poster cards use poster, posterDesktop and tag; screens use the others directly.
QtObject {
    readonly property var poster: ({ name: "poster", fontSize: 10, paddingX: 6, paddingY: 2, radius: 5 })
    readonly property var posterDesktop: ({ name: "posterDesktop", fontSize: 11, paddingX: 7, paddingY: 2, radius: 5 })
    readonly property var tag: ({ name: "tag", fontSize: 11, paddingX: 7, paddingY: 3, radius: 6 })
    readonly property var tagDesktop: ({ name: "tagDesktop", fontSize: 12, paddingX: 8, paddingY: 3, radius: 6 })
    readonly property var tagTv: ({ name: "tagTv", fontSize: 13, paddingX: 9, paddingY: 4, radius: 7 })
    readonly property var pill: ({ name: "pill", fontSize: 11, paddingX: 8, paddingY: 2, radius: 10 })
}

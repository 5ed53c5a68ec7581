import QtQuick
import Tavirelo

// The tags of a title in the order the view data gives them (the quality first, then the languages, then
// the episodes), wrapped into as many lines as they need; nothing without tags.
//
// Properties:
//   tags     list of { text, accent }
//   large    the large tag form (font 12) instead of the small one (11)
//   spacing  room between tags, across and between lines
Flow {
    id: root

    property var tags: []
    property bool large: false

    objectName: "movie-tags"
    visible: tags.length > 0
    spacing: 8

    Repeater {
        model: root.tags.length

        DetailTag {
            required property int index

            objectName: "movie-tag-" + index
            // A tag longer than the line is elided rather than drawn past it.
            width: root.width > 0 ? Math.min(implicitWidth, root.width) : implicitWidth
            text: root.tags[index].text
            accent: root.tags[index].accent === true
            large: root.large
        }
    }
}

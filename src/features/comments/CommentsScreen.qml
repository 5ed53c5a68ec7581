import QtQuick
import Tavirelo

// The comments of a title; thread and highlight are null when not given: stands in until the page is built.
PlaceholderPage {
    property string titleAlias
    property var thread
    property var highlight
}

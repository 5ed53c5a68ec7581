import QtQuick
import Tavirelo

// The chapter reader: stands in until the page is built.
PlaceholderPage {
    property string slug
    property int chapter
    property bool listen
}

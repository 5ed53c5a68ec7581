import QtQuick
import Tavirelo

// The image gallery of a title: stands in until the page is built.
PlaceholderPage {
    property string titleAlias
    property int index
}

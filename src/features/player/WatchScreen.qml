import QtQuick
import Tavirelo

// The watch page: stands in until the page is built.
PlaceholderPage {
    property string episodeId
    property string titleAlias
    property bool embedded
    property bool fullScreen
    property int requestSerial
}

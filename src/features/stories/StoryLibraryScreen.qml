import QtQuick
import Tavirelo

// The reader's library: stands in until the page is built.
PlaceholderPage {
    property bool favoritesTab
}

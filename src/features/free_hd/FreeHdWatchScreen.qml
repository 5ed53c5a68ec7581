import QtQuick
import Tavirelo

// The free watch page: stands in until the page is built.
PlaceholderPage {
    property string slug
}

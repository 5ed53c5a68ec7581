import QtQuick
import Tavirelo

// The story page: stands in until the page is built.
PlaceholderPage {
    property string slug
}

import QtQuick
import Tavirelo

// The free title page: stands in until the page is built.
PlaceholderPage {
    property string slug
}

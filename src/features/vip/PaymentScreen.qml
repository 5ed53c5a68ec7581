import QtQuick
import Tavirelo

// The payment order page: stands in until the page is built.
PlaceholderPage {
    property string order
}

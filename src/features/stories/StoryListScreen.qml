import QtQuick
import Tavirelo

// The story list, of one author when given: stands in until the page is built.
PlaceholderPage {
    property string author
}

import QtQuick
import Tavirelo

// The TV sign-in approval page: stands in until the page is built.
PlaceholderPage {
    property string code
}

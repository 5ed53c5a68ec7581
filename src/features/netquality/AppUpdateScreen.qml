import QtQuick
import Tavirelo

// The app update page: stands in until the page is built.
PlaceholderPage {
}

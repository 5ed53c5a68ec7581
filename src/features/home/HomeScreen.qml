import QtQuick
import Tavirelo

// The home page: stands in until the page is built.
PlaceholderPage {
}

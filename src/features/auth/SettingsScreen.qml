import QtQuick
import Tavirelo

// The app settings page: stands in until the page is built.
PlaceholderPage {
}

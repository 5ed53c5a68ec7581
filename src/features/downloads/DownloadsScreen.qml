import QtQuick
import Tavirelo

// The downloads page: stands in until the page is built.
PlaceholderPage {
}

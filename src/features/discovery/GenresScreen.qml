import QtQuick
import Tavirelo

// The genre page: stands in until the page is built.
PlaceholderPage {
}

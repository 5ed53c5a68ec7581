import QtQuick
import Tavirelo

// The shop: stands in until the page is built.
PlaceholderPage {
}

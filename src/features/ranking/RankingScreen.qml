import QtQuick
import Tavirelo

// The ranking page: stands in until the page is built.
PlaceholderPage {
}

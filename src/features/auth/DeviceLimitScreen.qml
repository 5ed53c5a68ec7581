import QtQuick
import Tavirelo

// The device limit page: stands in until the page is built.
PlaceholderPage {
}

import QtQuick
import Tavirelo

// The "watching on another device" page: stands in until the page is built.
PlaceholderPage {
}

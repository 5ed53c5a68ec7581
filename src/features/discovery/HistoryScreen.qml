import QtQuick
import Tavirelo

// The watch history page: stands in until the page is built.
PlaceholderPage {
}

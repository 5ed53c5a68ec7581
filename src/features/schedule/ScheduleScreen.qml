import QtQuick
import Tavirelo

// The schedule page: stands in until the page is built.
PlaceholderPage {
}

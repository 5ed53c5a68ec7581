import QtQuick
import Tavirelo

// The search page: stands in until the page is built.
PlaceholderPage {
}

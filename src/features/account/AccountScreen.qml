import QtQuick
import Tavirelo

// The account page: stands in until the page is built.
PlaceholderPage {
}

import QtQuick
import Tavirelo

// The registration page: stands in until the page is built.
PlaceholderPage {
}

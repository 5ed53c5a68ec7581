import QtQuick
import Tavirelo

// The TV sign-in page: stands in until the page is built.
PlaceholderPage {
}

import QtQuick
import Tavirelo

// The TV account sign-in page: stands in until the page is built.
PlaceholderPage {
}

import QtQuick
import Tavirelo

// The sign-in page: stands in until the page is built.
PlaceholderPage {
}

import QtQuick
import Tavirelo

// The profile page: stands in until the page is built.
PlaceholderPage {
}

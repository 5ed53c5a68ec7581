import QtQuick
import Tavirelo

// The devices page: stands in until the page is built.
PlaceholderPage {
}

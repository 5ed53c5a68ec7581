import QtQuick
import Tavirelo

// The security page: stands in until the page is built.
PlaceholderPage {
}

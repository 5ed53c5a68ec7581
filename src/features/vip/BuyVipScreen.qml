import QtQuick
import Tavirelo

// The VIP purchase page: stands in until the page is built.
PlaceholderPage {
}

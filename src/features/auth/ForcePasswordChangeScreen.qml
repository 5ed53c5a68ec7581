import QtQuick
import Tavirelo

// The forced password change page: stands in until the page is built.
PlaceholderPage {
}

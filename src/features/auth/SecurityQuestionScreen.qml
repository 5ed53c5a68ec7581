import QtQuick
import Tavirelo

// The security question page: stands in until the page is built.
PlaceholderPage {
}

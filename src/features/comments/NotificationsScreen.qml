import QtQuick
import Tavirelo

// The notifications page: stands in until the page is built.
PlaceholderPage {
}

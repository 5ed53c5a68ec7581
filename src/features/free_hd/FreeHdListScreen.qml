import QtQuick
import Tavirelo

// The free catalogue: stands in until the page is built.
PlaceholderPage {
}

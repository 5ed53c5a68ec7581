import QtQuick
import Tavirelo

// The favourites page: stands in until the page is built.
PlaceholderPage {
}

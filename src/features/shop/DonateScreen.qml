import QtQuick
import Tavirelo

// The donation page: stands in until the page is built.
PlaceholderPage {
}

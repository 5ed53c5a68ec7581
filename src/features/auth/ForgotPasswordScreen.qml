import QtQuick
import Tavirelo

// The forgotten password page: stands in until the page is built.
PlaceholderPage {
}

import QtQuick
import Tavirelo

// The payment history: stands in until the page is built.
PlaceholderPage {
}

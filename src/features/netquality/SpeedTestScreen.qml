import QtQuick
import Tavirelo

// The speed test; rates is a list of {variant, kbps}: stands in until the page is built.
PlaceholderPage {
    property var rates
}

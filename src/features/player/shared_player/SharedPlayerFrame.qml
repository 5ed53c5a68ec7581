import QtQuick
import Tavirelo

// The rectangle in which the in-page player is seen outside full screen: on the title page, and (mini) in the
// mini window. Stands as a black box until its views are built.
Rectangle {
    property bool mini
    // Tapping a message or the mini video opens the title page (the mini window); not on the title page.
    property bool openable
    // The title page's back button (phone layout).
    property bool backShown

    signal open()
    signal back()

    color: "black"
}

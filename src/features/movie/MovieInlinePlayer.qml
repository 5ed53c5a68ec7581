import QtQuick
import Tavirelo

// What the title page shows in its player slot while the shared player plays the title: a black box while
// the player fills the window ("black", "movie-player-black"), else the shared player's frame ("frame").
//
// Properties:
//   mode       "black" or "frame"
//   backShown  the frame shows its back button
// Signals:
//   back()     the frame's back button was pressed
Item {
    id: root

    property string mode: "frame"
    property bool backShown: false

    signal back()

    Loader {
        anchors.fill: parent
        sourceComponent: root.mode === "black" ? blackBox : frame
    }

    Component {
        id: blackBox

        Rectangle {
            objectName: "movie-player-black"
            color: "black"
        }
    }

    Component {
        id: frame

        SharedPlayerFrame {
            mini: false
            backShown: root.backShown
            onBack: root.back()
        }
    }
}

import QtQuick

// The text of the in-page player's overlays: the player's text, medium unless told otherwise.
PlayerText {
    property int weight: Font.Medium

    font.weight: weight
}

import QtQuick

// The coloured square before a figure of the storage card.
Rectangle {
    width: 10
    height: 10
    radius: 2
}

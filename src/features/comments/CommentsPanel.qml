import QtQuick

// The comments block of a title page; it shows nothing yet.
Item {
    property string movieId
    property string alias
    property bool compact: false
}

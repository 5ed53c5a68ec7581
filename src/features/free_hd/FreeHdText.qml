import QtQuick

// The text of the free catalogue pages: the app font, plain text (the service's names and descriptions are
// never read as markup), light on the dark page unless told otherwise.
Text {
    textFormat: Text.PlainText
    font.family: "BeVietnamPro"
    font.pixelSize: 14
    color: "#fff4f2ed"
}

import QtQuick
import Tavirelo

// The general error of a sign-in form, announced by screen readers when it shows or changes.
KxText {
    property string message

    objectName: "auth-error"
    text: message
    wrapMode: Text.Wrap
    textStyle: AuthText.error

    Accessible.role: Accessible.AlertMessage
    Accessible.name: message
}

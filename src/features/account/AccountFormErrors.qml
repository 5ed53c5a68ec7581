import QtQuick

// What an account form shows after a submit: the errors of FormErrors (a message by field key, one general
// message that may ask for a new sign-in) and the success message.
QtObject {
    property var fields: ({})
    property string general
    property bool signInAgain: false
    property string success

    function errorOf(key) {
        return fields[key] || ""
    }

    function hasFieldErrors(errors) {
        return Object.keys(errors.fields).length > 0
    }

    // Shows FormErrors as views see them; the success message goes.
    function show(errors) {
        fields = errors.fields
        general = errors.general
        signInAgain = errors.signInAgain
        success = ""
    }

    // Editing a field with a message, or while the success message shows, drops that message and the
    // success message.
    function clearField(key) {
        if (errorOf(key) === "" && success === "")
            return
        const next = Object.assign({}, fields)
        delete next[key]
        fields = next
        success = ""
    }
}

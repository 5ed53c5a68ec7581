import QtQuick

// A gold text link with a button's behaviour, or a red one when `danger`.
KxButtonBase {
    property bool danger: false

    weight: Font.DemiBold
    colors: KxButtonColors.text(danger)
    size: KxButtonSize.small
    fontSize: 13
    radius: 10
    fullWidth: false
    loading: false
    autofocus: false
}

import QtQuick

// A transparent button with a thin border (a stronger one when `strong`); its medium size uses 14 px text.
KxButtonBase {
    property bool strong: false

    weight: Font.DemiBold
    colors: KxButtonColors.outline(strong)
    fontSize: size === KxButtonSize.medium ? 14 : size.fontSize
    autofocus: false
}

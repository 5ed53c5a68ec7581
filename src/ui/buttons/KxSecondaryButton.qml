import QtQuick

// A quiet filled button in one of two tones: "alt" (the raised surface) or "high" (a step lighter).
KxButtonBase {
    property string tone: "alt"

    weight: Font.DemiBold
    colors: KxButtonColors.secondary(tone)
    icon: ""
    autofocus: false
}

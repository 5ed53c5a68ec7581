pragma Singleton
import QtQuick
import Tavirelo

// The text styles of the sign-in family of screens. `small`, `note` and `body155` are muted; a screen
// that wants them in another colour builds a KxTextStyle with the same size, weight and line height.
QtObject {
    readonly property KxTextStyle body: KxTextStyles.body
    readonly property KxTextStyle label: KxTextStyles.inputLabel
    readonly property KxTextStyle heading: KxTextStyle { weight: 700; size: 24; lineHeight: 1.25 }
    readonly property KxTextStyle headingBold: KxTextStyle { weight: 800; size: 24; lineHeight: 1.2 }
    readonly property KxTextStyle headingDesktop: KxTextStyle { weight: 800; size: 28; lineHeight: 1.2 }
    readonly property KxTextStyle dialogHeading: KxTextStyle { weight: 800; size: 20; lineHeight: 1.25 }
    readonly property KxTextStyle error: KxTextStyle { weight: 400; size: 13; lineHeight: 1.45; color: "#ffff8a65" }
    readonly property KxTextStyle small: KxTextStyle { weight: 400; size: 13; lineHeight: 1.5; color: "#ffa4aea7" }
    readonly property KxTextStyle note: KxTextStyle { weight: 400; size: 12; lineHeight: 1.5; color: "#ffa4aea7" }
    readonly property KxTextStyle body155: KxTextStyle { weight: 400; size: 14; lineHeight: 1.55; color: "#ffa4aea7" }
}

pragma Singleton
import QtQuick

// The shared text styles, all in Be Vietnam Pro. Components that need a one-off style build a
// KxTextStyle of their own with the same recipe.
QtObject {
    readonly property KxTextStyle heroTitleTv: KxTextStyle { weight: 800; size: 44; lineHeight: 1.1 }
    readonly property KxTextStyle heroTitleDesktop: KxTextStyle { weight: 800; size: 34; lineHeight: 1.1 }
    readonly property KxTextStyle heroTitle: KxTextStyle { weight: 800; size: 22; lineHeight: 1.15 }
    readonly property KxTextStyle dialogTitleTv: KxTextStyle { weight: 800; size: 28 }
    readonly property KxTextStyle dialogTitleDesktop: KxTextStyle { weight: 800; size: 22 }
    readonly property KxTextStyle pageHeading: KxTextStyle { weight: 800; size: 24 }
    readonly property KxTextStyle pageTitle: KxTextStyle { weight: 700; size: 20 }
    readonly property KxTextStyle sectionTitle: KxTextStyle { weight: 700; size: 17 }
    readonly property KxTextStyle itemTitle: KxTextStyle { weight: 600; size: 14 }
    readonly property KxTextStyle itemMeta: KxTextStyle { weight: 400; size: 12; color: "#ffa4aea7" }
    readonly property KxTextStyle body: KxTextStyle { weight: 400; size: 14; color: "#ffa4aea7"; lineHeight: 1.5 }
    readonly property KxTextStyle synopsis: KxTextStyle { weight: 400; size: 14; color: "#ffb8c1ba"; lineHeight: 1.55 }
    readonly property KxTextStyle button: KxTextStyle { weight: 700; size: 15 }
    readonly property KxTextStyle buttonSmall: KxTextStyle { weight: 600; size: 13 }
    readonly property KxTextStyle link: KxTextStyle { weight: 600; size: 13; color: "#ffe9c04f" }
    readonly property KxTextStyle navLabel: KxTextStyle { weight: 500; size: 11; color: "#ffa4aea7" }
    readonly property KxTextStyle input: KxTextStyle { weight: 400; size: 15 }
    readonly property KxTextStyle inputLabel: KxTextStyle { weight: 600; size: 13; color: "#ffc8d0ca" }
    readonly property KxTextStyle inputHint: KxTextStyle { weight: 400; size: 15; color: "#ff7f8a82" }
    readonly property KxTextStyle inputHelper: KxTextStyle { weight: 400; size: 12; color: "#ff7f8a82" }
    readonly property KxTextStyle inputError: KxTextStyle { weight: 400; size: 13; color: "#ffff8a65" }
}

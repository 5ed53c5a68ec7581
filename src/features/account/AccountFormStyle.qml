pragma Singleton
import QtQuick

// The two looks of the account forms: `phone` and `desktopStyle`; `of(desktop)` picks one. Text styles are
// given as weight and size.
QtObject {
    readonly property var phone: ({
        desktop: false,
        cardRadius: 16,
        paddingX: 16,
        paddingY: 16,
        gap: 12,
        titleWeight: 700,
        titleSize: 15,
        labelWeight: 400,
        labelSize: 13,
        fieldHeight: 44,
        fieldRadius: 10
    })
    readonly property var desktopStyle: ({
        desktop: true,
        cardRadius: 20,
        paddingX: 32,
        paddingY: 28,
        gap: 14,
        titleWeight: 800,
        titleSize: 22,
        labelWeight: 600,
        labelSize: 13,
        fieldHeight: 46,
        fieldRadius: 11
    })

    function of(desktop) {
        return desktop ? desktopStyle : phone
    }
}

import QtQuick
import Tavirelo

// A dark card of the account forms: the title (a heading), then its views one under the other, the style's
// gap apart and stretched to its width; a thin border in the desktop style.
Rectangle {
    id: root

    property var style: AccountFormStyle.phone
    property string title
    default property alias content: body.data

    implicitHeight: column.implicitHeight + 2 * style.paddingY
    radius: style.cardRadius
    color: KxTheme.surfaceLow
    border.width: style.desktop ? 1 : 0
    border.color: KxTheme.border

    Column {
        id: column
        x: root.style.paddingX
        y: root.style.paddingY
        width: root.width - 2 * root.style.paddingX
        spacing: root.style.gap

        KxText {
            width: parent.width
            text: root.title
            wrapMode: Text.Wrap
            textStyle: KxTextStyle { weight: root.style.titleWeight; size: root.style.titleSize }
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        AccountStack {
            id: body
            width: parent.width
            spacing: root.style.gap
        }
    }
}

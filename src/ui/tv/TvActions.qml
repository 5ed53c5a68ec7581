import QtQuick

// The action bar of TV pages: its views left to right at their natural widths, wrapping to new rows,
// 20 apart in a row and 16 between rows.
Item {
    id: root

    default property list<Item> actions

    readonly property real columnGap: 20
    readonly property real rowGap: 16

    implicitWidth: flow.implicitWidth - columnGap
    implicitHeight: Math.max(0, flow.implicitHeight - rowGap)

    // Each cell carries the gaps after it; the flow is one gap wider than the bar, so that the last
    // cell of a row may end exactly at the bar's edge.
    Flow {
        id: flow
        width: root.width + root.columnGap

        Repeater {
            model: root.actions.length
            Item {
                required property int index
                width: fit.width + root.columnGap
                height: fit.height + root.rowGap
                TvFit { id: fit; child: root.actions[index] }
            }
        }
    }
}

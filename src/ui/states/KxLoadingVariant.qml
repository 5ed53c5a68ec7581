pragma Singleton
import QtQuick

// The two shapes of KxLoadingState: a grid of poster skeletons, or a column of list-row skeletons.
QtObject {
    readonly property string posterGrid: "posterGrid"
    readonly property string list: "list"
}

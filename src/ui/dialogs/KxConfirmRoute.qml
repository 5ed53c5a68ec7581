import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Tavirelo

// One open question of KxDialogs.showKxConfirmDialog: a bottom sheet on phone, a modal dialog centred in the
// window on desktop and TV, over the barrier of its layout. `answered` comes exactly once: when the sheet or
// dialog has closed (true only through the confirm button), or with false when the place it was shown in goes
// away first. The route then removes itself.
Item {
    id: route

    // { title, message, confirmLabel, cancelLabel, destructive, layout ("" for the layout of this place) }
    required property var question
    property bool confirmed: false
    property bool done: false
    readonly property string layout: question.layout !== "" ? question.layout : KxLayout.layout

    signal answered(bool confirmed)

    function open() {
        const shown = (layout === "phone" ? sheet : dialog).createObject(route)
        shown.closed.connect(() => {
            if (!route)
                return  // closed while the route itself goes away: answered from onDestruction
            route.finish()
            route.destroy()
        })
        shown.open()
    }

    function finish() {
        if (done)
            return
        done = true
        answered(confirmed)
    }

    Component.onDestruction: finish()

    component Question: KxConfirmDialog {
        focus: true
        title: route.question.title
        message: route.question.message
        confirmLabel: route.question.confirmLabel
        cancelLabel: route.question.cancelLabel
        destructive: route.question.destructive
        layout: route.layout
    }

    Component {
        id: sheet

        Drawer {
            id: drawer

            edge: Qt.BottomEdge
            width: parent ? parent.width : 0
            height: contentItem.implicitHeight
            modal: true
            dim: true
            interactive: true
            focus: true
            padding: 0
            topPadding: 0
            background: Item {}

            contentItem: Question {
                windowWidth: drawer.width
                confirmAction: () => { route.confirmed = true; drawer.close() }
                cancelAction: () => drawer.close()
            }
        }
    }

    Component {
        id: dialog

        T.Popup {
            id: popup

            parent: T.Overlay.overlay
            anchors.centerIn: parent
            modal: true
            dim: true
            focus: true
            implicitWidth: contentWidth + leftPadding + rightPadding
            implicitHeight: contentHeight + topPadding + bottomPadding
            padding: 0
            closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
            T.Overlay.modal: Rectangle { color: route.layout === "tv" ? KxTheme.scrimTv : KxTheme.scrimDialog }

            contentItem: Question {
                windowWidth: popup.parent ? popup.parent.width : 0
                confirmAction: () => { route.confirmed = true; popup.close() }
                cancelAction: () => popup.close()
            }
        }
    }
}

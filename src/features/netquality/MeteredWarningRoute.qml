import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Tavirelo

// One metered warning of MeteredWarning: asks whether a warning is due, then shows the phone sheet, the
// desktop box or (tv) the TV dialog over the barrier of its layout. `answered` comes exactly once: with
// { choice: "watch", restart: false } at once when no warning is due, with the viewer's decision, or with
// null when the warning was closed any other way or the place it was shown in went away. The phone and
// desktop forms record the decision themselves; the TV form leaves that to its caller.
Item {
    id: route

    // The episode's values (MeteredWarningRules.model); on TV also allowDownload.
    required property var params
    property bool tv: false
    property var decision: null
    readonly property string layout: KxLayout.layout
    // Outlives the route, for the answers that arrive after it went away.
    readonly property var life: ({ done: false })

    signal answered(var decision)

    function start() {
        const life = route.life
        MeteredWarningRules.needed(route).then(info => {
            if (life.done)
                return
            if (!info) {
                route.finish({ choice: "watch", restart: false })
                route.destroy()
                return
            }
            route.show(info)
        })
    }

    function show(info) {
        const model = MeteredWarningRules.model(params, info, tv ? "tv" : layout)
        const properties = tv
            ? { text: MeteredWarningRules.tvText(model, info, params.heaviestLabel || "4K"), model: model }
            : { model: model }
        const shown = (tv ? tvDialog : layout === "phone" ? sheet : dialog).createObject(route, properties)
        shown.closed.connect(() => {
            if (!route)
                return  // closed while the route itself goes away: answered from onDestruction
            route.finish(route.decision)
            route.destroy()
        })
        shown.open()
    }

    function finish(decision) {
        if (life.done)
            return
        life.done = true
        answered(decision)
    }

    Component.onDestruction: finish(null)

    Component {
        id: sheet

        Drawer {
            id: drawer

            required property var model

            edge: Qt.BottomEdge
            width: parent ? parent.width : 0
            height: contentItem.implicitHeight
            modal: true
            dim: true
            interactive: true
            focus: true
            padding: 0
            background: Item {}

            contentItem: MeteredWarningDialog {
                focus: true
                model: drawer.model
                layout: "phone"
                windowWidth: drawer.width
                onDecision: (decision, dontAskAgain) => {
                    MeteredWarningRules.record(route, decision, dontAskAgain)
                    route.decision = decision
                    drawer.close()
                }
                onCancel: () => drawer.close()
            }
        }
    }

    Component {
        id: dialog

        T.Popup {
            id: popup

            required property var model

            parent: T.Overlay.overlay
            anchors.centerIn: parent
            modal: true
            dim: true
            focus: true
            implicitWidth: contentWidth
            implicitHeight: contentHeight
            padding: 0
            closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
            T.Overlay.modal: Rectangle { color: route.layout === "tv" ? KxTheme.scrimTv : KxTheme.scrimDialog }

            contentItem: MeteredWarningDialog {
                focus: true
                model: popup.model
                layout: "desktop"
                windowWidth: popup.parent ? popup.parent.width : 0
                windowHeight: popup.parent ? popup.parent.height : 0
                onDecision: (decision, dontAskAgain) => {
                    MeteredWarningRules.record(route, decision, dontAskAgain)
                    route.decision = decision
                    popup.close()
                }
                onCancel: () => popup.close()
            }
        }
    }

    Component {
        id: tvDialog

        T.Popup {
            id: tvPopup

            required property var model
            required property var text

            parent: T.Overlay.overlay
            anchors.centerIn: parent
            modal: true
            dim: true
            focus: true
            padding: 0
            implicitWidth: Math.min(720, parent ? parent.width - 48 : 720)
            implicitHeight: Math.min(tvContent.implicitHeight, parent ? parent.height - 48 : tvContent.implicitHeight)
            closePolicy: T.Popup.CloseOnEscape
            T.Overlay.modal: Rectangle { color: KxTheme.scrimTv }

            contentItem: Flickable {
                contentWidth: tvContent.width
                contentHeight: tvContent.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                focus: true

                TvMeteredWarningDialog {
                    id: tvContent
                    width: tvPopup.width
                    focus: true
                    text: tvPopup.text
                    perMinuteBytes: tvPopup.model.perMinuteBytes
                    allowDownload: route.params.allowDownload !== false
                    onDecision: decision => {
                        route.decision = decision
                        tvPopup.close()
                    }
                    onCancel: () => tvPopup.close()
                }
            }
        }
    }
}

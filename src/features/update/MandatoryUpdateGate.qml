import QtQuick
import QtQuick.Controls
import Tavirelo

// The result of the start-up update check around every page: a mandatory release blocks the app behind the
// update card; an optional one is offered once with "Để sau" and "Bỏ qua bản này"; anything else (the check
// still running, nothing newer, a failed check) shows the page unchanged. The page stays in place behind an
// overlay, inert: no pointer, no keyboard focus, nothing for assistive technology.
Item {
    id: root

    // The wrapped page.
    property Component child: null
    // The optional prompt was put aside in this gate's lifetime.
    property bool dismissed: false

    readonly property var status: checkWatch.hasValue ? checkWatch.value : ({ kind: "none" })
    readonly property bool mandatory: status.kind === "mandatory"
    readonly property bool blocking: mandatory || (status.kind === "optional" && !dismissed)

    function later() {
        dismissed = true
    }
    function skip() {
        const release = status.release
        dismissed = true
        UpdateActions.skip(root, release)  // a failure to store is ignored: the prompt is gone either way
    }

    Watch { id: checkWatch; provider: "startupUpdateCheckProvider" }

    Loader {
        objectName: "update-gate-child"
        anchors.fill: parent
        sourceComponent: root.child
        enabled: !root.blocking
        Accessible.ignored: root.blocking
    }

    Loader {
        anchors.fill: parent
        active: root.blocking
        sourceComponent: overlay
    }

    Component {
        id: overlay

        Rectangle {
            objectName: root.mandatory ? "mandatory-update-gate" : "optional-update-prompt"
            color: KxTheme.scrimSheet

            // Pointer input stops here.
            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                acceptedButtons: Qt.AllButtons
                onWheel: wheel => wheel.accepted = true
            }

            Flickable {
                id: scroller
                anchors.fill: parent
                contentWidth: width
                contentHeight: Math.max(height, keeper.height + 48)
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                ScrollBar.vertical: ScrollBar {}

                KxFocusKeeper {
                    id: keeper
                    interval: 400
                    x: (scroller.width - width) / 2
                    y: Math.max(24, (scroller.height - height) / 2)
                    width: Math.min(460, scroller.width - 32)
                    height: card.implicitHeight
                    Accessible.role: Accessible.Dialog
                    Accessible.name: "Có bản cập nhật"

                    UpdateCard {
                        id: card
                        width: parent.width
                        height: implicitHeight
                        release: root.status.release
                        laterAction: root.mandatory ? null : () => root.later()
                        skipAction: root.mandatory ? null : () => root.skip()
                    }
                }
            }
        }
    }
}

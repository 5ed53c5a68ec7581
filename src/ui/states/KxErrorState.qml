import QtQuick
import Tavirelo

// What a screen shows after a failure: the alert icon on a red tile, the title and detail, and a retry
// button when a retry action is given (on TV a focused TV button that is disabled while retrying, elsewhere
// an outline button that shows its spinner while retrying). Announced as an alert as soon as it shows.
KxStateMessage {
    id: root

    property var retryAction: null
    property string retryLabel: "Thử lại"
    property bool retrying: false

    icon: KxIcons.alert
    iconColor: KxTheme.error
    tileColor: KxTheme.errorFill
    actionView: retryAction === null ? null : tv ? tvRetry : retry

    Component {
        id: tvRetry

        KxTvButton {
            objectName: "kx-retry"
            label: root.retryLabel
            paddingX: 26
            autofocus: true
            action: root.retrying ? null : root.retryAction
        }
    }
    Component {
        id: retry

        KxOutlineButton {
            objectName: "kx-retry"
            label: root.retryLabel
            size: KxButtonSize.medium
            paddingX: 18
            action: root.retryAction
            loading: root.retrying
        }
    }

    Accessible.role: Accessible.AlertMessage
    Accessible.name: detail === "" ? title : title + ". " + detail
}

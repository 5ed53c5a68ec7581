import QtQuick
import Tavirelo

// The donation form: the goal chips when the fund has goals, the amount with its hint or error, the quick
// amounts and the create button.
Column {
    id: root

    required property DonateFlow flow
    readonly property var progress: flow.progress
    readonly property var goals: progress ? progress.goals : []

    objectName: "donate-form"
    spacing: 12

    KxText {
        visible: root.goals.length > 0
        text: "Chọn quỹ muốn đóng góp"
        textStyle: KxTextStyles.sectionTitle
        color: KxTheme.textPrimary
    }
    Flow {
        width: parent.width
        visible: root.goals.length > 0
        spacing: 8

        Repeater {
            model: root.goals

            KxFilterChip {
                required property var modelData

                objectName: "donate-goal-" + modelData.key
                layout: "phone"
                label: modelData.open ? modelData.name : modelData.name + " (đã đủ)"
                selected: root.flow.chosenGoal === modelData.key
                enabled: modelData.open
                opacity: enabled ? 1 : 0.5
                action: () => root.flow.chooseGoal(modelData.key)
            }
        }
    }
    Row {
        width: parent.width
        spacing: 8

        KxTextField {
            id: field

            objectName: "donate-amount"
            width: parent.width - suffix.width - parent.spacing
            label: "Số tiền muốn đóng góp (đồng)"
            inputMethodHints: Qt.ImhDigitsOnly
            validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
            maximumLength: 12
            text: root.flow.amountText
            error: root.flow.errorText
            onChanged: text => root.flow.amountText = text
        }
        KxText {
            id: suffix

            anchors.bottom: parent.bottom
            anchors.bottomMargin: field.hasError ? 40 : 14
            text: "đ"
            textStyle: KxTextStyles.input
            color: KxTheme.textMuted
        }
    }
    KxText {
        objectName: "donate-hint"
        width: parent.width
        visible: root.flow.errorText === ""
        text: root.flow.hintText
        textStyle: KxTextStyles.inputHelper
    }
    Flow {
        width: parent.width
        spacing: 8

        Repeater {
            model: [20000, 50000, 100000, 200000, 500000]

            KxFilterChip {
                required property int modelData

                objectName: "donate-quick-" + modelData
                layout: "phone"
                label: KxFormat.thousands(modelData) + " đ"
                action: () => root.flow.amountText = String(modelData)
            }
        }
    }
    KxPrimaryButton {
        objectName: "donate-create"
        width: parent.width
        fullWidth: true
        label: root.flow.busy ? "" : root.flow.createLabel
        loading: root.flow.busy
        action: root.flow.busy ? null : () => root.flow.create()
    }
}

import QtQuick
import QtQuick.Controls
import Tavirelo

// "/xac-nhan-tv": a signed-in user approves a TV's sign-in by the code it shows. The code is typed (or
// comes in the address), the service tells which TV asks, and the user confirms explicitly; at the
// device limit the user may replace the account's TV. Nothing is stored.
Item {
    id: root
    objectName: "tv-approve"

    property string code
    property var routeState: ({})

    readonly property bool desktop: KxLayout.isDesktop
    readonly property bool switchedOff: switchWatch.hasValue && switchWatch.value === "off"
    readonly property var router: routerWatch.hasValue ? routerWatch.value : null

    // "input", "confirm", "success" or "deviceLimit".
    property string phase: "input"
    property string currentCode
    property string inputError
    property string approveError
    property bool busy: false
    property string approvedName
    property string existingTv
    // The look-up's answer: {} without details, else {name, currentTv}; null while none.
    property var lookup: null
    property bool lookupBusy: false
    property int lookupGeneration: 0
    property bool shown: true

    readonly property string currentTv: lookup && lookup.currentTv ? lookup.currentTv : ""

    function goBack() {
        if (!router)
            return
        if (router.canPop)
            router.pop()
        else
            router.go("/tai-khoan")
    }

    function next() {
        const normal = TvCodeInput.normalize(codeField.text)
        if (normal === "")
            inputError = "Mã gồm 8 ký tự, ví dụ ABCD-EFGH"
        else
            toConfirm(normal)
    }

    function toConfirm(normal) {
        currentCode = normal
        inputError = ""
        approveError = ""
        phase = "confirm"
        startLookup(normal)
    }

    function backToInput(error) {
        codeField.text = currentCode
        inputError = error
        phase = "input"
    }

    function startLookup(normal) {
        const generation = ++lookupGeneration
        lookup = null
        lookupBusy = true
        TvApproval.lookup(root, normal, found => {
            if (!root.shown || generation !== root.lookupGeneration || root.phase !== "confirm")
                return
            root.lookupBusy = false
            if (found.notFound)
                root.backToInput(found.error)
            else
                root.lookup = found
        })
    }

    function cancel() {
        phase = "input"
        approveError = ""
        existingTv = ""
        lookup = null
        lookupBusy = false
        ++lookupGeneration
        codeField.text = currentCode
    }

    function approve(replaceDevice) {
        if (currentCode === "" || busy)
            return
        busy = true
        approveError = ""
        TvApproval.approve(root, currentCode, replaceDevice).then(answer => {
            if (!root.shown)
                return
            root.busy = false
            if (answer.approved) {
                root.approvedName = answer.name !== "" ? answer.name : (root.lookup && root.lookup.name ? root.lookup.name : "")
                root.phase = "success"
            } else if (answer.existingTv !== undefined) {
                root.existingTv = answer.existingTv
                root.phase = "deviceLimit"
            } else if (answer.notFound) {
                root.backToInput(answer.error)
            } else {
                root.approveError = answer.error
            }
        })
    }

    Component.onCompleted: {
        if (switchedOff)
            return
        const fromAddress = TvCodeInput.fromQr(code.trim())
        if (fromAddress !== "")
            toConfirm(fromAddress)
        else if (code.trim() !== "")
            inputError = "Mã không đúng hoặc đã hết hạn"
    }
    Component.onDestruction: shown = false

    Watch { id: switchWatch; provider: "tvLoginSwitchProvider" }
    Watch { id: routerWatch; provider: "routerProvider" }

    Rectangle {
        anchors.fill: parent
        color: KxTheme.background
    }

    // Switched off: the phone form of the empty state under the top bar.
    Item {
        anchors.fill: parent
        visible: root.switchedOff

        KxTopBar {
            id: offBar
            width: parent.width
            title: "Đăng nhập TV"
            backAction: () => root.goBack()
        }
        KxEmptyState {
            objectName: "tv-approve-off"
            anchors { top: offBar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
            layout: "phone"
            icon: KxIcons.kxScreen
            title: "Đăng nhập TV chưa sẵn sàng"
            detail: "Tính năng này đang tắt. Bạn quay lại sau nhé."
        }
    }

    KxTopBar {
        id: phoneBar
        width: parent.width
        visible: !root.switchedOff && !root.desktop
        height: visible ? implicitHeight : 0
        title: "Đăng nhập TV"
        backAction: () => root.goBack()
    }

    Flickable {
        id: flickable
        anchors { top: phoneBar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        visible: !root.switchedOff
        flickableDirection: Flickable.VerticalFlick
        clip: true
        contentWidth: width
        contentHeight: page.implicitHeight
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: page
            readonly property real sidePadding: root.desktop ? 32 : 16
            x: sidePadding
            width: flickable.width - 2 * sidePadding
            topPadding: root.desktop ? 20 : 18
            bottomPadding: root.desktop ? 40 : 24
            spacing: 20

            Row {
                visible: root.desktop
                width: Math.min(1240, page.width)
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 14

                KxIconButton {
                    objectName: "tv-approve-back"
                    anchors.verticalCenter: parent.verticalCenter
                    icon: KxIcons.back
                    label: "Quay lại"
                    size: 40
                    action: () => root.goBack()
                }
                KxText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Đăng nhập TV"
                    textStyle: KxTextStyle { weight: 800; size: 28 }
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
            }

            Column {
                id: content
                objectName: "tv-approve-content"
                width: Math.min(480, page.width)
                anchors.horizontalCenter: parent.horizontalCenter
                // On the phone the buttons sit at the bottom of the visible area.
                readonly property real minimumHeight: root.desktop ? 0
                    : Math.max(0, Math.min(4000, flickable.height - 42 - page.topPadding - page.bottomPadding))
                spacing: 0

                // The input phase.
                Column {
                    id: inputPhase
                    visible: root.phase === "input"
                    width: parent.width
                    spacing: 10

                    KxText {
                        text: "Nhập mã trên TV"
                        textStyle: KxTextStyle { weight: 600; size: 15 }
                    }
                    Rectangle {
                        width: parent.width
                        height: 60
                        radius: 14
                        color: KxTheme.surface
                        border.width: codeField.activeFocus || root.inputError !== "" ? 2 : 1
                        border.color: root.inputError !== "" ? KxTheme.error : codeField.activeFocus ? KxTheme.gold : KxTheme.border

                        TextInput {
                            id: codeField
                            objectName: "tv-code-field"
                            anchors.fill: parent
                            anchors.margins: 8
                            focus: root.phase === "input"
                            horizontalAlignment: TextInput.AlignHCenter
                            verticalAlignment: TextInput.AlignVCenter
                            font.family: "BeVietnamPro"
                            font.pixelSize: 28
                            font.weight: Font.Bold
                            font.letterSpacing: 8
                            color: KxTheme.textPrimary
                            selectionColor: KxTheme.gold
                            inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase | Qt.ImhSensitiveData | Qt.ImhUppercaseOnly
                            EnterKey.type: Qt.EnterKeyDone
                            Accessible.name: "Mã trên TV"
                            onTextEdited: {
                                const formatted = TvCodeInput.format(text)
                                if (formatted !== text) {
                                    text = formatted
                                    cursorPosition = text.length
                                }
                                root.inputError = ""
                            }
                            onAccepted: root.next()

                            Text {
                                anchors.centerIn: parent
                                visible: codeField.text === ""
                                text: "ABCD-EFGH"
                                font: codeField.font
                                color: KxTheme.textFaint
                                Accessible.ignored: true
                            }
                        }
                    }
                    KxText {
                        objectName: "tv-code-error"
                        width: parent.width
                        visible: root.inputError !== ""
                        text: root.inputError
                        wrapMode: Text.Wrap
                        textStyle: KxTextStyle { size: 13; color: KxTheme.error }
                        Accessible.role: Accessible.AlertMessage
                        Accessible.name: text
                    }
                    KxText {
                        width: parent.width
                        visible: root.inputError === "" && root.desktop
                        text: "Mã hiện trên màn hình TV ở bước đăng nhập bằng điện thoại."
                        wrapMode: Text.Wrap
                        textStyle: KxTextStyle { size: 13; color: KxTheme.textMuted }
                    }
                }

                // The card of the other phases.
                Rectangle {
                    id: card
                    objectName: "tv-approve-card"
                    visible: root.phase !== "input"
                    readonly property color tone: root.phase === "success" ? KxTheme.green : KxTheme.gold
                    width: parent.width
                    height: cardColumn.implicitHeight + 40
                    radius: 20
                    color: KxTheme.surface
                    border.width: 1
                    border.color: Qt.alpha(tone, 0.35)

                    Column {
                        id: cardColumn
                        x: 20
                        y: 20
                        width: parent.width - 40
                        spacing: 10

                        KxIcon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            svg: root.phase === "success" ? KxIcons.check : root.phase === "deviceLimit" ? KxIcons.alert : KxIcons.kxScreen
                            size: 56
                            color: card.tone
                        }
                        KxText {
                            objectName: "tv-approve-title"
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            text: root.phase === "success"
                                  ? (root.approvedName !== "" ? "Đã đăng nhập TV " + root.approvedName : "Đã đăng nhập TV")
                                  : root.phase === "deviceLimit" ? "Tài khoản đã có một TV"
                                  : TvApproval.confirmTitle(root.lookup || {})
                            textStyle: KxTextStyle { weight: 700; size: 18 }
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        Repeater {
                            model: root.phase === "success" ? ["TV đang dùng tài khoản và gói VIP của bạn."]
                                 : root.phase === "deviceLimit"
                                   ? ["TV đang đăng nhập: " + root.existingTv,
                                      "Mỗi tài khoản chỉ dùng được 1 TV. Thay TV này thì TV cũ bị đăng xuất."]
                                 : ["Mã " + root.currentCode + (root.lookupBusy ? " · đang tìm TV…" : ""),
                                    "TV sẽ dùng tài khoản và gói VIP của bạn, tính là 1 thiết bị."]
                                   .concat(root.currentTv !== "" ? ["TV đang đăng nhập (" + root.currentTv + ") sẽ bị đăng xuất."] : [])
                            KxText {
                                required property string modelData
                                width: cardColumn.width
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: Text.Wrap
                                text: modelData
                                textStyle: KxTextStyle { size: 14; lineHeight: 1.5; color: KxTheme.textSoft }
                            }
                        }
                        KxText {
                            objectName: "tv-approve-error"
                            width: parent.width
                            visible: root.approveError !== "" && root.phase !== "success"
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            text: root.approveError
                            textStyle: KxTextStyle { size: 13; color: KxTheme.error }
                            Accessible.role: Accessible.AlertMessage
                            Accessible.name: text
                        }
                    }
                }

                // The gap: 20 on the desktop, all the free height on the phone.
                Item {
                    width: 1
                    height: Math.max(20, content.minimumHeight - (inputPhase.visible ? inputPhase.height : card.height) - buttons.height)
                }

                Item {
                    id: buttons
                    width: parent.width
                    height: 52

                    KxPrimaryButton {
                        objectName: "tv-approve-next"
                        visible: root.phase === "input"
                        width: parent.width
                        size: KxButtonSize.large
                        fullWidth: true
                        label: "Tiếp tục"
                        action: TvCodeInput.normalize(codeField.text) !== "" ? () => root.next() : null
                    }
                    KxPrimaryButton {
                        objectName: "tv-approve-done"
                        visible: root.phase === "success"
                        width: parent.width
                        size: KxButtonSize.large
                        fullWidth: true
                        label: "Xong"
                        action: () => root.goBack()
                    }
                    Row {
                        visible: root.phase === "confirm" || root.phase === "deviceLimit"
                        width: parent.width
                        spacing: 10

                        KxSecondaryButton {
                            objectName: "tv-approve-cancel"
                            width: (parent.width - 10) / 2
                            size: KxButtonSize.large
                            fullWidth: true
                            label: "Hủy"
                            action: root.busy ? null : () => root.cancel()
                        }
                        KxPrimaryButton {
                            objectName: "tv-approve-confirm"
                            readonly property bool replacing: root.phase === "deviceLimit" || root.currentTv !== ""
                            width: (parent.width - 10) / 2
                            size: KxButtonSize.large
                            fullWidth: true
                            loading: root.busy
                            label: root.phase === "deviceLimit" ? "Thay TV này" : replacing ? "Thay TV và xác nhận" : "Xác nhận"
                            action: root.busy || (root.phase === "confirm" && root.lookupBusy) ? null : () => root.approve(replacing)
                        }
                    }
                }
            }
        }
    }
}

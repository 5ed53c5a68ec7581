import QtQuick
import QtQuick.Controls
import Tavirelo

// The profile form: the display name, the e-mail address, the avatar and the way to the security page; on
// phone under a top bar with the short change-password form, on desktop in the account sub-page frame.
// The name field is filled once per user, so later session updates keep what is being typed. Each action
// runs once at a time, and a result that comes back after the view is gone changes nothing.
Item {
    id: root

    property bool desktop: false

    readonly property var user: userWatch.hasValue ? userWatch.value : null
    readonly property var router: routerWatch.hasValue ? routerWatch.value : null
    readonly property string content: user === null ? "loading" : user.id === "" ? "offline" : "form"

    property string filledUserId
    property string nameText
    property bool saving: false
    property string nameError
    property bool avatarBusy: false
    property string preview
    property string avatarError
    property var life: ({ alive: true })

    readonly property bool canSave: user !== null && !saving && ProfileActions.cleanName(nameText) !== user.name

    objectName: desktop ? "profile-desktop" : "profile-phone"
    Component.onDestruction: life.alive = false
    onUserChanged: fillName()

    Watch { id: userWatch; provider: "profileUserProvider" }
    Watch { id: routerWatch; provider: "routerProvider" }

    function fillName() {
        if (user === null || user.id === "" || user.id === filledUserId)
            return
        filledUserId = user.id
        nameText = user.name
    }

    function back() {
        if (!router)
            return
        if (router.canPop)
            router.pop()
        else
            router.go("/tai-khoan")
    }

    function saveName() {
        if (user === null || user.id === "" || saving)
            return
        root.forceActiveFocus()
        const error = ProfileActions.nameError(nameText)
        if (error !== "") {
            nameError = error
            return
        }
        if (ProfileActions.cleanName(nameText) === user.name)
            return
        saving = true
        const life = root.life
        ProfileActions.saveName(root, nameText).then(result => {
            if (!life.alive)
                return
            saving = false
            if (result.error !== undefined) {
                nameError = result.error
            } else if (result.name !== undefined) {
                nameText = result.name
                nameError = ""
                KxDialogs.showSnackBar(root, result.message)
            }
        })
    }

    function changeAvatar() {
        if (avatarBusy)
            return
        avatarBusy = true
        avatarError = ""
        const life = root.life
        ProfileActions.prepareAvatar(root).then(prepared => {
            if (!life.alive)
                return
            if (prepared.bytes === undefined) {
                avatarError = prepared.error ?? ""
                avatarBusy = false
                return
            }
            preview = prepared.preview
            ProfileActions.uploadAvatar(root, prepared.bytes).then(uploaded => {
                if (!life.alive)
                    return
                preview = ""
                avatarError = uploaded.error ?? ""
                avatarBusy = false
                if (uploaded.message !== undefined)
                    KxDialogs.showSnackBar(root, uploaded.message)
            })
        })
    }

    Loader {
        anchors.fill: parent
        sourceComponent: root.desktop ? desktopPage : phonePage
    }

    Component {
        id: phonePage

        Item {
            KxTopBar {
                id: topBar
                width: parent.width
                title: "Hồ sơ"
                backAction: () => root.back()

                SaveButton {
                    colors: KxButtonColors.text(false)
                    size: KxButtonSize.small
                    weight: Font.DemiBold
                    fontSize: 14
                }
            }
            Flickable {
                id: body
                anchors { top: topBar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
                contentHeight: phoneContent.implicitHeight + 40
                clip: true

                Loader {
                    id: phoneContent
                    x: 16
                    y: 8
                    width: body.width - 32
                    sourceComponent: root.content === "form" ? phoneForm : root.content === "offline" ? offline : skeleton
                }
            }
        }
    }

    Component {
        id: phoneForm

        Column {
            spacing: 16

            AvatarBlock { width: parent.width }
            NameField { width: parent.width }
            ReadOnlyField {
                width: parent.width
                label: "Email"
                value: root.user.email
            }
            ChangePasswordForm {
                width: parent.width
                style: AccountFormStyle.phone
            }
            ProfileLinkRow {
                objectName: "profile-security-link"
                width: parent.width
                title: "Đổi câu hỏi bí mật"
                hint: "Bảo mật"
                action: () => { if (root.router) root.router.push("/bao-mat", null) }
            }
        }
    }

    Component {
        id: desktopPage

        AccountDesktopPage {
            id: page
            title: "Hồ sơ"

            Loader {
                width: parent.width
                sourceComponent: root.content === "form" ? desktopForm : root.content === "offline" ? offline : skeleton
            }
        }
    }

    Component {
        id: desktopForm

        Item {
            id: form

            readonly property bool sideBySide: width >= 704
            readonly property real gap: 32

            implicitHeight: sideBySide ? Math.max(avatarBox.implicitHeight, fields.implicitHeight)
                                       : avatarBox.implicitHeight + gap + fields.implicitHeight

            AvatarBlock {
                id: avatarBox
                width: form.sideBySide ? 300 : form.width
            }
            Column {
                id: fields
                x: form.sideBySide ? avatarBox.width + form.gap : 0
                y: form.sideBySide ? 0 : avatarBox.implicitHeight + form.gap
                width: Math.min(560, form.width - x)
                spacing: 18

                NameField { width: parent.width }
                ReadOnlyField {
                    width: parent.width
                    label: "Email"
                    value: root.user.email
                }
                Item {
                    width: parent.width
                    implicitHeight: saveButton.height

                    SaveButton {
                        id: saveButton
                        anchors.right: parent.right
                        colors: KxButtonColors.primary
                        size: KxButtonSize.medium
                        weight: Font.Bold
                    }
                }
                ProfileLinkRow {
                    objectName: "profile-security-link"
                    width: parent.width
                    title: "Đổi mật khẩu, câu hỏi bí mật"
                    hint: "Bảo mật"
                    action: () => { if (root.router) root.router.push("/bao-mat", null) }
                }
            }
        }
    }

    Component {
        id: skeleton

        Column {
            objectName: "profile-loading"
            spacing: 16
            Accessible.role: Accessible.StaticText
            Accessible.name: "Đang tải hồ sơ"

            KxSkeleton {
                anchors.horizontalCenter: root.desktop ? undefined : parent.horizontalCenter
                width: 88
                height: 88
                radius: 44
            }
            KxSkeleton {
                anchors.horizontalCenter: root.desktop ? undefined : parent.horizontalCenter
                width: 140
                height: 34
                radius: 17
            }
            Repeater {
                model: 2

                KxSkeleton {
                    anchors.horizontalCenter: root.desktop ? undefined : parent.horizontalCenter
                    width: Math.min(560, parent.width)
                    height: 48
                }
            }
        }
    }

    Component {
        id: offline

        KxErrorState {
            objectName: "profile-offline"
            layout: root.desktop ? "desktop" : "phone"
            icon: KxIcons.wifiOff
            title: "Bạn đang ngoại tuyến"
            detail: "Kết nối mạng để xem và sửa hồ sơ."
            retryAction: () => SessionActions.revalidate(root)
        }
    }

    // The avatar, the button that changes it and, after a failure, its message.
    component AvatarBlock: Column {
        spacing: 12

        ProfileAvatar {
            anchors.horizontalCenter: parent.horizontalCenter
            preview: root.preview
            avatar: root.user.avatar
            initials: root.user.initials
            uploading: root.avatarBusy
        }
        KxButtonBase {
            objectName: "profile-change-avatar"
            anchors.horizontalCenter: parent.horizontalCenter
            label: "Đổi ảnh đại diện"
            size: KxButtonSize.small
            colors: KxButtonColors.secondary("high")
            loading: root.avatarBusy
            action: root.avatarBusy ? null : () => root.changeAvatar()
        }
        KxText {
            objectName: "profile-avatar-error"
            visible: root.avatarError !== ""
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.avatarError
            color: KxTheme.error
            font.pixelSize: 13
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
    }

    component NameField: KxTextField {
        objectName: "profile-name"
        label: "Tên hiển thị (hiện ở bình luận)"
        text: root.nameText
        error: root.nameError
        enabled: !root.saving
        maximumLength: 80
        enterKeyType: Qt.EnterKeyDone
        minimumHeight: 48
        radius: 12
        onChanged: value => {
            root.nameText = value
            root.nameError = ""
        }
        onSubmitted: root.saveName()
    }

    component SaveButton: KxButtonBase {
        objectName: "profile-save"
        label: "Lưu"
        semanticLabel: "Lưu tên hiển thị"
        loading: root.saving
        action: root.canSave ? () => root.saveName() : null
    }
}

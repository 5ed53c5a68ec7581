import QtQuick
import Tavirelo

// The bell of a scheduled show: whether the viewer is reminded of the title's new episodes. Draws nothing
// (and takes no room) when the service did not say. A tap turns it at once; when the service refuses, the
// bell turns back and says so for 4 s.
KxIconButton {
    id: root

    required property var movie
    // The show's following: null, true or false.
    property var initialFollowing: null
    property real iconSide: 20

    readonly property var following: overridesWatch.hasValue
        ? ScheduleRules.effectiveFollowing(overridesWatch.value, movie.id, initialFollowing) : initialFollowing

    objectName: "follow-bell"
    visible: following !== null
    width: visible ? size : 0
    height: visible ? size : 0
    radius: 12
    iconSize: iconSide
    icon: KxIcons.bell
    color: following === true ? KxTheme.gold : KxTheme.textMuted
    bg: following === true ? KxTheme.goldFill : "transparent"
    label: following === true ? "Tắt nhắc lịch chiếu" : "Nhắc lịch chiếu"
    semanticLabel: following === true ? "Tắt nhắc " + movie.title : "Nhắc khi " + movie.title + " có tập mới"
    action: () => {
        const card = root.movie
        ScheduleRules.toggleFollow(root, card, root.following === true).then(accepted => {
            // Only a bell still on screen speaks of its failure.
            if (accepted || !root || !root.Window.window)
                return
            KxDialogs.showSnackBar(root.Window.window.contentItem, "Không đổi được nhắc lịch chiếu. Thử lại sau.", 4000)
        })
    }

    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: following === true

    Watch { id: overridesWatch; provider: "followOverridesProvider" }
}

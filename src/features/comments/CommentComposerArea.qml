import QtQuick
import Tavirelo

// Where a comment or a reply can be written: nothing while comments are switched off (or no configuration
// has loaded), the button "Đăng nhập để bình luận" for a signed-out viewer, else the comment box. The box's
// state is made from `stateComponent` (a CommentComposerState) for this title and parent; it posts the text,
// adds the points the service grants and locks the box during a comment ban. After a post the field clears
// and `postedAction` runs.
Item {
    id: root

    property string titleId
    // The root comment replied to; "" for a root comment.
    property string parentId
    property string layout: "desktop"
    property string hint
    property string startText
    property bool autofocus: false
    property bool showNote: false
    property var cancelAction: null
    property var postedAction: null
    required property Component stateComponent

    property QtObject composer: null
    readonly property string mode: composer ? composer.areaMode : "hidden"

    objectName: "comment-composer-area"
    visible: mode !== "hidden"
    implicitHeight: !visible ? 0 : mode === "signIn" ? signIn.implicitHeight : box.implicitHeight

    Component.onCompleted: composer = stateComponent.createObject(root, {
        objectName: "comment-composer-state",
        view: root,
        titleId: Qt.binding(() => root.titleId),
        parentId: Qt.binding(() => root.parentId)
    })

    Connections {
        target: root.composer
        function onSent() {
            if (root.postedAction)
                root.postedAction()
        }
    }

    KxOutlineButton {
        id: signIn

        objectName: "comment-composer-signin"
        visible: root.mode === "signIn"
        width: parent.width
        size: KxButtonSize.medium
        label: "Đăng nhập để bình luận"
        action: () => root.composer.signIn()
    }

    Loader {
        id: box

        width: parent.width
        active: root.mode === "composer"
        sourceComponent: CommentComposer {
            composer: root.composer
            layout: root.layout
            hint: root.hint
            startText: root.startText
            autofocus: root.autofocus
            showNote: root.showNote
            cancelAction: root.cancelAction
        }
    }
}

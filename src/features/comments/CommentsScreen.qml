import QtQuick
import Tavirelo

// "/phim/<alias>/binh-luan": the comments of a title. Comments switched off (or no configuration yet) show
// "Bình luận đang tạm tắt"; otherwise the title is read from its alias (loading, failed with "Thử lại", not
// found) and its comments show in the phone body or, on the desktop layout, the desktop body. A link's
// thread ("luong") and highlighted comment ("bl") are handed to the comments once. Back pops the page, or
// opens the title page when there is nothing to go back to.
Rectangle {
    id: root

    property var routeState: ({})
    property string titleAlias
    property var thread: null
    property var highlight: null

    readonly property var router: routerWatch.hasValue ? routerWatch.value : null
    readonly property bool switchedOn: enabledWatch.hasValue && enabledWatch.value === true
    readonly property var title: detail.hasValue ? detail.value.card : null

    function back() {
        if (!router)
            return
        if (router.canPop)
            router.pop()
        else
            router.go(Routes.movie(titleAlias))
    }

    objectName: "comments-screen"
    color: KxTheme.background

    Watch { id: routerWatch; provider: "routerProvider" }
    Watch { id: enabledWatch; provider: "commentsEnabledProvider" }
    Watch { id: detail; provider: root.switchedOn ? "movieDetailProvider" : ""; arg: root.titleAlias }

    Loader {
        anchors.fill: parent
        sourceComponent: !root.switchedOn ? switchedOff
                       : root.title === null ? (detail.error !== "" && !detail.loading ? failed : loading)
                       : root.title.id === "" ? missing
                       : comments
    }

    Component {
        id: switchedOff

        CommentsPageFrame {
            backAction: () => root.back()
            body: KxEmptyState {
                objectName: "comments-off"
                icon: KxIcons.comment
                layout: KxLayout.layout
                title: "Bình luận đang tạm tắt"
            }
        }
    }
    Component {
        id: loading

        CommentsPageFrame {
            backAction: () => root.back()
            body: Item {
                KxLoadingState {
                    anchors { fill: parent; topMargin: 16 }
                    variant: KxLoadingVariant.list
                    layout: KxLayout.layout
                    label: "Đang tải"
                }
            }
        }
    }
    Component {
        id: failed

        CommentsPageFrame {
            backAction: () => root.back()
            body: KxErrorState {
                objectName: "comments-title-error"
                layout: KxLayout.layout
                title: "Không tải được dữ liệu"
                retryAction: () => detail.invalidate()
            }
        }
    }
    Component {
        id: missing

        CommentsPageFrame {
            backAction: () => root.back()
            body: KxEmptyState {
                objectName: "comments-title-missing"
                icon: KxIcons.film
                layout: KxLayout.layout
                title: "Không tìm thấy phim"
            }
        }
    }

    Component {
        id: comments

        Item {
            id: page

            CommentsListState {
                id: titleComments

                objectName: "comments-list-state"
                titleId: root.title ? root.title.id : ""
                view: page
                router: root.router
            }
            CommentsDeepLink {
                list: titleComments
                thread: root.thread
                highlight: root.highlight
            }
            Component {
                id: boxState

                CommentComposerState { router: root.router }
            }

            Loader {
                anchors.fill: parent
                sourceComponent: KxLayout.layout === "desktop" ? desktopBody : phoneBody
            }
            Component {
                id: desktopBody

                CommentsDesktopBody {
                    list: titleComments
                    composerState: boxState
                    titleName: root.title ? root.title.title : ""
                    backAction: () => root.back()
                }
            }
            Component {
                id: phoneBody

                CommentsPhoneBody {
                    list: titleComments
                    composerState: boxState
                    titleName: root.title ? root.title.title : ""
                    backAction: () => root.back()
                }
            }
        }
    }
}

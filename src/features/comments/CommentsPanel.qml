import QtQuick
import Tavirelo

// The comments block of a title (the desktop title page places it): its own view of the title's comments,
// which every view of the same title shares.
CommentsPanelBody {
    id: root

    property string movieId
    property string alias

    readonly property var router: routerWatch.hasValue ? routerWatch.value : null

    list: CommentsListState {
        objectName: "comments-list-state"
        titleId: root.movieId
        view: root
        router: root.router
    }
    composerState: Component {
        CommentComposerState { router: root.router }
    }

    Watch { id: routerWatch; provider: "routerProvider" }
}

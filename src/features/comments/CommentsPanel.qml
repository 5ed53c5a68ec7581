import QtQuick
import Tavirelo

// The comments block of a title (the desktop title page places it): its own view of the title's comments,
// which every view of the same title shares.
CommentsPanelBody {
    id: root

    property string movieId
    property string alias

    list: CommentsListState {
        objectName: "comments-list-state"
        titleId: root.movieId
    }
    composerState: Component {
        CommentComposerState {}
    }
}

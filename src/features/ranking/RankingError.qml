import QtQuick
import Tavirelo

// A ranking or the leaderboard that failed to load, in place of the view's content, with "Thử lại".
KxFailureState {
    objectName: "ranking-error"
    height: 360
}

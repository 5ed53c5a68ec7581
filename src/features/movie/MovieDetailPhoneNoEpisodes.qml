import QtQuick
import Tavirelo

// In place of the episodes of a title that has none yet.
KxEmptyState {
    objectName: "movie-no-episodes"
    layout: "phone"
    title: "Chưa có tập nào"
    detail: "Phim đang được cập nhật, quay lại sau nhé."
}

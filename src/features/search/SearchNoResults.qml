import QtQuick
import Tavirelo

// Nothing found for the committed query: with a filter, a hint to choose "Tất cả" and the action
// "Xóa bộ lọc"; without one, a hint to try other words.
KxEmptyState {
    required property var page

    readonly property var search: page.search
    readonly property bool filtered: search.filter !== 0

    objectName: "search-empty"
    layout: page.layout
    icon: KxIcons.search
    title: "Không tìm thấy"
    detail: filtered
            ? "Không có phim nào khớp bộ lọc \"" + search.filterLabel + "\". Thử chọn \"Tất cả\"."
            : "Không có phim nào khớp với \"" + search.query + "\". Thử từ khóa khác."
    actionLabel: filtered ? "Xóa bộ lọc" : ""
    action: filtered ? () => search.filter = 0 : null
}

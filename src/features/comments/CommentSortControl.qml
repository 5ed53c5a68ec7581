import QtQuick
import Tavirelo

// The comments' order for a title whose service counts likes; nothing otherwise. A choice reloads the list.
CommentSortSelect {
    id: root

    required property QtObject list

    visible: list.supportsLikes
    options: list.sortOptions
    current: list.sort
    currentLabel: list.sortLabel
    chooseAction: value => root.list.setSort(value)
}

import QtQuick
import Tavirelo

// The free list's search box: a search icon and one line of at most 60 characters, the keyboard's search key.
KxTextField {
    objectName: "free-hd-search"
    hint: "Tìm phim hoạt hình"
    semanticLabel: "Tìm phim hoạt hình"
    leadingIcon: KxIcons.search
    maximumLength: 60
    minimumHeight: 44
    enterKeyType: Qt.EnterKeySearch
    inputMethodHints: Qt.ImhNoPredictiveText
}

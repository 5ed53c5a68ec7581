pragma Singleton
import QtQuick

// Where the remote's focus was on the TV pages, for the whole run and in memory only: the last focused index
// of every row (by the row's memory key) and the row that last held focus on every page (by the page key).
// A page built again later puts focus back there.
QtObject {
    property var indexes: ({})
    property var sections: ({})

    function setIndex(memoryKey, index) {
        indexes[memoryKey] = index
    }
    // The remembered index, or undefined.
    function indexOf(memoryKey) {
        return indexes[memoryKey]
    }
    function setSection(pageKey, memoryKey) {
        sections[pageKey] = memoryKey
    }
    // The memory key of the page's last focused row, or undefined.
    function sectionOf(pageKey) {
        return sections[pageKey]
    }
}

import QtQuick
import Tavirelo

// The filter selects of the genres page, in this order: "Nguồn" (only while the service is not known to
// ignore filters), "Trạng thái", "Sắp xếp". Each shows the list query's value and sets the page's filter.
// Stacked (phone): one row, equal shares of the width, aligned at their bottoms; otherwise a wrapping row.
Flow {
    id: root

    required property var page
    property bool stacked: false

    readonly property var query: page.filters.listQuery
    readonly property int shown: page.filtersSupported === false ? 2 : 3
    readonly property real share: stacked ? (width - (shown - 1) * spacing) / shown : NaN

    spacing: stacked ? 8 : 12

    GenreSelect {
        objectName: "select-country"
        visible: root.page.filtersSupported !== false
        width: root.stacked ? root.share : implicitWidth
        stacked: root.stacked
        caption: "Nguồn"
        options: GenreRules.countryOptions
        value: root.query.country
        onChosen: value => root.page.filters.country = value
    }
    GenreSelect {
        objectName: "select-status"
        width: root.stacked ? root.share : implicitWidth
        stacked: root.stacked
        caption: "Trạng thái"
        options: GenreRules.statusOptions
        value: root.query.status
        onChosen: value => root.page.filters.status = value
    }
    GenreSelect {
        objectName: "select-sort"
        width: root.stacked ? root.share : implicitWidth
        stacked: root.stacked
        caption: "Sắp xếp"
        options: GenreRules.sortOptionsFor(root.page.filtersSupported)
        value: root.query.sort
        onChosen: value => root.page.filters.sort = value
    }
}

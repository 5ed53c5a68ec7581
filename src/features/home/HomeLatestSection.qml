import QtQuick
import Tavirelo

// "Mới cập nhật": the latest titles under three country chips, as a grid of posters at least 150 wide.
// The chip starts at "Tất cả" each time the page is built.
Column {
    id: root

    property var cards: []
    property var push: null
    property string tab: "all"

    readonly property var shown: HomeActions.filterByCountry(cards, tab)

    objectName: "row-latest"
    height: visible ? implicitHeight : 0

    KxSectionHeader {
        width: parent.width
        title: "Mới cập nhật"
        layout: "desktop"
        trailing: Component {
            Row {
                spacing: 6

                Repeater {
                    model: HomeActions.countryTabs()
                    delegate: KxFilterChip {
                        required property var modelData

                        objectName: "tab-" + modelData.name
                        label: modelData.label
                        selected: root.tab === modelData.name
                        layout: "desktop"
                        action: () => root.tab = modelData.name
                    }
                }
            }
        }
    }
    Item { width: 1; height: 14 }
    KxText {
        objectName: "home-latest-empty"
        visible: root.shown.length === 0
        topPadding: 24
        bottomPadding: 24
        text: "Chưa có phim trong mục này"
        textStyle: KxTextStyles.body
    }
    KxMovieGrid {
        objectName: "home-latest-grid"
        visible: root.shown.length > 0
        width: parent.width
        shrinkWrap: true
        interactive: false
        columnGap: 16
        rowGap: 20
        textHeight: KxPosterSize.textHeightFor(KxPosterSize.desktop, true)
        model: root.shown
        delegate: HomePosterCard {
            cardWidth: Infinity
            size: KxPosterSize.desktop
            card: model?.modelData ?? ({})  // a tile being removed has no model
            push: root.push
        }
    }
}

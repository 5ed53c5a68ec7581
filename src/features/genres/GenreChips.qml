import QtQuick
import Tavirelo

// The genre row of the genres page: "Tất cả", then one chip per category in the service's order, wrapping.
// Six chip-shaped placeholders while the categories load for the first time.
Flow {
    id: root

    required property var page
    // "phone" or "desktop".
    property string layout: "desktop"

    spacing: 8

    Repeater {
        model: root.page.categoriesLoading ? [64, 96, 80, 112, 72, 88] : []

        KxSkeleton {
            required property var modelData

            objectName: "genre-chip-skeleton"
            width: modelData
            height: root.layout === "phone" ? 36 : 34
            radius: height / 2
        }
    }

    KxFilterChip {
        objectName: "genre-chip-all"
        visible: !root.page.categoriesLoading
        label: "Tất cả"
        layout: root.layout
        selected: root.page.filters.genre === null
        action: () => root.page.filters.genre = null
    }

    Repeater {
        model: root.page.categoriesLoading ? [] : root.page.categories

        KxFilterChip {
            required property var modelData

            objectName: "genre-chip-" + modelData.alias
            label: modelData.title
            layout: root.layout
            selected: root.page.filters.genre === modelData.alias
            action: () => root.page.filters.genre = modelData.alias
        }
    }
}

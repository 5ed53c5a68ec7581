import QtQuick
import Tavirelo

// What the free catalogue pages show while the service keeps the section switched off.
KxEmptyState {
    id: root

    readonly property var router: routerWatch.hasValue ? routerWatch.value : null

    objectName: "free-hd-hidden"
    icon: KxIcons.film
    title: "Mục Hoạt hình Full HD đang tạm ẩn"
    detail: "Vui lòng quay lại sau."
    actionLabel: "Về trang chủ"
    action: () => {
        if (root.router)
            root.router.go("/")
    }

    Watch { id: routerWatch; provider: "routerProvider" }
}

import QtQuick
import Tavirelo

// A failed genre list: "Không có kết nối mạng" with the no-network icon when no answer came, else
// "Không tải được danh sách phim"; the service's message under it and "Thử lại".
KxErrorState {
    required property var list

    objectName: "genre-error"
    title: list.networkError ? "Không có kết nối mạng" : "Không tải được danh sách phim"
    icon: list.networkError ? KxIcons.wifiOff : KxIcons.alert
    detail: list.errorMessage
}

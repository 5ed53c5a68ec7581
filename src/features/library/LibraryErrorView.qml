import QtQuick
import Tavirelo

// The error block of the favourites and history pages: "Không có kết nối mạng" with the no-network icon
// when no answer came, else "Không tải được dữ liệu"; the service's message as detail; "Thử lại".
KxFailureState {
    objectName: "library-error"
    networkTitle: "Không có kết nối mạng"
}

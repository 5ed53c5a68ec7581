import QtQuick
import Tavirelo

// A week that failed to load, with "Thử lại" to fetch that week again.
KxFailureState {
    objectName: "schedule-error"
    failedTitle: "Không tải được lịch chiếu"
}

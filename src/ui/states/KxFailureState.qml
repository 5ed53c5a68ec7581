import QtQuick
import Tavirelo

// The error state of a Watch's failure: `networkTitle` with the no-network icon when no answer of the
// service came, else the screen's own title; the service's message as detail (none for other failures).
KxErrorState {
    // Watch.failure: null, or { message } and, for a service failure, { code, statusCode, isNetwork }.
    property var failure: null
    property string failedTitle: "Không tải được dữ liệu"
    property string networkTitle: "Không có mạng"

    readonly property bool serviceFailure: failure !== null && failure.code !== undefined
    readonly property bool network: serviceFailure && failure.isNetwork === true

    title: network ? networkTitle : failedTitle
    icon: network ? KxIcons.wifiOff : KxIcons.alert
    detail: serviceFailure ? failure.message : ""
}

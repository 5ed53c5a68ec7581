#pragma once

// What the TV purchase views show of a TV payment state: the one-line status, the text in the QR code and
// the message that stands in the code's place once the order ended.

#include "features/vip/tv/tv_payment_controller.h"

#include <QtCore/QString>

#include <chrono>
#include <optional>

namespace tavirelo::vip {

// "Đang tạo mã thanh toán…", "Đang chờ thanh toán · mã hết hạn sau 04:05", "Đang kiểm tra thanh toán…" (no
// time left or none known), "Đã thanh toán, VIP đã được cập nhật", "Đơn đã bị hủy", "Mã QR đã hết hạn" or
// "Chưa tạo được mã thanh toán".
QString tvPayStatusText(const TvPayState& state, std::chrono::milliseconds remaining);

// The text to draw as the order's code: its VietQR text, else its checkout address when that passes the
// checkout allow-list; none otherwise (no code is drawn).
std::optional<QString> tvPayQrData(const std::optional<PaymentCreateResult>& order);

// What stands in the QR box after the order: "Đã lên VIP" (with "Hạn mới …" when the paid state carries
// an expiry), the closed order's reason, or the creation failure's message; empty in the other phases.
QString tvPayBoxMessage(const TvPayState& state);

}  // namespace tavirelo::vip

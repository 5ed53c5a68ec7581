#pragma once

// The devices page's rules and texts: which row is this machine, the order of the list, the row texts,
// the account's device rules, the sign-out question, and the check of a new device name.
// Pure functions; "now" comes from the caller's clock, dates are read in local time.

#include "data/auth/auth_records.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace tavirelo::account::devices {

using auth::AuthDevice;

// Marked current by the service, or the row of this machine's session.
bool isCurrentDevice(const AuthDevice& device, const std::optional<QString>& rowId);
// This machine first; then by the last use (lastSeenAt, else createdAt), newest first; undated last.
QList<AuthDevice> sortDevices(QList<AuthDevice> devices, const std::optional<QString>& rowId);

QString deviceTypeLabel(const QString& type, const QString& platform);
// "Windows · PHONG-KHACH": the type label, then the trimmed name when there is one.
QString deviceTitle(const AuthDevice& device);
// "Đang dùng · bản 2.3.0", "Xem lần cuối hôm qua", "Chưa rõ lần dùng cuối".
QString deviceMeta(const AuthDevice& device, bool isCurrent, const QDateTime& now);
// "hôm nay", "hôm qua", "3 ngày trước", else the local date "05/03/2025", by local calendar days.
QString lastSeenText(const QDateTime& time, const QDateTime& now);

QStringList deviceRules(int maxStreams);

struct RemoveConfirm {
    QString title;
    QString message;
};
RemoveConfirm removeDeviceConfirm(const AuthDevice& device, bool isCurrent);

inline constexpr int kMaxDeviceNameLength = 60;  // code points
// Runs of white space become one space; then trimmed.
QString normalizeDeviceName(const QString& text);
// The message of the first rule the normalised text breaks, none when it is a good name.
std::optional<QString> validateDeviceName(const QString& text);

}  // namespace tavirelo::account::devices

/*
 * Loads the embedded JSON fixtures and formats the times and device names used in answers.
 */
#include "fixtures.h"

#include "http_types.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>

#include <cstdlib>

namespace tavirelo::devserver {

QJsonDocument loadFixture(const QString& name) {
    QFile file(QStringLiteral(":/fixtures/") + name);
    QJsonParseError error{};
    const QJsonDocument document =
        file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll(), &error) : QJsonDocument();
    // Covers both failures: a file that doesn't open leaves a null document, as does malformed
    // JSON. Only the second fills error, so a missing file is logged with the text for no error.
    if (document.isNull()) {
        logLine(QStringLiteral("devserver: fixture %1 unreadable: %2").arg(name, error.errorString()));
        std::exit(2);
    }
    return document;
}

QString isoTime(const QDateTime& time) {
    return time.toUTC().toString(Qt::ISODateWithMs);
}

QString deviceName(const QString& deviceType) {
    if (deviceType == u"tv")
        return QStringLiteral("TV phòng khách");
    if (deviceType == u"phone")
        return QStringLiteral("Điện thoại Android");
    return QStringLiteral("Máy tính Windows");
}

}  // namespace tavirelo::devserver

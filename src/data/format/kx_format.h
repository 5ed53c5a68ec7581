#pragma once

// The formatting helpers for the views: KxFormat.views(1500) gives "1,5 N".

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace tavirelo {

class KxFormat : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(KxFormat)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString thousands(qint64 n) const;
    Q_INVOKABLE QString vnd(qint64 amount) const;
    Q_INVOKABLE QString bytes(qint64 bytes) const;
    Q_INVOKABLE QString views(qint64 count) const;
    Q_INVOKABLE QString viewsSpoken(qint64 count) const;
    Q_INVOKABLE QString clock(double seconds) const;
    Q_INVOKABLE QString durationText(double seconds) const;
    // Against `now` when given (a screen passes its clock's time), else the system clock.
    Q_INVOKABLE QString relative(const QDateTime& time, const QDateTime& now = {}) const;
    Q_INVOKABLE double roundHalfAwayFromZero(double value) const;
};

}  // namespace tavirelo

#pragma once

// A native video surface that records the geometries it is given and its destroy calls; with `holding`, each
// geometry call stays out until release(), so tests see what waits behind a call in flight.

#include "core/player/native_video_surface.h"
#include "toolkit/async/errors.h"

#include <QtCore/QCoreApplication>
#include <QtTest/QTest>

#include <QCoro/QCoroSignal>

#include <algorithm>

namespace tavirelo::test {

class HeldSurface final : public player::NativeVideoSurface {
    Q_OBJECT
public:
    bool holding = false;
    bool refusing = false;
    qint64 handle = 1;
    int destroyCalls = 0;
    bool refusingDestroy = false;
    QList<player::NativeVideoGeometry> calls;
    int inFlight = 0;
    int mostInFlight = 0;

    QCoro::Task<> setGeometry(const player::NativeVideoGeometry& geometry) override {
        calls.append(geometry);
        mostInFlight = std::max(mostInFlight, ++inFlight);
        if (holding) co_await qCoro(this, &HeldSurface::released);
        --inFlight;
        if (refusing) throw Exception(QStringLiteral("Sai tham số khung hình."));
    }
    qint64 windowHandle() const override { return handle; }
    QCoro::Task<> destroy() override {
        ++destroyCalls;
        if (refusingDestroy) throw Exception(QStringLiteral("Cửa sổ hình không còn."));
        co_return;
    }

    // Ends the call in flight and lets what follows it run.
    void release() {
        emit released();
        QCoreApplication::processEvents();
    }

signals:
    void released();
};

}  // namespace tavirelo::test

// How QCOMPARE prints the geometry values.
namespace QTest {
template <>
inline char* toString(const tavirelo::player::NativeVideoGeometry& geometry) {
    return qstrdup(qPrintable(geometry.toString()));
}
template <>
inline char* toString(const tavirelo::player::IntRect& rect) {
    return qstrdup(qPrintable(rect.toString()));
}
}  // namespace QTest

// Frame timing for the benchmarks of views: a window driven frame after frame, the times between its
// swaps, their spread, and poster pictures like those of the service to draw.
#pragma once

#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtQuick/QQuickView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace tavirelo::bench {

struct Stats {
    double mean = 0, p50 = 0, p95 = 0, max = 0;
};

inline Stats statsOf(std::vector<double> samples) {
    Stats s;
    if (samples.empty()) return s;
    std::sort(samples.begin(), samples.end());
    for (double v : samples) s.mean += v;
    s.mean /= double(samples.size());
    s.p50 = samples[samples.size() / 2];
    s.p95 = samples[std::min(samples.size() - 1, samples.size() * 95 / 100)];
    s.max = samples.back();
    return s;
}

inline void print(const char* what, const Stats& s, const char* unit) {
    std::printf("  %-44s mean %8.1f  p50 %8.1f  p95 %8.1f  max %8.1f %s\n", what, s.mean, s.p50, s.p95, s.max, unit);
}

// Drives `view` frame after frame (each swap asks for the next frame, after `step`) and gives the time
// between consecutive swaps in milliseconds.
inline std::vector<double> frameTimes(QQuickView& view, int frames, const std::function<void(int)>& step) {
    std::vector<double> samples;
    samples.reserve(frames);
    QElapsedTimer timer;
    QEventLoop loop;
    int frame = -30;  // a warm-up before counting
    QObject::connect(&view, &QQuickWindow::frameSwapped, &loop, [&] {
        if (frame >= 0) samples.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.start();
        if (++frame >= frames) {
            loop.quit();
            return;
        }
        step(frame);
        view.update();
    });
    view.update();
    loop.exec();
    return samples;
}

// `count` distinct poster pictures p0.jpg, p1.jpg …, 300 × 450 JPEG like those of the service.
inline void writePosters(const QString& folder, int count) {
    for (int i = 0; i < count; ++i) {
        QImage image(300, 450, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 300, 450);
        gradient.setColorAt(0, QColor::fromHsv(i * 37 % 360, 170, 160));
        gradient.setColorAt(1, QColor::fromHsv((i * 37 + 60) % 360, 220, 40));
        painter.fillRect(image.rect(), gradient);
        painter.setPen(Qt::white);
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 28, QFont::Bold));
        painter.drawText(image.rect().adjusted(16, 16, -16, -16), Qt::AlignLeft | Qt::AlignBottom,
                         QStringLiteral("Phim %1").arg(i + 1));
        painter.end();
        image.save(QStringLiteral("%1/p%2.jpg").arg(folder).arg(i), "JPEG", 85);
    }
}

}  // namespace tavirelo::bench

#pragma once

// The seek preview's geometry (which time a pointer over the track means, where the preview sits) and the
// QML singleton SeekPreview that hands it, with the sprite sources, to the views.

#include "features/player/windows/seek_preview_images.h"

#include <QtCore/QObject>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>

class QQmlEngine;
class QJSEngine;

namespace tavirelo::player {

// The time at x along a track: x / width clamped to 0..1 of the duration, in whole milliseconds rounded half
// away from zero; zero without a positive width or duration.
std::chrono::milliseconds seekPreviewTime(double trackWidth, double durationSec, double x);

// The preview's left edge within the track: centred on x and kept inside the track; 0 when the track is not
// wider than the preview.
double seekPreviewLeft(double trackWidth, double x, double previewWidth);

class SeekPreview : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SeekPreview(std::shared_ptr<SpriteSources> sources, QObject* parent = nullptr);
    // Gives the engine the sprite image provider on first use.
    static SeekPreview* create(QQmlEngine* engine, QJSEngine*);

    Q_INVOKABLE double timeMs(double trackWidth, double durationSec, double x) const {
        return double(seekPreviewTime(trackWidth, durationSec, x).count());
    }
    Q_INVOKABLE double left(double trackWidth, double x, double previewWidth) const {
        return seekPreviewLeft(trackWidth, x, previewWidth);
    }
    // The Image source of a sprite fetched with the headers; empty for an address the player refuses.
    Q_INVOKABLE QString spriteSource(const QString& url, const QVariantMap& headers) const;

private:
    std::shared_ptr<SpriteSources> sources_;
};

}  // namespace tavirelo::player

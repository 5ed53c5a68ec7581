#pragma once

// The desktop's accessibility preferences for the views: KxAccessibility.reduceMotion turns the kit's
// optional animations into jumps, KxAccessibility.textScale is the user's text size factor. Read at
// start and again whenever the application becomes active (the user may have changed them meanwhile).

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace tavirelo::ui {

class KxAccessibility : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(KxAccessibility)
    QML_SINGLETON
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(double textScale READ textScale WRITE setTextScale NOTIFY textScaleChanged)

public:
    explicit KxAccessibility(QObject* parent = nullptr);

    bool reduceMotion() const { return reduceMotion_; }
    double textScale() const { return textScale_; }
    // Writable so that a view can be shown (and tested) as a user with other preferences would see it.
    void setReduceMotion(bool reduce);
    void setTextScale(double scale);

signals:
    void reduceMotionChanged();
    void textScaleChanged();

private:
    void readPlatform();

    bool reduceMotion_ = false;
    double textScale_ = 1.0;
};

}  // namespace tavirelo::ui

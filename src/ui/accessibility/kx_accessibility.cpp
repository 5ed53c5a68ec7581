/*
 * Copies the platform's preferences into two notifying properties, at construction and on each
 * return to the active state. The setters emit only on a real change, so coming back with the same
 * preferences disturbs no binding. A value written by a view lasts until the next such read.
 */
#include "ui/accessibility/kx_accessibility.h"

#include "platform/accessibility_preferences.h"

#include <QtGui/QGuiApplication>

namespace tavirelo::ui {

KxAccessibility::KxAccessibility(QObject* parent) : QObject(parent) {
    readPlatform();
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) readPlatform();
    });
}

void KxAccessibility::setReduceMotion(bool reduce) {
    if (reduce == reduceMotion_) return;
    reduceMotion_ = reduce;
    emit reduceMotionChanged();
}

void KxAccessibility::setTextScale(double scale) {
    if (qFuzzyCompare(scale, textScale_)) return;
    textScale_ = scale;
    emit textScaleChanged();
}

void KxAccessibility::readPlatform() {
    const platform::AccessibilityPreferences preferences = platform::readAccessibilityPreferences();
    setReduceMotion(preferences.reduceAnimations);
    setTextScale(preferences.textScale);
}

}  // namespace tavirelo::ui

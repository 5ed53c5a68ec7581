/*
 * Turns network readings and advice into plain maps for QML, and level names from QML back into
 * NetLevel for the shared label and bar functions. The names written by levelName and read by
 * netLevelNamed must stay the same, or a level would silently turn green on its way back.
 */
#include "features/netquality/net_quality_view.h"

#include "features/netquality/speed_test_model.h"

#include <QtCore/QVariantList>

namespace tavirelo::netquality {

using namespace Qt::StringLiterals;

namespace {

QString hintKindName(NetHintKind kind) {
    switch (kind) {
        case NetHintKind::pauseToBuffer: return u"pauseToBuffer"_s;
        case NetHintKind::lighterVariant: return u"lighterVariant"_s;
        case NetHintKind::download: return u"download"_s;
        case NetHintKind::speedTest: return u"speedTest"_s;
    }
    // Reached only by a value outside the enum; the switch has no default, so compilers can warn
    // about an unhandled kind.
    return {};
}

}  // namespace

NetLevel netLevelNamed(const QString& name) {
    if (name == u"red") return NetLevel::red;
    if (name == u"orange") return NetLevel::orange;
    return NetLevel::green;
}

QVariantMap readingForView(const NetQualityReading& reading) {
    return {{u"level"_s, levelName(reading.level)},       {u"avgKbps"_s, reading.avgKbps},
            {u"needKbps"_s, reading.needKbps},             {u"bufferedSec"_s, reading.bufferedSec},
            {u"stallCount"_s, reading.stallCount},         {u"showHint"_s, reading.showHint}};
}

QVariantMap adviceForView(const NetAdvice& advice) {
    QVariantList hints;
    // Each hint becomes a map of its own, so QML sees an array of objects in the order of the
    // advice.
    for (const NetHint& hint : advice.hints)
        hints.append(QVariantMap{{u"kind"_s, hintKindName(hint.kind)}, {u"label"_s, hint.label}});
    return {{u"title"_s, advice.title}, {u"tip"_s, advice.tip}, {u"hints"_s, hints}};
}

QString NetQualityText::levelLabel(const QString& level) const { return netLevelLabel(netLevelNamed(level)); }

int NetQualityText::levelBars(const QString& level) const { return netLevelBars(netLevelNamed(level)); }

}  // namespace tavirelo::netquality

/*
 * Translates between the plain maps that QML views hold and the C++ types of the metered warning.
 * A view asks needed for the network to warn about, hands that map to model, may pass the
 * resulting map on to tvText, and reports the user's answer through record. The object keeps no
 * state, so model and tvText rebuild their structs from the maps at every call. needed and record
 * reach the providers through the scope of the view they are given.
 */
#include "features/netquality/metered_warning_rules.h"

#include "features/netquality/metered_warning.h"
#include "features/netquality/metered_warning_model.h"

#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

namespace tavirelo::netquality {

using namespace Qt::StringLiterals;

namespace {

// infoFromView can recognise only the kinds listed here; one left out would come back as other.
constexpr std::array kKinds{NetKind::wifi, NetKind::ethernet, NetKind::cellular, NetKind::other, NetKind::none};

// Takes the text between the first and second dot, so "NetKind.wifi" gives "wifi"; a text without
// a dot would give an empty name.
QString kindName(NetKind kind) { return toString(kind).section(QLatin1Char('.'), 1); }

QVariantMap infoForViews(const NetworkInfo& info) { return {{u"kind"_s, kindName(info.kind)}, {u"metered"_s, info.metered}}; }

// Reverses infoForViews. A missing or unknown kind stays other, and a missing metered flag reads
// as false.
NetworkInfo infoFromView(const QVariantMap& view) {
    NetworkInfo info{NetKind::other, view.value(u"metered"_s).toBool()};
    for (NetKind kind : kKinds)
        if (kindName(kind) == view.value(u"kind"_s).toString()) info.kind = kind;
    return info;
}

// A key absent from the map gives an invalid value, while a JavaScript null gives a valid one that
// holds nullptr, so both tests are needed.
bool present(const QVariantMap& map, const QString& key) {
    const QVariant value = map.value(key);
    return value.isValid() && !value.isNull();
}
template <typename T>
std::optional<T> optionalOf(const QVariantMap& map, const QString& key) {
    if (!present(map, key)) return std::nullopt;
    // A value that is present but cannot be converted becomes 0 or an empty text, not none.
    return qvariant_cast<T>(map.value(key));
}
// A wrapped nullptr reaches QML as null; a default QVariant would arrive as undefined.
QVariant orNull(const std::optional<QString>& text) { return text ? QVariant(*text) : QVariant::fromValue(nullptr); }

QCoro::Task<QVariant> neededOf(ProviderScope* scope) {
    const std::optional<NetworkInfo> info = co_await meteredWarningNeeded(*scope);
    co_return info ? QVariant(infoForViews(*info)) : QVariant::fromValue(nullptr);
}

}  // namespace

QCoro::QmlTask MeteredWarningRules::needed(QQuickItem* view) {
    ProviderScope* scope = ProviderScope::ofQmlObject(view);
    // The view calls then() on the result, so it gets a finished task even without a scope. The
    // lambda captures nothing because its closure dies with this statement.
    if (!scope) return []() -> QCoro::Task<QVariant> { co_return QVariant::fromValue(nullptr); }();
    return neededOf(scope);
}

QVariantMap MeteredWarningRules::model(const QVariantMap& input, const QVariantMap& info, const QString& layout) const {
    MeteredWarningInput given;
    given.bitrateAvgKbps = optionalOf<double>(input, u"bitrateAvgKbps"_s);
    given.durationSec = optionalOf<qint64>(input, u"durationSec"_s);
    given.episodeLabel = optionalOf<QString>(input, u"episodeLabel"_s);
    // This field is not optional: without the key, the default label of MeteredWarningInput stays.
    if (present(input, u"heaviestLabel"_s)) given.heaviestLabel = input.value(u"heaviestLabel"_s).toString();
    given.lighterBytes = optionalOf<qint64>(input, u"lighterBytes"_s);
    given.resumeSec = optionalOf<double>(input, u"resumeSec"_s);
    given.sizeBytes = optionalOf<qint64>(input, u"sizeBytes"_s);
    const MeteredWarningModel model =
        MeteredWarningModel::build(given, infoFromView(info), layout::forcedLayoutOf(layout).value_or(layout::AppLayout::desktop));
    return {{u"headline"_s, model.headline},         {u"subhead"_s, model.subhead},
            {u"meta"_s, model.meta},                 {u"episodeBytes"_s, model.episodeBytes},
            {u"remainingBytes"_s, model.remainingBytes}, {u"perMinuteBytes"_s, model.perMinuteBytes},
            {u"note"_s, model.note},                 {u"watchLabel"_s, model.watchLabel},
            {u"laterLabel"_s, model.laterLabel},     {u"lighterLabel"_s, orNull(model.lighterLabel)},
            {u"resumeLabel"_s, orNull(model.resumeLabel)}, {u"portionLabel"_s, model.portionLabel}};
}

// Refills only the fields set below; the rest keep their defaults. If TvMeteredText::from starts
// to use another field, it must be copied here as well.
QVariantMap MeteredWarningRules::tvText(const QVariantMap& view, const QVariantMap& info, const QString& heaviestLabel) const {
    MeteredWarningModel model;
    model.meta = view.value(u"meta"_s).toString();
    model.episodeBytes = view.value(u"episodeBytes"_s).toLongLong();
    model.remainingBytes = view.value(u"remainingBytes"_s).toLongLong();
    model.portionLabel = view.value(u"portionLabel"_s).toString();
    model.lighterLabel = optionalOf<QString>(view, u"lighterLabel"_s);
    model.resumeLabel = optionalOf<QString>(view, u"resumeLabel"_s);
    const TvMeteredText text = TvMeteredText::from(model, infoFromView(info), heaviestLabel);
    return {{u"title"_s, text.title}, {u"subtitle"_s, text.subtitle}, {u"scopeLabel"_s, text.scopeLabel},
            {u"bytes"_s, text.bytes}, {u"body"_s, text.body},         {u"lighterLabel"_s, orNull(text.lighterLabel)}};
}

void MeteredWarningRules::record(QQuickItem* view, const QVariant& decision, bool dontAskAgain) {
    ProviderScope* scope = ProviderScope::ofQmlObject(view);
    if (!scope) return;
    const QVariantMap map = decision.toMap();
    const std::optional<MeteredChoice> choice = meteredChoiceNamed(map.value(u"choice"_s).toString());
    // Without a recognised choice the decision is none, yet it is still passed on, so that
    // dontAskAgain is not lost.
    const std::optional<MeteredDecision> given =
        choice ? std::optional(MeteredDecision{*choice, map.value(u"restart"_s).toBool()}) : std::nullopt;
    recordMeteredDecision(*scope, given, dontAskAgain);
}

QString MeteredWarningRules::sizeText(qint64 bytes) const { return MeteredWarningModel::sizeText(bytes); }

}  // namespace tavirelo::netquality

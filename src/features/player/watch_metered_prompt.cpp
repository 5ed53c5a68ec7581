/*
 * Asks the viewer about a metered network through a QML warning and turns the reply into a C++
 * decision. The provider's function starts askMetered, which picks the form by layout and hands
 * the parameters to showWarning. That one runs a small QML object whose promise reports to a
 * MeteredAnswer living in the coroutine's frame. The view is held by QPointer throughout, as it
 * can go away during any wait.
 */
#include "features/player/watch_metered_prompt.h"

#include "core/layout/kx_layout.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QPointer>
#include <QtQml/QJSValue>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

namespace tavirelo::player {

using namespace Qt::StringLiterals;

namespace {

// Keeps the first answer of one warning's promise, which may settle before anyone waits for it.
class MeteredAnswer : public QObject {
    Q_OBJECT
public:
    // The value is stored before the signal, because the waiting coroutine reads it on waking.
    // Even an invalid QVariant fills the optional, so "answered with nothing" differs from "not
    // answered yet".
    Q_INVOKABLE void answer(const QVariant& decision) {
        if (given) return;
        given = decision;
        emit answered();
    }
    std::optional<QVariant> given;
signals:
    void answered();
};

// A nullptr variant reaches QML as null, where an invalid one would arrive as undefined.
template <typename T>
QVariant orNull(const std::optional<T>& value) {
    return value ? QVariant::fromValue(*value) : QVariant::fromValue(nullptr);
}

// A decision made in JavaScript may arrive wrapped in a QJSValue, which has to be unpacked before
// it reads as a map. A null answer or an unknown choice name gives no decision.
std::optional<netquality::MeteredDecision> decisionOf(const QVariant& answer) {
    const QVariant value = answer.canConvert<QJSValue>() ? answer.value<QJSValue>().toVariant() : answer;
    const QVariantMap map = value.toMap();
    const std::optional<netquality::MeteredChoice> choice = netquality::meteredChoiceNamed(map.value(u"choice"_s).toString());
    if (!choice) return std::nullopt;
    return netquality::MeteredDecision{*choice, map.value(u"restart"_s).toBool()};
}

bool mounted(const QPointer<QQuickItem>& view) { return view && view->window(); }

bool isTvLayout(QQuickItem* view) {
    const auto* attached = qobject_cast<layout::KxLayoutAttached*>(qmlAttachedPropertiesObject<layout::KxLayout>(view));
    return attached && attached->isTv();
}

// Shows the network feature's warning (tv: its TV form) over the view and waits for its answer.
QCoro::Task<std::optional<netquality::MeteredDecision>> showWarning(QPointer<QQuickItem> view, QVariantMap params, bool tv) {
    QQmlEngine* engine = view ? qmlEngine(view) : nullptr;
    if (!engine) co_return std::nullopt;
    // Asked from QML, where the warning's singleton is known by name.
    QQmlComponent component(engine);
    component.setData(R"(
import QtQml
import Tavirelo
QtObject {
    function ask(context, params, tv, receiver) {
        const shown = tv ? MeteredWarning.showTvMeteredWarning(context, params)
                         : MeteredWarning.showMeteredWarning(context, params)
        shown.then(decision => { if (receiver) receiver.answer(decision) },
                   () => { if (receiver) receiver.answer(null) })
    }
})",
                      QUrl(u"qrc:/tavirelo/WatchMeteredPrompt.qml"_s));
    // Kept until the coroutine ends, so the object whose function handles the promise outlives the
    // wait.
    std::unique_ptr<QObject> asker(component.create(qmlContext(view)));
    if (!asker) {
        qWarning().noquote() << "metered prompt:" << component.errorString();
        co_return std::nullopt;
    }
    MeteredAnswer receiver;
    // The receiver is a local of this coroutine, so the JavaScript engine must not delete it.
    QJSEngine::setObjectOwnership(&receiver, QJSEngine::CppOwnership);
    // The warning goes with the view and then answers null itself; this covers a promise left unsettled.
    QObject::connect(view, &QObject::destroyed, &receiver, [&receiver] { receiver.answer(QVariant()); });
    QMetaObject::invokeMethod(asker.get(), "ask", Q_ARG(QVariant, QVariant::fromValue<QObject*>(view.data())),
                              Q_ARG(QVariant, params), Q_ARG(QVariant, tv),
                              Q_ARG(QVariant, QVariant::fromValue<QObject*>(&receiver)));
    // An answer may already have come during the call above; waiting for its signal then would
    // never end.
    if (!receiver.given) co_await qCoro(&receiver, &MeteredAnswer::answered);
    co_return decisionOf(*receiver.given);
}

QCoro::Task<std::optional<netquality::MeteredDecision>> askMetered(ProviderScope& scope, QPointer<QQuickItem> view,
                                                                  MeteredPromptRequest request) {
    if (!view) co_return std::nullopt;
    const QVariantMap params = meteredPromptParams(request);
    if (!isTvLayout(view)) co_return co_await showWarning(view, params, false);
    // Read before the warning opens, since it decides only whether the answer is recorded: the TV
    // warning is shown either way.
    const bool due = (co_await netquality::meteredWarningNeeded(scope)).has_value();
    // The view may have been deleted or taken out of its window during the wait.
    if (!mounted(view)) co_return std::nullopt;
    const std::optional<netquality::MeteredDecision> decision = co_await showWarning(view, params, true);
    if (due) netquality::recordMeteredDecision(scope, decision);
    co_return decision;
}

}  // namespace

QVariantMap meteredPromptParams(const MeteredPromptRequest& request) {
    return {{u"sizeBytes"_s, request.sizeBytes >= 1 ? QVariant(request.sizeBytes) : QVariant::fromValue(nullptr)},
            {u"bitrateAvgKbps"_s, orNull(request.bitrateAvgKbps)},
            {u"durationSec"_s, orNull(request.durationSec)},
            {u"episodeLabel"_s, orNull(request.episodeLabel)},
            {u"lighterBytes"_s, orNull(request.lighterBytes)},
            {u"resumeSec"_s, orNull(request.resumeSec)},
            {u"allowDownload"_s, request.allowDownload},
            {u"heaviestLabel"_s, orNull(request.heaviestLabel)}};
}

const Provider<MeteredPrompt> watchMeteredPromptProvider(u"watchMeteredPromptProvider"_s, [](Ref& ref) -> MeteredPrompt {
    // The scope is held by plain pointer, so this function must not be called after the scope
    // ends. The item becomes a QPointer in the coroutine's own parameters.
    return [scope = &ref.scope()](QQuickItem* context, MeteredPromptRequest request) {
        return askMetered(*scope, context, std::move(request));
    };
});

}  // namespace tavirelo::player

#include "watch_metered_prompt.moc"

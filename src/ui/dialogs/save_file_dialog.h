#pragma once

// The system's "save as" question: where to write a file the user keeps (a payment QR picture). On Windows
// it is the native dialog; elsewhere Qt Quick's own. Callers take a SaveLocationPicker, so tests answer it
// themselves.
//
//     const SaveLocationPicker pick = scope.read(saveLocationPickerProvider);
//     const SaveFileRequest request{u"tavirelo-qr-TVR1.png"_s, u"Ảnh PNG"_s, {u"png"_s}};
//     const std::optional<QString> path = co_await pick(request);

#include "core/layout/layout_providers.h"
#include "toolkit/scope/provider.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>

class QWindow;

namespace tavirelo::ui {

struct SaveFileRequest {
    QString suggestedName;  // the file name offered, with its extension
    QString filterLabel;    // the one group of file types offered ("Ảnh PNG")
    // The group's extensions, without the dot ("png"); a name typed without one takes the offered name's.
    QStringList extensions;
};

// The chosen absolute path, or none when the user closed the question without one. May throw when the
// dialog cannot be shown.
using SaveLocationPicker = std::function<QCoro::Task<std::optional<QString>>(SaveFileRequest)>;

// The file dialog of QtQuick.Dialogs over `parent` (may be null), in a small engine of its own made at the
// first question and kept for the picker's life.
SaveLocationPicker quickSaveLocationPicker(QWindow* parent);

inline const auto saveLocationPickerProvider = Provider<SaveLocationPicker>(
    "saveLocationPickerProvider", [](Ref& ref) { return quickSaveLocationPicker(ref.watch(layout::mainWindowProvider)); });

}  // namespace tavirelo::ui

#pragma once

// Reading a TV sign-in code that the viewer types or scans on the approving phone or computer.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

namespace tavirelo::tv {

// The code field's text after an edit: upper case, only symbols of the code alphabet, at most 8, with "-"
// after the fourth once a fifth follows ("abcd efgh" → "ABCD-EFGH", "ab-cd-ef-gh-jk" → "ABCD-EFGH").
QString formatTvCodeInput(const QString& text);

// The rules for views; "" stands for none.
//
//     TextField { onTextEdited: text = TvCodeInput.format(text) }
//     KxPrimaryButton { action: TvCodeInput.normalize(field.text) !== "" ? next : undefined }
class TvCodeInput : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(TvCodeInput)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString format(const QString& text) const { return formatTvCodeInput(text); }
    // The code in its normal form ABCD-EFGH.
    Q_INVOKABLE QString normalize(const QString& text) const;
    // The code in a scanned QR text or an address parameter.
    Q_INVOKABLE QString fromQr(const QString& text) const;
};

}  // namespace tavirelo::tv

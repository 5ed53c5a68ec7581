#pragma once

// Saving one gallery image to disk: the user chooses the place first, then the image is downloaded over
// https (at most 20 MiB, JPEG, PNG or WebP) and written there only once it has arrived whole.
//
//     GalleryImageSaver* saver = scope.read(galleryImageSaverProvider);
//     const GallerySaveResult result = co_await saver->save(item.url, galleryFileName(alias, index, item.url));

#include "core/network/http_client.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/async/errors.h"
#include "toolkit/scope/provider.h"
#include "ui/dialogs/save_file_dialog.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <memory>

namespace tavirelo::movie {

inline constexpr qint64 kGalleryImageMaxBytes = 20 * 1024 * 1024;

enum class GallerySaveStatus { saved, cancelled, failed, unsupported };

struct GallerySaveResult {
    GallerySaveStatus status = GallerySaveStatus::failed;
    QString path;  // only with `saved`: where the file was written
};

// Why an image was refused: "not-https", "too-large", "not-image" or "empty".
class GalleryDownloadException : public Exception {
public:
    explicit GalleryDownloadException(QString code);

    const QString& code() const noexcept { return code_; }
    // "GalleryDownloadException(too-large)".
    QString toString() const override;

private:
    QString code_;
};

// GETs the image (at most 3 redirects, never to plain http; 60 s of silence at most) and gives its bytes.
// Throws GalleryDownloadException, or the client's HttpFailure for a network error or an error status.
QCoro::Task<QByteArray> downloadGalleryImage(network::HttpClient& client, QString url);

class GalleryImageSaver {
public:
    virtual ~GalleryImageSaver() = default;
    // Never throws: every failure is `failed`.
    virtual QCoro::Task<GallerySaveResult> save(QString url, QString suggestedName) = 0;
};

class DefaultGalleryImageSaver : public GalleryImageSaver {
public:
    DefaultGalleryImageSaver(std::unique_ptr<network::HttpClient> client, ui::SaveLocationPicker pick);

    // An unsafe address fails at once, without the question; no place chosen is `cancelled`; the chosen file
    // is replaced only by a whole, checked image.
    QCoro::Task<GallerySaveResult> save(QString url, QString suggestedName) override;

private:
    std::unique_ptr<network::HttpClient> client_;
    ui::SaveLocationPicker pick_;
};

// A client of its own: image servers have public certificates, and the service's interceptors stay out.
std::unique_ptr<GalleryImageSaver> buildGalleryImageSaver(Ref& ref);

inline const auto galleryImageSaverProvider = Provider<GalleryImageSaver*>("galleryImageSaverProvider", buildGalleryImageSaver);

}  // namespace tavirelo::movie

/*
 * Asks for a place, downloads the image into memory, checks it and only then writes it. save runs
 * these steps in order and turns any exception into a failed result, while downloadGalleryImage
 * reports its reasons by throwing. The whole body is held in memory, which the size limit keeps
 * bounded.
 */
#include "features/movie/gallery_saver.h"

#include "core/network/certificate_pinning.h"
#include "core/network/network_transport.h"
#include "data/account/image_signature.h"
#include "features/movie/gallery_rules.h"

#include <QtCore/QSaveFile>

namespace tavirelo::movie {

using namespace Qt::StringLiterals;
using network::HttpFailure;

GalleryDownloadException::GalleryDownloadException(QString code)
    : Exception(u"GalleryDownloadException("_s + code + u')'), code_(std::move(code)) {}

QString GalleryDownloadException::toString() const { return u"GalleryDownloadException("_s + code_ + u')'; }

QCoro::Task<QByteArray> downloadGalleryImage(network::HttpClient& client, QString url) {
    // Checked here as well as in save, since this function can be called on its own.
    if (!isSafeGalleryImageUrl(url)) throw GalleryDownloadException(u"not-https"_s);
    network::HttpRequest request;
    request.path = url.trimmed();
    request.responseType = network::ResponseType::Bytes;
    request.maxRedirects = 3;
    request.maxBodyBytes = kGalleryImageMaxBytes;
    network::HttpTimeouts timeouts;
    timeouts.receive = std::chrono::seconds(60);
    request.timeouts = timeouts;
    QByteArray bytes;
    try {
        const network::HttpResponse response = co_await client.send(request);
        bytes = response.body;
    } catch (const HttpFailure& failure) {
        // Only the size limit gets a code of its own; other client failures pass through
        // unchanged.
        if (failure.kind() == HttpFailure::Kind::TooLarge) throw GalleryDownloadException(u"too-large"_s);
        throw;
    }
    // Tested before the signature, so that an empty body is reported as "empty" and not as
    // "not-image".
    if (bytes.isEmpty()) throw GalleryDownloadException(u"empty"_s);
    if (!hasImageSignature(bytes)) throw GalleryDownloadException(u"not-image"_s);
    co_return bytes;
}

DefaultGalleryImageSaver::DefaultGalleryImageSaver(std::unique_ptr<network::HttpClient> client, ui::SaveLocationPicker pick)
    : client_(std::move(client)), pick_(std::move(pick)) {}

QCoro::Task<GallerySaveResult> DefaultGalleryImageSaver::save(QString url, QString suggestedName) {
    // Comes before the dialog, so nobody is asked to choose a place for an image that will be
    // refused.
    if (!isSafeGalleryImageUrl(url)) co_return GallerySaveResult{GallerySaveStatus::failed, {}};
    try {
        const ui::SaveFileRequest request{suggestedName, u"Ảnh"_s, {u"jpg"_s, u"jpeg"_s, u"png"_s, u"webp"_s}};
        const std::optional<QString> path = co_await pick_(request);
        // The dialog comes before the download, so cancelling it costs no transfer.
        if (!path) co_return GallerySaveResult{GallerySaveStatus::cancelled, {}};
        const QByteArray bytes = co_await downloadGalleryImage(*client_, url);
        // QSaveFile writes to a temporary file and replaces the target on commit. A short write
        // returns before commit, which leaves an existing file as it was.
        QSaveFile file(*path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            co_return GallerySaveResult{GallerySaveStatus::failed, {}};
        co_return GallerySaveResult{GallerySaveStatus::saved, *path};
    } catch (...) {
        co_return GallerySaveResult{GallerySaveStatus::failed, {}};
    }
}

std::unique_ptr<GalleryImageSaver> buildGalleryImageSaver(Ref& ref) {
    // The client shares ownership of the transport and the saver owns the client, so both last as
    // long as the saver.
    auto transport = std::make_shared<network::NetworkTransport>(network::publicTlsConfiguration(),
                                                                 network::NetworkTransport::CertificateCheck(),
                                                                 *ref.watch(timerFactoryProvider));
    return std::make_unique<DefaultGalleryImageSaver>(std::make_unique<network::HttpClient>(network::HttpClientSettings(), transport),
                                                      ref.watch(ui::saveLocationPickerProvider));
}

}  // namespace tavirelo::movie

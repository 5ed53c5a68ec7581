/*
 * Loads sprite images for QML without putting their address or headers into the image source.
 * keyFor() stores a source under a hash, the provider finds it again by that key, and a response
 * object downloads and decodes it. The table is the only state shared between threads and is
 * guarded by its mutex; each response works on its own copy of what it needs. Failures end as an
 * error text, with finished() still emitted.
 */
#include "features/player/windows/seek_preview_images.h"

#include "core/player/playback_guards.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

namespace tavirelo::player {

namespace {

// When no bytes move for this long, Qt aborts the reply. That raises its finished signal with an
// error, so the image does not stay loading for good.
constexpr int kTransferTimeoutMs = 10000;

// Lives on the image loading thread, which runs an event loop: the download runs there on a manager of its
// own, and the response is what the engine waits on.
class SpriteResponse final : public QQuickImageResponse {
public:
    SpriteResponse(const std::optional<SpriteSource>& source, const QSslConfiguration& tls) {
        if (!source) {
            error_ = QStringLiteral("seek preview: unknown sprite");
            // Deferred to the event loop, because a signal emitted inside the constructor would
            // come before anyone could connect to it.
            QTimer::singleShot(0, this, &QQuickImageResponse::finished);
            return;
        }
        // Parented to the response, so the manager and the reply it owns go away together with it.
        auto* manager = new QNetworkAccessManager(this);
        QNetworkRequest request{QUrl(source->url)};
        // Qt 6 follows redirects by default. With this policy a 302 comes back as it is and fails
        // the status test in read(), and the headers are not sent on to another address.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setTransferTimeout(kTransferTimeoutMs);
        request.setSslConfiguration(tls);
        for (auto it = source->headers.cbegin(); it != source->headers.cend(); ++it)
            request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
        reply_ = manager->get(request);
        connect(reply_, &QNetworkReply::finished, this, [this] {
            // The image or error must be in place before finished(), since the engine asks for
            // them after that signal.
            read();
            emit finished();
        });
    }

    QQuickTextureFactory* textureFactory() const override {
        return QQuickTextureFactory::textureFactoryForImage(image_);
    }
    QString errorString() const override { return error_; }
    void cancel() override {
        // abort() raises the reply's finished signal, so a cancelled download still reports
        // finished() as Qt requires. Without a reply the deferred signal does this.
        if (reply_) reply_->abort();
    }

private:
    void read() {
        // With no HTTP answer the attribute is missing and the status reads 0.
        const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply_->error() != QNetworkReply::NoError || status != 200) {
            // The address is signed: the diagnostic names only what went wrong.
            error_ = QStringLiteral("seek preview: sprite not loaded (status %1, error %2)")
                         .arg(status)
                         .arg(int(reply_->error()));
            return;
        }
        if (!image_.loadFromData(reply_->readAll())) error_ = QStringLiteral("seek preview: sprite not an image");
    }

    QNetworkReply* reply_ = nullptr;
    QImage image_;
    QString error_;
};

}  // namespace

QString SpriteSources::keyFor(const QString& url, const QMap<QString, QString>& headers) {
    if (!isAllowedPlaybackUrl(url)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(url.toUtf8());
    // QMap walks the names in sorted order, so equal headers give an equal hash whatever order
    // they were added in.
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        hash.addData(QByteArrayView("\n"));
        hash.addData(it.key().toUtf8());
        hash.addData(QByteArrayView(": "));
        hash.addData(it.value().toUtf8());
    }
    const QString key = QString::fromLatin1(hash.result().toHex());
    const QMutexLocker lock(&mutex_);
    sources_.insert(key, SpriteSource{url, headers});
    return key;
}

std::optional<SpriteSource> SpriteSources::find(const QString& key) const {
    const QMutexLocker lock(&mutex_);
    const auto it = sources_.constFind(key);
    // The entry is copied while the lock is held, because a later insert may rehash the table and
    // invalidate the iterator.
    return it == sources_.cend() ? std::nullopt : std::optional<SpriteSource>(*it);
}

SpriteImageProvider::SpriteImageProvider(std::shared_ptr<const SpriteSources> sources, QSslConfiguration tls)
    : sources_(std::move(sources)), tls_(std::move(tls)) {}

QQuickImageResponse* SpriteImageProvider::requestImageResponse(const QString& id, const QSize&) {
    return new SpriteResponse(sources_->find(id), tls_);
}

}  // namespace tavirelo::player

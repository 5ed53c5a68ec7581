/*
 * Decides which checkout addresses may be opened and turns a payment text into a PNG file. A save
 * runs in three steps: the user picks a place, a worker thread draws the picture, and the bytes
 * are written there. Drawing reports trouble by throwing, and the save step turns each exception
 * into a failed outcome, so its caller has only outcomes to handle.
 */
#include "purchase_providers.h"

#include "core/env/build_settings.h"
#include "toolkit/async/errors.h"
#include "toolkit/async/worker_thread.h"
#include "ui/tv/qr_code_item.h"

#include <QtCore/QBuffer>
#include <QtCore/QSaveFile>
#include <QtGui/QImage>
#include <QtGui/QPainter>

using namespace Qt::Literals::StringLiterals;

namespace tavirelo::vip {

namespace {

constexpr int kPictureSide = 1020;
constexpr int kMargin = 60;

}  // namespace

QString purchaseBlockText(PurchaseBlock block) {
    switch (block) {
    case PurchaseBlock::flagOff: return u"Mua VIP trong app sẽ mở từ khoảng 20/12/2026. Hiện bạn gia hạn trên web cũ."_s;
    // Leaves the switch for the return below it, which also gives the function a result after the
    // last case.
    case PurchaseBlock::noVipInBuild: break;
    }
    return u"Bản app này không bán VIP. Quản lý VIP trên web."_s;
}

QString checkoutHost() {
    return QString::fromUtf8(env::build_settings::checkoutHost);
}

std::optional<QUrl> allowedCheckoutUrl(const std::optional<QString>& text) {
    return links::parseSafeHttpsUrl(text, {checkoutHost()});
}

QCoro::Task<bool> openCheckoutUrl(QString text, links::UrlLauncher opener) {
    const QStringList allowed{checkoutHost()};
    co_return co_await links::safeLaunchHttps(std::move(text), allowed, std::move(opener));
}

QByteArray drawQrPng(const QString& text) {
    const ui::QrModules modules = ui::encodeQr(text);
    // A side of 0 modules means the text could not be encoded, so there is nothing to draw.
    if (modules.side == 0) throw Exception(u"Không vẽ được ảnh QR"_s);
    // Declared outside the block because the buffer writes straight into it; the buffer is gone
    // before the bytes are checked and returned.
    QByteArray png;
    {
        QImage picture(kPictureSide, kPictureSide, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        const int codeSide = kPictureSide - 2 * kMargin;
        ui::paintQrModules(painter, modules, QRectF(kMargin, kMargin, codeSide, codeSide), Qt::black);
        // Drawing has to be finished before the picture is read for the conversion.
        painter.end();
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // Black and white only: a one-bit PNG is a twentieth of the size and written several times faster.
        picture.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither).save(&buffer, "PNG");
    }
    if (png.isEmpty()) throw Exception(u"Không vẽ được ảnh QR"_s);
    return png;
}

QCoro::Task<QByteArray> renderQrPng(QString text) {
    // The closure owns its copy of the text, as it runs on another thread.
    std::function<QByteArray()> draw = [text] { return drawQrPng(text); };
    co_return co_await runOnWorkerThread<QByteArray>(std::move(draw));
}

namespace {

// A coroutine of its own rather than a capturing lambda: its arguments live in its frame.
QCoro::Task<QrSaveOutcome> saveQrPng(ui::SaveLocationPicker pick, QString qrText, QString fileName) {
    try {
        const ui::SaveFileRequest request{fileName + u".png"_s, u"Ảnh PNG"_s, {u"png"_s}};
        // Asked before anything is drawn, so cancelling costs no rendering and leaves no file.
        const std::optional<QString> path = co_await pick(request);
        if (!path) co_return QrSaveOutcome::cancelled;
        const QByteArray png = co_await renderQrPng(qrText);
        // QSaveFile writes to a temporary file and puts it in place only on commit, so a failed
        // open or a short write leaves an existing picture as it was.
        QSaveFile file(*path);
        if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.commit())
            co_return QrSaveOutcome::failed;
        co_return QrSaveOutcome::saved;
    } catch (...) {
        co_return QrSaveOutcome::failed;
    }
}

}  // namespace

QrImageSaver qrImageSaverOver(ui::SaveLocationPicker pick) {
    return [pick](QString qrText, QString fileName) { return saveQrPng(pick, std::move(qrText), std::move(fileName)); };
}

}  // namespace tavirelo::vip

// Verifying a signed configuration envelope of 65,536 characters (47 KB of payload, some 2,400 feature
// switches), beside the openssl command line checking the same signature over the same payload
// bytes, and beside the bare one-shot Ed25519 check in this process.

#include "../support/median_time.h"
#include "config_signer.h"
#include "core/config/config_verifier.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <openssl/pem.h>

#include <cstdio>
#include <functional>

using namespace tavirelo;

namespace {

// Signs one large payload and times three ways of checking it. envelopeOf64k returns the envelope
// text for ConfigVerifier and hands back the payload bytes, which main signs again for the two
// references. Those bytes, the signature and the public key also go to temporary files, since the
// openssl process reads its input from disk. The in-process check uses the same key and bytes
// without the envelope around them.
constexpr int kRuns = 41;
// Fewer runs, as each one starts a process.
constexpr int kProcessRuns = 15;

// A payload of many switches, then an ignored envelope key that brings the text to exactly 65,536 characters.
QString envelopeOf64k(const test::ConfigSigner& signer, const QDateTime& now, QByteArray* payloadBytes) {
    // payloadBytes must point to an empty array: its size drives the loop below, and a full one
    // would end it before the first switch.
    QJsonObject payload = test::ConfigSigner::payload(now);
    QJsonObject features;
    // Base64url makes 4 characters of 3 bytes: 47,000 bytes of payload leave room for the rest.
    for (int i = 0; payloadBytes->size() < 47000; ++i) {
        // Padding to four digits keeps the names equally long, as in switch_0007. Every third
        // switch is on.
        features.insert(QStringLiteral("switch_%1").arg(i, 4, 10, QLatin1Char('0')), i % 3 == 0);
        // Serialising the growing object for each switch would be slow, so the size is refreshed
        // only every 100. The payload therefore ends with a multiple of 100 plus one switches, and
        // may pass 47,000 bytes a little.
        if (i % 100 == 0) {
            payload.insert(QStringLiteral("features"), features);
            *payloadBytes = QJsonDocument(payload).toJson(QJsonDocument::Compact);
        }
    }
    QJsonObject envelope = signer.envelopeObject(*payloadBytes);
    // The key goes in without padding first, so that bare already counts its name and quotes. A
    // bare length of 63,000 then leaves 2,536 characters to fill.
    envelope.insert(QStringLiteral("note"), QString());
    const qsizetype bare = test::ConfigSigner::text(envelope).size();
    envelope.insert(QStringLiteral("note"), QString(65536 - bare, QLatin1Char('x')));
    return test::ConfigSigner::text(envelope);
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A short write counts as failure. The file closes on return, which flushes it before openssl
    // reads it.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const test::ConfigSigner signer;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QByteArray payload;
    const QString envelope = envelopeOf64k(signer, now, &payload);
    const config::ConfigVerifier verifier(signer.keyTable());
    const QByteArray signature = signer.sign(payload);

    QTemporaryDir dir;
    const QString payloadFile = dir.filePath(QStringLiteral("payload.json"));
    const QString signatureFile = dir.filePath(QStringLiteral("payload.sig"));
    const QString keyFile = dir.filePath(QStringLiteral("public.pem"));
    // An Ed25519 public key is 32 raw bytes; the command line needs it as PEM, so it is converted
    // below.
    EVP_PKEY* publicKey = EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(signer.publicKey().constData()), 32);
    BIO* pem = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(pem, publicKey);
    char* pemData = nullptr;
    // pemData points into the BIO's own memory, so the BIO may be freed only after the key file is
    // written.
    const long pemLength = BIO_get_mem_data(pem, &pemData);
    const bool written = writeFile(payloadFile, payload) && writeFile(signatureFile, signature)
        && writeFile(keyFile, QByteArray(pemData, int(pemLength)));
    BIO_free(pem);
    if (!written) {
        std::fprintf(stderr, "cannot write the files for openssl\n");
        return 1;
    }

    const double verifyMs = bench::medianMs(kRuns, [&] { verifier.verify(envelope, now); });
    const double rawMs = bench::medianMs(kRuns, [&] {
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        // Ed25519 hashes internally, so no digest is named here.
        EVP_DigestVerifyInit(context, nullptr, nullptr, nullptr, publicKey);
        // Ed25519 is verified in one call over the whole message, with a signature of 64 bytes.
        EVP_DigestVerify(context, reinterpret_cast<const unsigned char*>(signature.constData()), 64,
                         reinterpret_cast<const unsigned char*>(payload.constData()), size_t(payload.size()));
        EVP_MD_CTX_free(context);
    });
    bool opensslVerified = true;
    const double opensslMs = bench::medianMs(kProcessRuns, [&] {
        QProcess openssl;
        // -rawin makes pkeyutl take the input as the message itself, not as a digest already
        // computed.
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("pkeyutl"), QStringLiteral("-verify"), QStringLiteral("-pubin"),
                       QStringLiteral("-inkey"), keyFile, QStringLiteral("-rawin"), QStringLiteral("-in"), payloadFile,
                       QStringLiteral("-sigfile"), signatureFile});
        // Stays false once a run has failed, whether the process didn't start, took over 30
        // seconds or exited with an error.
        opensslVerified = openssl.waitForFinished(30000) && openssl.exitCode() == 0 && opensslVerified;
    });
    // Both the PEM file and the in-process runs needed the key until here.
    EVP_PKEY_free(publicKey);

    std::printf("envelope: %lld characters, %lld bytes of payload\n", static_cast<long long>(envelope.size()),
                static_cast<long long>(payload.size()));
    std::printf("ConfigVerifier::verify (whole envelope)      %8.3f ms  (median of %d)\n", verifyMs, kRuns);
    std::printf("EVP_DigestVerify alone, in process           %8.3f ms  (median of %d)\n", rawMs, kRuns);
    std::printf("openssl pkeyutl -verify (process, same bytes) %7.3f ms  (median of %d)%s\n", opensslMs, kProcessRuns,
                opensslVerified ? "" : "  FAILED TO VERIFY");
    // A failed openssl check also fails the benchmark, since its time would then not be that of a
    // successful verification.
    return opensslVerified ? 0 : 1;
}

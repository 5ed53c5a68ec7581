/*
 * Seals and opens byte blocks with AES-256-GCM under a key that is fetched on demand. Both
 * directions wrap their work in a closure and hand it to withKey, which runs it at once when the
 * key is held and otherwise queues it until the load answers. The user's loader prefers an
 * existing key file, then asks the keychain; a missing entry leads to a new key stored there, an
 * unusable keychain to the key file. Results can therefore arrive before the call returns or later
 * from the event loop.
 */
#include "platform/linux/sealed_data_protector.h"

#include "platform/known_folders.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <qt6keychain/keychain.h>

namespace tavirelo::platform {
namespace {

// The default nonce length of GCM in OpenSSL, so neither direction has to set a length before
// giving the nonce.
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
const QString kKeychainKey = QStringLiteral("secure-store-key");

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::optional<Bytes> seal(const Bytes& key, const Bytes& data, const Bytes& entropy) {
    // One buffer holds all three parts: 100 bytes of data give 128, with the nonce at 0 to 11, the
    // cipher text at 12 to 111 and the tag at 112 to 127.
    Bytes out(kNonceSize + data.size() + kTagSize);
    // Drawn anew for each call: GCM loses its protection when a nonce repeats under the same key.
    if (RAND_bytes(out.data(), kNonceSize) != 1) return std::nullopt;
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int length = 0;
    int finalLength = 0;
    // The order is fixed by GCM: key and nonce, then the entropy with a null output so it is
    // authenticated but not written, then the data, and the tag only after the final step. The
    // data call overwrites length, so the entropy's size does not shift the final offset.
    const bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), out.data()) == 1
        && (entropy.empty()
            || EVP_EncryptUpdate(ctx.get(), nullptr, &length, entropy.data(), static_cast<int>(entropy.size())) == 1)
        && EVP_EncryptUpdate(ctx.get(), out.data() + kNonceSize, &length, data.data(), static_cast<int>(data.size())) == 1
        && EVP_EncryptFinal_ex(ctx.get(), out.data() + kNonceSize + length, &finalLength) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, out.data() + out.size() - kTagSize) == 1;
    if (!ok) return std::nullopt;
    return out;
}

// Nothing when the data was not sealed with this key and entropy, or was changed since.
std::optional<Bytes> open(const Bytes& key, const Bytes& sealed, const Bytes& entropy) {
    // Anything under 28 bytes cannot hold nonce and tag, and the unsigned subtraction below would
    // wrap around. Exactly 28 bytes is sealed empty data and passes.
    if (sealed.size() < static_cast<std::size_t>(kNonceSize + kTagSize)) return std::nullopt;
    const std::size_t textSize = sealed.size() - kNonceSize - kTagSize;
    Bytes out(textSize);
    // A copy, because the control call below takes a pointer to non-const data.
    Bytes tag(sealed.end() - kTagSize, sealed.end());
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int length = 0;
    int finalLength = 0;
    // The tag has to be set before the final step, which compares it. By then out already holds
    // unverified text, so it is returned only when the whole chain succeeded.
    const bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), sealed.data()) == 1
        && (entropy.empty()
            || EVP_DecryptUpdate(ctx.get(), nullptr, &length, entropy.data(), static_cast<int>(entropy.size())) == 1)
        && EVP_DecryptUpdate(ctx.get(), out.data(), &length, sealed.data() + kNonceSize, static_cast<int>(textSize)) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1
        && EVP_DecryptFinal_ex(ctx.get(), out.data() + length, &finalLength) == 1;
    if (!ok) return std::nullopt;
    return out;
}

// Keeps the key for its whole life once a load succeeds. An empty key_ with entries in waiting_
// means a load is running. No lock guards these members, so the calls and the loader's answer
// belong on one thread.
class SealedDataProtector final : public DataProtector {
public:
    explicit SealedDataProtector(KeyLoader loadKey) : loadKey_(std::move(loadKey)) {}

    // The loader's callback may outlive this object; it shares this flag and returns before
    // touching a member.
    ~SealedDataProtector() override { *alive_ = false; }

    void protect(const Bytes& data, const Bytes& entropy, Done done) override {
        // Data and entropy are copied into the closure, since the key may arrive after the
        // caller's references are gone.
        withKey(std::move(done), [data, entropy](const Bytes& key) -> ProtectionResult {
            std::optional<Bytes> sealed = seal(key, data, entropy);
            if (!sealed) return {false, {}, "Failure on seal"};
            return {true, std::move(*sealed), {}};
        });
    }

    void unprotect(const Bytes& data, const Bytes& entropy, Done done) override {
        withKey(std::move(done), [data, entropy](const Bytes& key) -> ProtectionResult {
            std::optional<Bytes> opened = open(key, data, entropy);
            if (!opened) return {false, {}, "Failure on unseal: wrong key, wrong entropy or damaged data"};
            return {true, std::move(*opened), {}};
        });
    }

private:
    using Work = std::function<ProtectionResult(const Bytes& key)>;

    void withKey(Done done, Work work) {
        if (key_) {
            done(work(*key_));
            return;
        }
        // Queued before the loader is called, because the loader may answer at once. The first
        // entry starts the load; a second call meanwhile makes the size 2 and only waits.
        waiting_.push_back({std::move(done), std::move(work)});
        if (waiting_.size() > 1) return;  // a load is under way
        loadKey_([this, alive = alive_](std::optional<Bytes> key, std::string error) {
            if (!*alive) return;
            // A key of another length counts as a failed load, since AES-256 would read exactly 32
            // bytes from it.
            if (key && key->size() != kSealingKeySize) {
                key.reset();
                error = "the stored key has the wrong size";
            }
            key_ = std::move(key);
            // Moved out before any callback runs: after a failed load, a callback that calls
            // protect again then finds an empty queue and starts a new load.
            auto waiting = std::move(waiting_);
            waiting_.clear();
            for (auto& [waitingDone, waitingWork] : waiting) {
                // The last field is set to true for a missing key; failures of sealing or opening
                // leave it at its default.
                waitingDone(key_ ? waitingWork(*key_) : ProtectionResult{false, {}, "No sealing key: " + error, true});
            }
        });
    }

    KeyLoader loadKey_;
    std::optional<Bytes> key_;
    std::vector<std::pair<Done, Work>> waiting_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

Bytes toBytes(const QByteArray& data) {
    return Bytes(data.begin(), data.end());
}

QByteArray toByteArray(const Bytes& data) {
    return QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
}

std::optional<Bytes> newKey() {
    Bytes key(kSealingKeySize);
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) return std::nullopt;
    return key;
}

// The key file, created readable and writable by the user alone. A file of the wrong size is replaced:
// whatever it sealed cannot be opened any more anyway.
void keyFromFile(const QString& path, const KeyReady& ready) {
    if (path.isEmpty()) {
        ready(std::nullopt, "no folder for the key file");
        return;
    }
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray stored = file.readAll();
        file.close();
        if (stored.size() == static_cast<qsizetype>(kSealingKeySize)) {
            // Set on each load, so a file whose mode was loosened goes back to its owner alone.
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            ready(toBytes(stored), {});
            return;
        }
        // Has to go first, as the NewOnly open below refuses an existing file.
        file.remove();
    }
    std::optional<Bytes> key = newKey();
    if (!key) {
        ready(std::nullopt, "no random bytes for a new key");
        return;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A file that exists but could not be read, or that another process has just created, is
    // reported as an error and not overwritten. The flush brings out write errors still held back
    // by the buffer.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(toByteArray(*key)) != static_cast<qint64>(key->size()) || !file.flush()) {
        ready(std::nullopt, "cannot write the key file " + path.toStdString() + ": " + file.errorString().toStdString());
        return;
    }
    file.close();
    ready(std::move(key), {});
}

// OtherError counts as missing too, so an unspecific failure leads to the key file, while a
// refusal such as AccessDenied does not.
bool keychainIsMissing(QKeychain::Error error) {
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented
        || error == QKeychain::OtherError;
}

void useFileInstead(const QString& fallbackFile, const QString& why, const KeyReady& ready) {
    qInfo().noquote() << "secure_store: không dùng được keychain (" + why
            + "), khoá niêm phong nằm trong tệp chỉ người dùng đọc được:" << fallbackFile;
    keyFromFile(fallbackFile, ready);
}

void storeNewKeyInKeychain(const QString& service, const QString& fallbackFile, const KeyReady& ready) {
    std::optional<Bytes> key = newKey();
    if (!key) {
        ready(std::nullopt, "no random bytes for a new key");
        return;
    }
    auto* job = new QKeychain::WritePasswordJob(service);
    job->setKey(kKeychainKey);
    job->setBinaryData(toByteArray(*key));
    // The key is handed out only after the keychain has stored it, so nothing is sealed under a
    // key that would be gone at the next start. The job deletes itself after this signal.
    QObject::connect(job, &QKeychain::Job::finished, [key = *key, fallbackFile, ready](QKeychain::Job* done) {
        if (done->error() == QKeychain::NoError) {
            ready(key, {});
        } else if (keychainIsMissing(done->error())) {
            useFileInstead(fallbackFile, done->errorString(), ready);
        } else {
            ready(std::nullopt, "keychain: " + done->errorString().toStdString());
        }
    });
    job->start();
}

}  // namespace

std::unique_ptr<DataProtector> createSealedDataProtector(KeyLoader loadKey) {
    return std::make_unique<SealedDataProtector>(std::move(loadKey));
}

KeyLoader keychainKeyLoader(QString service, QString fallbackFile) {
    return [service, fallbackFile](KeyReady ready) {
        // The file wins even when a keychain answers by now: data sealed under the file's key
        // would not open with another one.
        if (!fallbackFile.isEmpty() && QFileInfo::exists(fallbackFile)) {
            keyFromFile(fallbackFile, ready);
            return;
        }
        auto* job = new QKeychain::ReadPasswordJob(service);
        job->setKey(kKeychainKey);
        QObject::connect(job, &QKeychain::Job::finished, [service, fallbackFile, ready](QKeychain::Job* done) {
            auto* read = static_cast<QKeychain::ReadPasswordJob*>(done);
            if (read->error() == QKeychain::NoError) {
                ready(toBytes(read->binaryData()), {});
            } else if (read->error() == QKeychain::EntryNotFound) {
                storeNewKeyInKeychain(service, fallbackFile, ready);
            } else if (keychainIsMissing(read->error())) {
                useFileInstead(fallbackFile, read->errorString(), ready);
            } else {
                // Refused or locked: no new key, or what the keychain's key sealed would be lost.
                ready(std::nullopt, "keychain: " + read->errorString().toStdString());
            }
        });
        job->start();
    };
}

std::unique_ptr<DataProtector> createUserDataProtector() {
    const std::optional<std::wstring> local = knownFolderPath(KnownFolder::localAppData);
    // Without a local folder the path stays empty: the loader then goes straight to the keychain,
    // and falling back to the file ends in an error.
    const QString keyFile = local ? QString::fromStdWString(*local) + QLatin1Char('/')
            + QString::fromWCharArray(kAppFolderName) + QStringLiteral("/secure-store.key")
                                  : QString();
    return createSealedDataProtector(keychainKeyLoader(QStringLiteral("vn.tavirelo.app"), keyFile));
}

}  // namespace tavirelo::platform

#pragma once

// Where a plain MKV download goes: the file name made from a title, the folder, the final name beside files
// already there, and the sink that a download writes into. The partial file belongs to one episode: its name
// carries a key of the episode id, and a sidecar records the address (without its query, which signed links
// change on every request) and the size it was started for; a partial file of another address or size is
// started again rather than appended to.

#include <QtCore/QFile>
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace tavirelo::external {

// A Windows-safe file name ending ".mkv": no control or reserved characters, blanks folded, at most 120
// UTF-16 units before the extension, no trailing dots or blanks, "TAVIRELO" when nothing is left, "_" before
// a device name (compared on the part before the first dot).
QString safeMediaFileName(const QString& title);

// The user's Downloads folder (the documents folder without one), then "TAVIRELO"; empty when neither is known.
QString defaultPlainDirectory();

// The folder's free name for `fileName`: itself, else "<stem> (2)<ext>", "(3)", …
QString freeTargetPath(const QString& folder, const QString& fileName);

// "500 MB", "1,50 GB".
QString plainBytesText(qint64 bytes);

// One download's target. Used on one thread at a time: the transfer's thread while the body arrives.
class PlainSink {
public:
    virtual ~PlainSink() = default;
    // Where the download resumes: the partial file's length when opened; 0 after restart().
    virtual qint64 offset() const = 0;
    virtual bool write(const char* data, qint64 size) = 0;
    // Empties the partial file and starts from 0.
    virtual bool restart() = 0;
    // Closes the partial file and keeps it for a later resume.
    virtual void abort() = 0;
    // Flushes, closes and renames the partial file to a free final name; gives that path, or fails with a
    // PlainFileError.
    virtual QString finish() = 0;
    virtual QString displayPath() const = 0;
};

class PlainFileError : public std::exception {
public:
    const char* what() const noexcept override { return "plain file error"; }
};

class FilePlainSink final : public PlainSink {
public:
    // The partial file of the episode in the folder, resumed when its sidecar names the same address and size.
    FilePlainSink(QString folder, QString fileName, const QString& episodeId, const QString& address,
                  std::optional<qint64> expectedSize);
    ~FilePlainSink() override;

    qint64 offset() const override { return offset_; }
    bool write(const char* data, qint64 size) override;
    bool restart() override;
    void abort() override;
    QString finish() override;
    QString displayPath() const override;

    QString partialPath() const { return partial_; }
    static QString partialPathFor(const QString& folder, const QString& fileName, const QString& episodeId);

private:
    bool ensureOpen();
    void writeSidecar() const;

    QString folder_;
    QString fileName_;
    QString partial_;
    QString sidecar_;
    QString address_;
    std::optional<qint64> expectedSize_;
    qint64 offset_ = 0;
    qint64 count_ = 0;
    QFile output_;
};

// Opens sinks in the plain download folder, creating it when missing; fails with a PlainFileError.
class PlainSinkFactory {
public:
    virtual ~PlainSinkFactory() = default;
    virtual std::unique_ptr<PlainSink> open(const QString& fileName, const QString& episodeId, const QString& address,
                                            std::optional<qint64> expectedSize) = 0;
};

class FilePlainSinkFactory final : public PlainSinkFactory {
public:
    explicit FilePlainSinkFactory(std::function<QString()> folder) : folder_(std::move(folder)) {}
    std::unique_ptr<PlainSink> open(const QString& fileName, const QString& episodeId, const QString& address,
                                    std::optional<qint64> expectedSize) override;

private:
    std::function<QString()> folder_;
};

}  // namespace tavirelo::external

#pragma once

// Where a plain MKV download goes: the file name made from a title, the folder, the final name beside files
// already there, and the sink that a download writes into. The partial file belongs to one episode: its name
// carries a key of the episode id, and a sidecar records the address (without its query, which signed links
// change on every request), the size it was started for, the validator of the version its bytes came from and
// how many of them are durable on the disk; a partial file of another address or size is started again rather
// than appended to, and one longer than its durable bytes (a tail a power loss may have left zero-filled) is
// cut back to them.

#include "platform/output_file.h"

#include <QtCore/QFile>
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace tavirelo::external {

// The file name of a title ending ".mkv", by the app's one rule of downloaded file names (`storage::safeFileName`):
// at most 120 UTF-16 units and 200 bytes before the extension, "TAVIRELO" when nothing is left.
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
    // Where the download resumes: the partial file's durable length when opened; 0 after restart().
    virtual qint64 offset() const = 0;
    // The validator (ETag or Last-Modified) of the version the partial file's bytes came from; empty when none
    // is known. Set once the answer's head has come, before the first write.
    virtual QByteArray validator() const = 0;
    virtual void setValidator(const QByteArray& validator) = 0;
    virtual bool write(const char* data, qint64 size) = 0;
    // Empties the partial file and starts from 0.
    virtual bool restart() = 0;
    // Makes what was written durable, records it and closes the partial file for a later resume.
    virtual void abort() = 0;
    // Flushes, closes and renames the partial file to a free final name; gives that path, or fails with a
    // PlainFileError.
    virtual QString finish() = 0;
    virtual QString displayPath() const = 0;
    // The folder the file is written in.
    virtual QString folder() const = 0;
};

class PlainFileError : public std::exception {
public:
    const char* what() const noexcept override { return "plain file error"; }
};

class FilePlainSink final : public PlainSink {
public:
    // Written bytes are made durable and recorded in the sidecar once this many have come since the last time.
    static constexpr qint64 kDurableStep = 8 * 1024 * 1024;

    // The partial file of the episode in the folder, resumed when its sidecar names the same address and size.
    FilePlainSink(QString folder, QString fileName, const QString& episodeId, const QString& address,
                  std::optional<qint64> expectedSize);
    ~FilePlainSink() override;

    qint64 offset() const override { return offset_; }
    QByteArray validator() const override { return validator_; }
    void setValidator(const QByteArray& validator) override { validator_ = validator; }
    bool write(const char* data, qint64 size) override;
    bool restart() override;
    void abort() override;
    QString finish() override;
    QString displayPath() const override;
    QString folder() const override { return folder_; }

    QString partialPath() const { return partial_; }
    static QString partialPathFor(const QString& folder, const QString& fileName, const QString& episodeId);

private:
    bool ensureOpen();
    // Makes the written bytes durable, then records them; false when the disk refused.
    bool makeDurable();
    void writeSidecar() const;

    QString folder_;
    QString fileName_;
    QString partial_;
    QString sidecar_;
    QString address_;
    std::optional<qint64> expectedSize_;
    QByteArray validator_;
    qint64 offset_ = 0;
    qint64 count_ = 0;
    qint64 durable_ = 0;
    std::unique_ptr<platform::OutputFile> output_;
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

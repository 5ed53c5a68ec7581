#pragma once

#include "toolkit/channel/channel_export.h"

#include "toolkit/channel/codec_result.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QVariant>

#include <optional>

namespace tavirelo::channel {

// The standard tagged binary format of method channels. Each value is a one-byte tag and its payload; numbers
// are little endian; sizes take 1 byte below 254, else 254 + 2 bytes or 255 + 4 bytes. Doubles and the
// elements of int32, int64 and float64 lists are aligned to their width, counted from the start of the buffer.
//
//   tag  value            QVariant it decodes to       payload
//   0    null             QVariant()                   -
//   1    true             bool                         -
//   2    false            bool                         -
//   3    int32            int                          4 bytes
//   4    int64            qlonglong                    8 bytes
//   6    float64          double                       padding to 8, 8 bytes
//   7    UTF-8 string     QString                      size, bytes
//   8    uint8 list       QByteArray                   size, bytes
//   9    int32 list       QList<qint32>                size, padding to 4, 4 bytes each
//   10   int64 list       QList<qint64>                size, padding to 8, 8 bytes each
//   11   float64 list     QList<double>                size, padding to 8, 8 bytes each
//   12   list             QVariantList                 size, values
//   13   map              QVariantMap                  size, key and value pairs (keys must be strings)
//
// Encoding keeps the integer width of the QVariant: int (and smaller) as int32, qlonglong as int64; unsigned
// ints take the narrowest that holds them, float goes as float64, QStringList as a list, QVariantHash as a
// map. Decoding checks every size against the bytes left before it allocates, refuses invalid UTF-8 and
// nesting deeper than maxDepth, and needs the whole buffer to be one value.
class TAVIRELO_CHANNEL_EXPORT StandardMessageCodec {
public:
    static constexpr int maxDepth = 64;

    static CodecResult<QByteArray> encode(const QVariant& value);
    static CodecResult<QVariant> decode(QByteArrayView bytes);

    // A decoded int32 or int64, widened; none for a float64 or any other value.
    static std::optional<qint64> integerOf(const QVariant& value) {
        const int type = value.typeId();
        if (type != QMetaType::Int && type != QMetaType::LongLong) return std::nullopt;
        return value.toLongLong();
    }

    // Appends one value to a buffer that may already hold others (method calls and replies hold several).
    static std::optional<CodecError> writeValue(QByteArray& buffer, const QVariant& value);

    // Reads values one after another from a buffer.
    class Reader {
    public:
        explicit Reader(QByteArrayView bytes) : bytes_(bytes) {}

        CodecResult<QVariant> readValue();
        std::optional<quint8> readByte();
        bool atEnd() const { return position_ == bytes_.size(); }
        qsizetype position() const { return position_; }

    private:
        bool readValueInto(QVariant& out, int depth);
        bool readSize(qsizetype& out);
        bool take(qsizetype count, const char*& out);
        bool align(int width);
        bool fail(CodecError::Kind kind, qsizetype offset, QString detail = {});

        QByteArrayView bytes_;
        qsizetype position_ = 0;
        std::optional<CodecError> error_;
    };
};

}  // namespace tavirelo::channel

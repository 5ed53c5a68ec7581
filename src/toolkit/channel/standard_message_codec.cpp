/*
 * Turns QVariant trees into a compact tagged byte format and back. Each value starts with a tag
 * byte; sizes, padding and payload follow as the tag requires, with numbers in little-endian
 * order. Writer and Reader walk the tree recursively and must mirror each other exactly in tags,
 * size encoding, alignment and depth limit. Both keep the first error they meet and do no further
 * work on values after it, so an error deep in a tree surfaces unchanged at the top.
 */
#include "toolkit/channel/standard_message_codec.h"

#include <QtCore/QStringDecoder>
#include <QtCore/QtEndian>

#include <bit>
#include <limits>

namespace tavirelo::channel {

namespace {

// These values are the wire format: changing one breaks exchange with any peer or stored data
// using the old ones. The value 5 has no entry, so the reader refuses it as an unknown tag.
enum Tag : quint8 {
    NullTag = 0,
    TrueTag = 1,
    FalseTag = 2,
    Int32Tag = 3,
    Int64Tag = 4,
    Float64Tag = 6,
    StringTag = 7,
    Uint8ListTag = 8,
    Int32ListTag = 9,
    Int64ListTag = 10,
    Float64ListTag = 11,
    ListTag = 12,
    MapTag = 13,
};

template <typename T>
void appendLittleEndian(QByteArray& buffer, T value) {
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    buffer.append(bytes, sizeof(T));
}

template <typename T>
T readLittleEndian(const char* bytes) {
    return qFromLittleEndian<T>(bytes);
}

// Appends one value to a buffer that may already hold bytes. Padding counts from the start of that
// buffer, not from where this value begins. After an error the buffer keeps what was written so
// far, so the caller must discard it.
class Writer {
public:
    explicit Writer(QByteArray& buffer) : buffer_(buffer) {}

    std::optional<CodecError> write(const QVariant& value) {
        writeValue(value, 0);
        return error_;
    }

private:
    void writeValue(const QVariant& value, int depth) {
        // Lets the list and map loops run on after a failure without writing anything more.
        if (error_) return;
        const QMetaType type = value.metaType();
        switch (type.id()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            buffer_.append(char(NullTag));
            return;
        case QMetaType::Bool:
            buffer_.append(char(value.toBool() ? TrueTag : FalseTag));
            return;
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            writeInt32(value.toInt());
            return;
        // Unsigned values take the narrow form only if they fit a signed 32-bit integer:
        // 2147483647 goes out as Int32, 3000000000 as Int64. The reader therefore returns int or
        // qlonglong, never an unsigned type.
        case QMetaType::UInt: {
            const uint number = value.toUInt();
            if (number <= uint(std::numeric_limits<qint32>::max())) {
                writeInt32(qint32(number));
            } else {
                writeInt64(qint64(number));
            }
            return;
        }
        case QMetaType::Long:
        case QMetaType::LongLong:
            writeInt64(value.toLongLong());
            return;
        case QMetaType::ULong:
        case QMetaType::ULongLong: {
            const qulonglong number = value.toULongLong();
            // The format has no unsigned 64-bit form, and a cast would turn 9223372036854775808
            // into a negative number, so anything above the signed maximum is refused.
            if (number > qulonglong(std::numeric_limits<qint64>::max())) {
                fail(CodecError::Kind::TooLarge, QString::number(number));
                return;
            }
            writeInt64(qint64(number));
            return;
        }
        case QMetaType::Double:
        case QMetaType::Float:
            // A float is widened and comes back as a double. The payload starts at a multiple of
            // 8: in an empty buffer the tag is byte 0, seven zero bytes follow, and the number
            // fills bytes 8 to 15.
            buffer_.append(char(Float64Tag));
            align(8);
            appendLittleEndian(buffer_, std::bit_cast<quint64>(value.toDouble()));
            return;
        case QMetaType::QString: {
            const QByteArray utf8 = value.toString().toUtf8();
            buffer_.append(char(StringTag));
            // The size counts UTF-8 bytes, not characters: "é" has size 2.
            if (writeSize(utf8.size())) buffer_.append(utf8);
            return;
        }
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            buffer_.append(char(Uint8ListTag));
            if (writeSize(bytes.size())) buffer_.append(bytes);
            return;
        }
        case QMetaType::QVariantList:
        // A string list is written as a general list of tagged strings, so it is read back as a
        // QVariantList.
        case QMetaType::QStringList:
            writeList(value.toList(), depth);
            return;
        case QMetaType::QVariantMap:
        case QMetaType::QVariantHash:
            writeMap(value.toMap(), depth);
            return;
        default:
            break;
        }
        // Typed number lists are not built-in metatypes with constant ids, so they cannot be case
        // labels above and are compared here instead.
        if (type == QMetaType::fromType<QList<qint32>>()) {
            writeNumberList<qint32>(Int32ListTag, value.value<QList<qint32>>());
        } else if (type == QMetaType::fromType<QList<qint64>>()) {
            writeNumberList<qint64>(Int64ListTag, value.value<QList<qint64>>());
        } else if (type == QMetaType::fromType<QList<double>>()) {
            writeNumberList<double>(Float64ListTag, value.value<QList<double>>());
        } else {
            fail(CodecError::Kind::UnsupportedType, QString::fromLatin1(type.name()));
        }
    }

    void writeInt32(qint32 number) {
        buffer_.append(char(Int32Tag));
        appendLittleEndian(buffer_, number);
    }

    void writeInt64(qint64 number) {
        buffer_.append(char(Int64Tag));
        appendLittleEndian(buffer_, number);
    }

    template <typename T>
    void writeNumberList(Tag tag, const QList<T>& numbers) {
        buffer_.append(char(tag));
        if (!writeSize(numbers.size())) return;
        // Padding comes after the size, because the size's own length shifts the payload. Two
        // qint64 in an empty buffer take tag and size (2 bytes), 6 of padding, then 16 of numbers.
        // An empty list is padded too, and the reader expects that.
        align(sizeof(T));
        for (const T number : numbers) {
            if constexpr (std::is_same_v<T, double>) {
                appendLittleEndian(buffer_, std::bit_cast<quint64>(number));
            } else {
                appendLittleEndian(buffer_, number);
            }
        }
    }

    void writeList(const QVariantList& values, int depth) {
        if (!enter(depth)) return;
        buffer_.append(char(ListTag));
        if (!writeSize(values.size())) return;
        for (const QVariant& element : values) writeValue(element, depth + 1);
    }

    void writeMap(const QVariantMap& map, int depth) {
        if (!enter(depth)) return;
        buffer_.append(char(MapTag));
        if (!writeSize(map.size())) return;
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            // Keys are written as ordinary tagged strings, which lets the reader use its general
            // value path for them.
            writeValue(it.key(), depth + 1);
            writeValue(it.value(), depth + 1);
        }
    }

    // Only containers are limited. The outermost one has depth 0, so maxDepth nested containers
    // pass and one more fails, while a plain value inside the innermost is still accepted. The
    // reader applies the same bound.
    bool enter(int depth) {
        if (depth < StandardMessageCodec::maxDepth) return true;
        fail(CodecError::Kind::TooDeep, QString::number(StandardMessageCodec::maxDepth));
        return false;
    }

    // Sizes up to 253 take a single byte; 254 and 255 are markers for a 16-bit or 32-bit size
    // after them. So 253 is one byte, 300 is 254 followed by 0x2C 0x01, and 65536 is 255 followed
    // by four bytes. Returns false once it has recorded an error, and the payload must then be
    // left out.
    bool writeSize(qsizetype size) {
        if (size < 254) {
            buffer_.append(char(size));
        } else if (size <= 0xffff) {
            buffer_.append(char(254));
            appendLittleEndian(buffer_, quint16(size));
        } else if (size <= qsizetype(0xffffffff)) {
            buffer_.append(char(255));
            appendLittleEndian(buffer_, quint32(size));
        } else {
            fail(CodecError::Kind::TooLarge, QString::number(size));
            return false;
        }
        return true;
    }

    void align(qsizetype width) {
        // The outer modulo turns a full width into none: at size 13 and width 8 it gives 3, at
        // size 16 it gives 0 rather than 8.
        const qsizetype padding = (width - buffer_.size() % width) % width;
        buffer_.append(padding, '\0');
    }

    void fail(CodecError::Kind kind, QString detail) {
        // The offset is -1 because a writing error has no position in any input.
        if (!error_) error_ = CodecError{kind, -1, std::move(detail)};
    }

    QByteArray& buffer_;
    std::optional<CodecError> error_;
};

}  // namespace

CodecResult<QByteArray> StandardMessageCodec::encode(const QVariant& value) {
    QByteArray buffer;
    if (auto error = writeValue(buffer, value)) return *error;
    return buffer;
}

CodecResult<QVariant> StandardMessageCodec::decode(QByteArrayView bytes) {
    Reader reader(bytes);
    CodecResult<QVariant> value = reader.readValue();
    // The bytes must hold exactly one value. The offset reported is that of the first byte left
    // over.
    if (value && !reader.atEnd()) return CodecError{CodecError::Kind::TrailingBytes, reader.position()};
    return value;
}

std::optional<CodecError> StandardMessageCodec::writeValue(QByteArray& buffer, const QVariant& value) {
    return Writer(buffer).write(value);
}

CodecResult<QVariant> StandardMessageCodec::Reader::readValue() {
    QVariant value;
    // Dereferencing the error relies on a rule of the Reader: no method returns false without an
    // error having been recorded.
    if (!readValueInto(value, 0)) return *error_;
    return value;
}

std::optional<quint8> StandardMessageCodec::Reader::readByte() {
    const char* byte = nullptr;
    if (!take(1, byte)) return std::nullopt;
    return quint8(*byte);
}

bool StandardMessageCodec::Reader::readValueInto(QVariant& out, int depth) {
    // An error is final: once one is recorded, further reads fail and the position stays put.
    if (error_) return false;
    const char* p = nullptr;
    if (!take(1, p)) return false;
    const quint8 tag = quint8(*p);
    switch (tag) {
    case NullTag:
        out = QVariant();
        return true;
    case TrueTag:
    case FalseTag:
        out = QVariant(tag == TrueTag);
        return true;
    case Int32Tag:
        if (!take(4, p)) return false;
        out = QVariant(readLittleEndian<qint32>(p));
        return true;
    case Int64Tag:
        if (!take(8, p)) return false;
        out = QVariant(qlonglong(readLittleEndian<qint64>(p)));
        return true;
    case Float64Tag:
        if (!align(8) || !take(8, p)) return false;
        out = QVariant(std::bit_cast<double>(readLittleEndian<quint64>(p)));
        return true;
    case StringTag: {
        qsizetype size = 0;
        // Taken before the size is read, so an encoding error points at the size field and not at
        // the faulty character.
        const qsizetype start = position_;
        if (!readSize(size) || !take(size, p)) return false;
        // Stateless makes a sequence cut off at the end an error instead of input kept for a later
        // call. ConvertInitialBom keeps a leading byte order mark as part of the text, which would
        // otherwise be dropped.
        QStringDecoder decoder(QStringDecoder::Utf8,
                               QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        // decode() converts only when its result is stored in the QString, so hasError() has to be
        // asked afterwards.
        QString text = decoder.decode(QByteArrayView(p, size));
        if (decoder.hasError()) return fail(CodecError::Kind::InvalidUtf8, start);
        // Keep an empty text apart from a null QString (an error message may be either).
        if (text.isNull()) text = QStringLiteral("");
        out = QVariant(std::move(text));
        return true;
    }
    case Uint8ListTag: {
        qsizetype size = 0;
        if (!readSize(size) || !take(size, p)) return false;
        // A deep copy, so the value does not depend on the input bytes staying alive.
        out = QVariant(QByteArray(p, size));
        return true;
    }
    case Int32ListTag:
    case Int64ListTag:
    case Float64ListTag: {
        const int width = tag == Int32ListTag ? 4 : 8;
        qsizetype size = 0;
        // Size, padding, payload, in the writer's order. The whole payload is bounds-checked
        // before a list of that size is allocated.
        if (!readSize(size) || !align(width) || !take(size * width, p)) return false;
        if (tag == Int32ListTag) {
            QList<qint32> numbers(size);
            for (qsizetype i = 0; i < size; ++i) numbers[i] = readLittleEndian<qint32>(p + i * 4);
            out = QVariant::fromValue(numbers);
        } else if (tag == Int64ListTag) {
            QList<qint64> numbers(size);
            for (qsizetype i = 0; i < size; ++i) numbers[i] = readLittleEndian<qint64>(p + i * 8);
            out = QVariant::fromValue(numbers);
        } else {
            QList<double> numbers(size);
            for (qsizetype i = 0; i < size; ++i) numbers[i] = std::bit_cast<double>(readLittleEndian<quint64>(p + i * 8));
            out = QVariant::fromValue(numbers);
        }
        return true;
    }
    case ListTag:
    case MapTag: {
        // The tag has already been consumed, hence the step back by one to report its offset.
        if (depth >= maxDepth) return fail(CodecError::Kind::TooDeep, position_ - 1, QString::number(maxDepth));
        qsizetype size = 0;
        if (!readSize(size)) return false;
        // Every element takes at least one byte: a larger count cannot be honest, so refuse it before reserving.
        const qsizetype minimumBytes = tag == ListTag ? size : size * 2;
        if (minimumBytes > bytes_.size() - position_) return fail(CodecError::Kind::Truncated, position_);
        if (tag == ListTag) {
            QVariantList list;
            list.reserve(size);
            for (qsizetype i = 0; i < size; ++i) {
                // Decodes straight into the new element. On failure the partial list is dropped
                // and out is left untouched.
                if (!readValueInto(list.emplace_back(), depth + 1)) return false;
            }
            out = QVariant(std::move(list));
        } else {
            QVariantMap map;
            for (qsizetype i = 0; i < size; ++i) {
                const qsizetype keyStart = position_;
                QVariant key;
                QVariant value;
                if (!readValueInto(key, depth + 1)) return false;
                // The key is read as any value first and checked afterwards, so a malformed key
                // reports its own error and a well-formed one of another type reports NonStringKey
                // at its tag.
                if (key.metaType().id() != QMetaType::QString) return fail(CodecError::Kind::NonStringKey, keyStart);
                if (!readValueInto(value, depth + 1)) return false;
                // A repeated key replaces the earlier value, so the last one wins.
                map.insert(key.toString(), std::move(value));
            }
            out = QVariant(std::move(map));
        }
        return true;
    }
    default:
        return fail(CodecError::Kind::UnknownTag, position_ - 1, QString::number(tag));
    }
}

// The counterpart of writeSize. A longer form than needed is accepted too: 254, 5, 0 reads as 5.
bool StandardMessageCodec::Reader::readSize(qsizetype& out) {
    const char* p = nullptr;
    if (!take(1, p)) return false;
    const quint8 first = quint8(*p);
    if (first < 254) {
        out = first;
    } else if (first == 254) {
        if (!take(2, p)) return false;
        out = readLittleEndian<quint16>(p);
    } else {
        if (!take(4, p)) return false;
        out = readLittleEndian<quint32>(p);
    }
    return true;
}

// Every read of the input goes through here, which makes this the one bounds check. On success out
// points into the input and the position moves past the bytes; on failure neither changes. A count
// of 0 succeeds even at the end.
bool StandardMessageCodec::Reader::take(qsizetype count, const char*& out) {
    if (error_) return false;
    // Compares with what is left instead of adding count to the position, which could overflow for
    // a huge count.
    if (count > bytes_.size() - position_) return fail(CodecError::Kind::Truncated, position_);
    out = bytes_.data() + position_;
    position_ += count;
    return true;
}

// Skips the writer's padding, counted from the start of the input: from position 2 with width 8 it
// skips 6. The bytes skipped are not checked for zero, but missing ones count as truncated.
bool StandardMessageCodec::Reader::align(int width) {
    const char* padding = nullptr;
    return take((width - position_ % width) % width, padding);
}

// Returns false so that a caller can record the error and leave in one statement. Only the first
// error is kept, as it is nearest the cause.
bool StandardMessageCodec::Reader::fail(CodecError::Kind kind, qsizetype offset, QString detail) {
    if (!error_) error_ = CodecError{kind, offset, std::move(detail)};
    return false;
}

}  // namespace tavirelo::channel

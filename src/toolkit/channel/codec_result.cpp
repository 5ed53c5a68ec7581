/*
 * Renders a codec failure as log text, choosing the sentence by kind and filling in the offset,
 * the detail or both.
 */
#include "toolkit/channel/codec_result.h"

namespace tavirelo::channel {

QString CodecError::message() const {
    const QString at = QString::number(offset);
    switch (kind) {
    case Kind::Truncated: return QStringLiteral("dữ liệu kênh thiếu byte tại vị trí %1").arg(at);
    // The two-argument arg() fills both places in one pass, so a "%2" inside detail is not taken
    // for a placeholder.
    case Kind::UnknownTag: return QStringLiteral("kiểu giá trị lạ %1 tại vị trí %2").arg(detail, at);
    case Kind::InvalidUtf8: return QStringLiteral("chuỗi UTF-8 hỏng tại vị trí %1").arg(at);
    case Kind::NonStringKey: return QStringLiteral("khóa của bảng không phải chuỗi tại vị trí %1").arg(at);
    case Kind::TooDeep: return QStringLiteral("giá trị lồng sâu quá %1 tầng tại vị trí %2").arg(detail, at);
    case Kind::TrailingBytes: return QStringLiteral("thừa byte sau giá trị tại vị trí %1").arg(at);
    case Kind::InvalidEnvelope: return QStringLiteral("lời gọi hoặc lời đáp sai dạng tại vị trí %1").arg(at);
    // Encoding errors carry no position, so the default offset of -1 stays out of the text.
    case Kind::UnsupportedType: return QStringLiteral("không mã hóa được kiểu %1").arg(detail);
    case Kind::TooLarge: return QStringLiteral("giá trị quá lớn để mã hóa: %1").arg(detail);
    }
    return {};
}

}  // namespace tavirelo::channel

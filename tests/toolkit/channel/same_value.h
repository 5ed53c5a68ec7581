#pragma once

#include "toolkit/channel/codec_result.h"

#include <QtCore/QVariant>

#include <bit>

// Strict equality of channel values: same type at every level (QVariant's own == lets int equal qlonglong),
// doubles compared bit for bit so that NaN and -0.0 count.
inline bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.metaType() != b.metaType()) return false;
    switch (a.metaType().id()) {
    case QMetaType::UnknownType:
        return true;
    case QMetaType::Double:
        return std::bit_cast<quint64>(a.toDouble()) == std::bit_cast<quint64>(b.toDouble());
    case QMetaType::QVariantList: {
        const QVariantList x = a.toList();
        const QVariantList y = b.toList();
        if (x.size() != y.size()) return false;
        for (qsizetype i = 0; i < x.size(); ++i) {
            if (!sameValue(x[i], y[i])) return false;
        }
        return true;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap x = a.toMap();
        const QVariantMap y = b.toMap();
        if (x.keys() != y.keys()) return false;
        for (auto it = x.cbegin(); it != x.cend(); ++it) {
            if (!sameValue(it.value(), y.value(it.key()))) return false;
        }
        return true;
    }
    default:
        break;
    }
    if (a.metaType() == QMetaType::fromType<QList<double>>()) {
        const auto x = a.value<QList<double>>();
        const auto y = b.value<QList<double>>();
        if (x.size() != y.size()) return false;
        for (qsizetype i = 0; i < x.size(); ++i) {
            if (std::bit_cast<quint64>(x[i]) != std::bit_cast<quint64>(y[i])) return false;
        }
        return true;
    }
    return a == b;
}

inline QByteArray describe(const QVariant& value) {
    QString text;
    QDebug(&text) << value;
    return text.left(300).toUtf8();
}

// Why a codec call failed, for test messages (empty when it did not).
template <typename T>
QByteArray whyNot(const tavirelo::channel::CodecResult<T>& result) {
    return result ? QByteArray() : result.error().message().toUtf8();
}

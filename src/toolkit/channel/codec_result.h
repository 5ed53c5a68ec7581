#pragma once

#include "toolkit/channel/channel_export.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <utility>
#include <variant>

namespace tavirelo::channel {

// Why bytes could not be decoded or a value could not be encoded.
struct TAVIRELO_CHANNEL_EXPORT CodecError {
    enum class Kind {
        Truncated,        // the bytes end before the value does (also a declared length beyond the end)
        UnknownTag,       // a type tag the codec does not know
        InvalidUtf8,      // a string's bytes are not valid UTF-8
        NonStringKey,     // a map key that is not a string
        TooDeep,          // lists and maps nested deeper than the codec allows
        TrailingBytes,    // bytes left over after the message
        InvalidEnvelope,  // a method call or reply whose parts have the wrong types
        UnsupportedType,  // encoding: a value the codec cannot carry
        TooLarge,         // encoding: a size that does not fit in 32 bits
    };

    Kind kind;
    qsizetype offset = -1;  // where decoding stopped; -1 for encoding errors
    QString detail;         // the tag, the type name or the depth, when it helps

    // A short text for logs.
    QString message() const;
};

// The value, or why there is none.
template <typename T>
class CodecResult {
public:
    CodecResult(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    CodecResult(CodecError error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const T& operator*() const& { return value(); }
    const T* operator->() const { return &value(); }

    const CodecError& error() const { return std::get<1>(state_); }

private:
    std::variant<T, CodecError> state_;
};

}  // namespace tavirelo::channel

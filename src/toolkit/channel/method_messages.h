#pragma once

#include "toolkit/channel/codec_result.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <variant>

namespace tavirelo::channel {

// A call sent over a method channel.
struct MethodCall {
    QString method;
    QVariant arguments;
};

// An error answered by the side that handled the call. A null message travels as null.
struct MethodError {
    QString code;
    QString message;
    QVariant details;
};

// What a call came back with: a value, an answered error, "not implemented" (no handler, or the handler
// declined), or a failure on this side (the arguments could not be encoded or the reply could not be read).
class MethodResponse {
public:
    enum class Kind { Success, Error, NotImplemented, Failure };

    // No answer at all, which is "not implemented".
    MethodResponse() : state_(std::in_place_index<2>) {}

    static MethodResponse success(QVariant value = {}) { return MethodResponse(std::in_place_index<0>, std::move(value)); }
    static MethodResponse error(MethodError error) { return MethodResponse(std::in_place_index<1>, std::move(error)); }
    static MethodResponse notImplemented() { return MethodResponse(std::in_place_index<2>); }
    static MethodResponse failure(CodecError reason) { return MethodResponse(std::in_place_index<3>, std::move(reason)); }

    Kind kind() const { return Kind(state_.index()); }
    bool isSuccess() const { return kind() == Kind::Success; }
    bool isError() const { return kind() == Kind::Error; }
    bool isNotImplemented() const { return kind() == Kind::NotImplemented; }
    bool isFailure() const { return kind() == Kind::Failure; }

    const QVariant& value() const { return std::get<0>(state_); }
    const MethodError& error() const { return std::get<1>(state_); }
    const CodecError& failure() const { return std::get<3>(state_); }

private:
    template <std::size_t index, typename... Args>
    explicit MethodResponse(std::in_place_index_t<index> at, Args&&... args) : state_(at, std::forward<Args>(args)...) {}

    std::variant<QVariant, MethodError, std::monostate, CodecError> state_;
};

}  // namespace tavirelo::channel

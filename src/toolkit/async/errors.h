#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

#include <exception>
#include <functional>
#include <optional>

namespace tavirelo {

// Base of the system's own failures. It carries the Vietnamese text that users and logs see; what() gives
// the same text in UTF-8 so that code catching std::exception still reads something sensible.
class Exception : public std::exception {
public:
    explicit Exception(QString message);

    const QString& message() const noexcept { return message_; }
    // The text form of the failure (subclasses add codes or causes).
    virtual QString toString() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// A call refused an argument before doing anything: names the argument and holds the rejected value; the
// message is the Vietnamese text to show.
class InvalidArgumentException : public Exception {
public:
    InvalidArgumentException(QString name, QVariant value, QString message);

    const QString& name() const noexcept { return name_; }
    const QVariant& value() const noexcept { return value_; }

private:
    QString name_;
    QVariant value_;
};

// The text form of a caught failure: toString() of an Exception, what() of any other std::exception,
// otherwise a generic Vietnamese text. An empty pointer gives an empty text.
QString describeError(const std::exception_ptr& error);

// What a view reads of a failure: at least {"message": describeError}; an area whose failures carry more (the
// service's code, status and network flag) gives its own map through setFailureDetails. Null for no failure.
QVariant failureDetails(const std::exception_ptr& error);
// The area's reading of its failures, tried first; none leaves the failure to the plain map.
using FailureDetailsReader = std::function<std::optional<QVariantMap>(const std::exception_ptr&)>;
void setFailureDetails(FailureDetailsReader reader);

}  // namespace tavirelo

#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <exception>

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

}  // namespace tavirelo

#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPair>

namespace tavirelo::network {

// Header lines in the order they were set. Names compare case-insensitively, as HTTP says.
class HttpHeaders {
public:
    using Line = QPair<QByteArray, QByteArray>;

    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<Line> lines);
    explicit HttpHeaders(QList<Line> lines) : lines_(std::move(lines)) {}

    // Replaces every line of that name with one line.
    void set(const QByteArray& name, const QByteArray& value);
    void remove(const QByteArray& name);
    bool contains(const QByteArray& name) const;
    // The first line of that name; empty when there is none.
    QByteArray value(const QByteArray& name) const;
    // Sets each line of `other` here, replacing lines of the same name.
    void merge(const HttpHeaders& other);

    const QList<Line>& lines() const { return lines_; }
    bool isEmpty() const { return lines_.isEmpty(); }

private:
    QList<Line> lines_;
};

}  // namespace tavirelo::network

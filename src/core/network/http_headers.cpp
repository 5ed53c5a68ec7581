/*
 * Keeps header lines in a list and looks names up by a linear, case-insensitive scan. set leaves
 * one line per name, though the list constructor can bring in repeats.
 */
#include "core/network/http_headers.h"

namespace tavirelo::network {

namespace {

bool sameName(const QByteArray& a, const QByteArray& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

HttpHeaders::HttpHeaders(std::initializer_list<Line> lines) {
    for (const auto& line : lines) set(line.first, line.second);
}

void HttpHeaders::set(const QByteArray& name, const QByteArray& value) {
    // Removing first means a replaced header moves to the end of the list.
    remove(name);
    lines_.append({name, value});
}

void HttpHeaders::remove(const QByteArray& name) {
    lines_.removeIf([&](const Line& line) { return sameName(line.first, name); });
}

bool HttpHeaders::contains(const QByteArray& name) const {
    return std::any_of(lines_.cbegin(), lines_.cend(), [&](const Line& line) { return sameName(line.first, name); });
}

QByteArray HttpHeaders::value(const QByteArray& name) const {
    for (const auto& line : lines_) {
        if (sameName(line.first, name)) return line.second;
    }
    // An empty result may also be a header set to an empty value; contains tells them apart.
    return {};
}

void HttpHeaders::merge(const HttpHeaders& other) {
    for (const auto& line : other.lines_) set(line.first, line.second);
}

}  // namespace tavirelo::network

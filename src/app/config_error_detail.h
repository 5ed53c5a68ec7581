#pragma once

// The detail text of the start-up error page: why no configuration could be had, one line per address tried.

#include <QtCore/QString>

#include <exception>

namespace tavirelo {

// For a failure of every address: one line per attempt in the order tried, "host/path: <failure>" (no
// scheme, no query), or "Không có địa chỉ nào để thử." when there was nothing to try. Any other failure
// gives describeLoadError of it.
QString configErrorDetail(const std::exception_ptr& error);

// One failed attempt: for an HTTP failure its kind, "HTTP <status>" when an answer came, its message and
// the underlying error's text, joined by " · "; for anything else its text form.
QString describeLoadError(const std::exception_ptr& error);

}  // namespace tavirelo

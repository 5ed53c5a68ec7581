#pragma once

#include "core/network/api_exception.h"

#include <QtCore/QString>

namespace tavirelo {

// What an edit of the viewer's lists fails with, at once and sending nothing, when its title id is
// unusable: an empty id would turn "/history/<id>" into the whole collection.
network::ApiException movieNotFound();

// The title id as one percent-encoded path segment; throws movieNotFound() for an id that cannot be one
// (empty, "." or "..").
QString movieIdSegment(const QString& movieId);

}  // namespace tavirelo

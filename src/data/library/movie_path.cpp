/*
 * Gives edits of the viewer's lists a shared check of the title id, whose error carries status 404
 * although no request was made.
 */
#include "data/library/movie_path.h"

#include "data/catalog/catalog_repository.h"

namespace tavirelo {

network::ApiException movieNotFound() {
    return network::ApiException(QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy phim."), 404);
}

QString movieIdSegment(const QString& movieId) {
    const std::optional<QString> segment = encodePathSegment(movieId);
    if (!segment) throw movieNotFound();
    return *segment;
}

}  // namespace tavirelo

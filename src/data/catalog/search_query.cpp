/*
 * Counts after conversion to UCS-4, because QString::size() would count one emoji as two.
 */
#include "data/catalog/search_query.h"

namespace tavirelo {

bool isSearchable(const QString& text) {
    return text.trimmed().toUcs4().size() >= 2;
}

}  // namespace tavirelo

/*
 * Bridges QML's variant list and the typed rows of the diffed model. setEntries converts the new
 * list and hands it to replaceRows with sameEntry, which tells it which old and new rows are the
 * same entry.
 */
#include "features/movie/title_entry_rows.h"

namespace tavirelo::movie {
namespace {

// A header stands for its label, an episode for its id.
bool sameEntry(const QVariantMap& a, const QVariantMap& b) {
    const QString kind = a.value(QStringLiteral("kind")).toString();
    if (kind != b.value(QStringLiteral("kind")).toString()) return false;
    const QString key = kind == QLatin1String("session") ? QStringLiteral("label") : QStringLiteral("id");
    return a.value(key) == b.value(key);
}

}  // namespace

QVariantList TitleEntryRows::entries() const {
    QVariantList list;
    list.reserve(rows().size());
    for (const QVariantMap& row : rows()) list.append(row);
    return list;
}

void TitleEntryRows::setEntries(const QVariantList& next) {
    QList<QVariantMap> maps;
    maps.reserve(next.size());
    for (const QVariant& entry : next) maps.append(entry.toMap());
    // An equal list ends here, so assigning the same entries again emits no signal.
    if (maps == rows()) return;
    // Taken before replaceRows, which changes what rows() holds.
    const qsizetype oldCount = rows().size();
    replaceRows(maps, sameEntry);
    emit entriesChanged();
    if (rows().size() != oldCount) emit countChanged();
}

QVariant TitleEntryRows::data(const QModelIndex& index, int role) const {
    if (role != EntryRole || !index.isValid() || index.row() >= rows().size()) return {};
    return rows().at(index.row());
}

}  // namespace tavirelo::movie

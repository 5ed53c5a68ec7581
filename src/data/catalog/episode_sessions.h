#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <algorithm>
#include <functional>
#include <optional>

namespace tavirelo {

// The items of one named session (a season or a part) in their given order; the label is empty for items
// without a session.
template <typename T>
struct EpisodeSessionGroup {
    QString label;
    QList<T> items;

    friend bool operator==(const EpisodeSessionGroup&, const EpisodeSessionGroup&) = default;
};

// One row of a session list: either a header or an item.
template <typename T>
struct SessionListEntry {
    std::optional<QString> header;
    std::optional<T> item;

    static SessionListEntry ofHeader(const QString& text) { return {text, std::nullopt}; }
    static SessionListEntry ofItem(const T& value) { return {std::nullopt, value}; }

    friend bool operator==(const SessionListEntry&, const SessionListEntry&) = default;
};

template <typename T>
using SessionOf = std::function<QString(const T&)>;

// Groups the items by their trimmed session text, in the order of each group's first item.
template <typename T>
QList<EpisodeSessionGroup<T>> groupBySession(const QList<T>& items, const SessionOf<T>& sessionOf) {
    QList<EpisodeSessionGroup<T>> groups;
    for (const T& item : items) {
        const QString key = sessionOf(item).trimmed();
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&key](const EpisodeSessionGroup<T>& g) { return g.label == key; });
        if (group == groups.end()) {
            groups.append(EpisodeSessionGroup<T>{key, {}});
            group = groups.end() - 1;
        }
        group->items.append(item);
    }
    return groups;
}

template <typename T>
bool hasSessionLabels(const QList<EpisodeSessionGroup<T>>& groups) {
    return std::any_of(groups.cbegin(), groups.cend(),
                       [](const EpisodeSessionGroup<T>& group) { return !group.label.isEmpty(); });
}

// The flat rows that title pages show: a header before each named session's items; items without a
// session sit under "Tập khác", or without a header when they come first. No headers at all when no
// item names a session.
template <typename T>
QList<SessionListEntry<T>> sessionListEntries(const QList<T>& items, const SessionOf<T>& sessionOf) {
    using Entry = SessionListEntry<T>;
    const QList<EpisodeSessionGroup<T>> groups = groupBySession(items, sessionOf);
    QList<Entry> entries;
    entries.reserve(items.size() + groups.size());
    const bool labelled = hasSessionLabels(groups);
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const EpisodeSessionGroup<T>& group = groups.at(i);
        if (labelled) {
            if (!group.label.isEmpty()) {
                entries.append(Entry::ofHeader(group.label));
            } else if (i > 0) {
                entries.append(Entry::ofHeader(QStringLiteral("Tập khác")));
            }
        }
        for (const T& item : group.items) entries.append(Entry::ofItem(item));
    }
    return entries;
}

}  // namespace tavirelo

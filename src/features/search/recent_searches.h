#pragma once

// The user's recent searches: at most ten texts, newest first, stored as a JSON array of strings under
// "user.search.recent.v1" (the sign-out wipe of "user." keys takes them). The list is read again whenever
// another user signs in or out. A change made while the list loads waits for it, so the stored searches
// are never written over from an empty placeholder; a failed write is logged and the list stays in memory.
//
//     scope.notifier(recentSearchesProvider)->add(u"  Naruto "_s);   // "Naruto" first, "naruto" gone
//     Watch { provider: "recentSearchesProvider" }                     // value: the list (an array)

#include "toolkit/scope/scope.h"

#include <QCoro/QCoroTask>
#include <QtCore/QStringList>

#include <optional>

namespace tavirelo::search {

inline constexpr qsizetype kRecentSearchesLimit = 10;

// The stored text as a list: nothing, text that is not a JSON array, elements that are not strings, blank
// ones and exact repeats give nothing; the rest as stored, at most ten.
QStringList decodeRecent(const std::optional<QString>& stored);
// The trimmed text in front and its other spellings by letter case gone, at most ten; the list unchanged
// when the text is not worth a search.
QStringList addRecentSearch(const QStringList& list, const QString& text);
// Without the entries exactly equal to the text.
QStringList removeRecentSearch(const QStringList& list, const QString& text);

class RecentSearches : public AsyncNotifier<QStringList> {
    Q_OBJECT
public:
    static inline const QString kKey = QStringLiteral("user.search.recent.v1");

    using AsyncNotifier::AsyncNotifier;

    QCoro::Task<QStringList> build(Ref& ref) override;

    // Each finishes once its write has (or at once when there is nothing to write); nobody has to wait.
    // A text not worth a search is not remembered.
    QCoro::Task<> add(QString text);
    QCoro::Task<> remove(QString text);
    QCoro::Task<> clear();

private:
    // The list to change: the loaded one, once a load that runs has ended; empty after a failed load.
    QCoro::Task<std::optional<QStringList>> current();
    // Shows the list at once, then stores it (an empty list by removing the key).
    QCoro::Task<> save(QStringList list);
};

// One for the run, kept when nothing watches it.
inline const auto recentSearchesProvider = AsyncNotifierProvider<RecentSearches>(QStringLiteral("recentSearchesProvider"));

}  // namespace tavirelo::search

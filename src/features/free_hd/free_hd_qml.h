#pragma once

// What the free catalogue's views read from C++: the list key and the texts of cards and counts
// (FreeHdRules), and the providers they watch by name.
//
//     Watch { provider: "freeHdListProvider"; arg: FreeHdRules.query(root.appliedText, desktop) }
//     KxText { text: FreeHdRules.cardMeta(card) }

#include "data/free_hd/free_hd_repository.h"

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace tavirelo {

class FreeHdRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString sourceName READ sourceName CONSTANT)

public:
    using QObject::QObject;

    QString sourceName() const;
    Q_INVOKABLE tavirelo::FreeHdQuery query(const QString& q, bool paged) const { return FreeHdQuery{q, paged}; }
    Q_INVOKABLE QString cardMeta(const tavirelo::FreeHdCard& card) const;
    Q_INVOKABLE QString cardEpisodeTag(const tavirelo::FreeHdCard& card) const;
    Q_INVOKABLE QString listCountText(double total, bool desktop, double page, double pages) const;
    Q_INVOKABLE QString episodeLabel(const QString& key, const QString& name) const;
};

// Makes the free catalogue's providers reachable by name from QML Watch items; call once before the views load.
void registerFreeHdQmlProviders();

}  // namespace tavirelo

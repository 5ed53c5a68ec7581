#pragma once

// The free list's search text: what the field holds reaches the list only once the typing settles (400 ms
// after the last change) or the field is submitted, trimmed, and only when it differs from the text applied
// last. The timer runs on the scope's timer factory, so tests drive it with their clock.
//
//     FreeHdSearch { id: search }
//     FreeHdSearchField { onChanged: text => search.edit(text); onSubmitted: text => search.submit(text) }
//     Watch { provider: "freeHdListProvider"; arg: FreeHdRules.query(search.applied, desktop) }

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace tavirelo {

class Timer;

class FreeHdSearch : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString applied READ applied NOTIFY appliedChanged)

public:
    static constexpr std::chrono::milliseconds kSettle{400};

    explicit FreeHdSearch(QObject* parent = nullptr) : QObject(parent) {}

    QString applied() const { return applied_; }

    // Starts the wait again with this text.
    Q_INVOKABLE void edit(const QString& text);
    // Applies the text at once; a pending wait is dropped.
    Q_INVOKABLE void submit(const QString& text);

signals:
    void appliedChanged();

private:
    void apply(const QString& text);

    QString applied_;
    QString pending_;
    QPointer<Timer> timer_;
};

}  // namespace tavirelo

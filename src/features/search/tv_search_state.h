#pragma once

// What the TV search view holds: the text typed on its on-screen keyboard (or a plugged-in keyboard) and
// the query its results use, which follows the text a delay after the last change, on the scope's timers.
// It starts from the page's committed query, which it follows until the first edit here.
//
//     TvSearchState { id: state; text: page.search.query; delay: 350 }
//     Watch { provider: "searchResultsProvider"; arg: state.query }
//     _Key { action: () => state.type("a") }

#include "toolkit/async/timer_factory.h"

#include <chrono>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

namespace tavirelo::search {

class TvSearchState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The text to start with (the query starts as it, trimmed); ignored once the text was edited here.
    Q_PROPERTY(QString text READ text WRITE setInitialText NOTIFY textChanged)
    Q_PROPERTY(QString query READ query NOTIFY queryChanged)
    Q_PROPERTY(int delay READ delay WRITE setDelay NOTIFY delayChanged)

public:
    using QObject::QObject;

    QString text() const { return text_; }
    QString query() const { return query_; }
    int delay() const { return delay_; }
    void setDelay(int ms);


    // Appends the character.
    Q_INVOKABLE void type(const QString& character);
    // Removes the last character; nothing on an empty text.
    Q_INVOKABLE void backspace();
    // Appends a blank, except to an empty text or one that ends with a blank.
    Q_INVOKABLE void space();
    // Empties the text; nothing when it is empty.
    Q_INVOKABLE void clear();

signals:
    void textChanged();
    void queryChanged();
    void delayChanged();

private:
    void setInitialText(const QString& text);
    void set(const QString& text);

    QString text_;
    QString query_;
    int delay_ = 350;
    bool edited_ = false;
    QPointer<Timer> typing_;
};

}  // namespace tavirelo::search

#pragma once

// What an operation started by a view needs of that view: whether it is still shown, where its route is,
// how to move on from it and how to ask the user a question over it. Views get the QML implementation
// (QmlViewContext); tests give their own.

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <optional>

namespace tavirelo {

struct ConfirmQuestion {
    QString title;
    QString message;
    QString confirmLabel;
    QString cancelLabel;
};

class ViewContext {
public:
    virtual ~ViewContext() = default;

    // The view is still shown: results that navigate or open dialogs are applied only then.
    virtual bool mounted() const = 0;
    // The location (path and query) of the route that shows the view, or none without one.
    virtual std::optional<QString> location() const = 0;
    // Puts the location on top of the view's route.
    virtual void push(const QString& location) = 0;
    // Replaces the shown location.
    virtual void go(const QString& location) = 0;
    // Asks the question; true when the user confirms, false when the user cancels or dismisses it.
    virtual QCoro::Task<bool> confirm(ConfirmQuestion question) = 0;
};

}  // namespace tavirelo

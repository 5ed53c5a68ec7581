#pragma once

// Ctrl+K or Meta+K (neither Alt nor Shift) anywhere in the application, seen before any view:
//
//     KxSearchShortcut { enabled: shell.visible; onActivated: searchField.forceActiveFocus() }
//
// A key press that matches while enabled is taken (no view receives it), unless a modal popup is open in
// its window (the question keeps the keyboard); any other key goes on as usual.
// The handler is registered while the element lives.

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace tavirelo::ui {

class KxSearchShortcut : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)

public:
    explicit KxSearchShortcut(QObject* parent = nullptr);
    ~KxSearchShortcut() override;

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

signals:
    void enabledChanged();
    void activated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool enabled_ = true;
};

}  // namespace tavirelo::ui

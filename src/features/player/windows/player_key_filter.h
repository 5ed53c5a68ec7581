#pragma once

// Hands every key of the application to the player's keyboard before any view sees it, auto-repeats
// included, and stops the keys it takes. Installed while it lives; the screen owns one.

#include <QtCore/QObject>

namespace tavirelo::player {

class PlayerKeyboard;

class PlayerKeyFilter : public QObject {
    Q_OBJECT
public:
    explicit PlayerKeyFilter(PlayerKeyboard& keyboard, QObject* parent = nullptr);
    ~PlayerKeyFilter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PlayerKeyboard& keyboard_;
};

}  // namespace tavirelo::player

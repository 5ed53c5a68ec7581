#pragma once

// Shows its one child filling it, unchanged; where the device locks the player to landscape
// (mobileLandscapeLockProvider), it enters the player's system mode when it is created and leaves it when it
// goes.
//
//     MobileLandscapeScope { WinPlayerScreen { ... } }

#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

namespace tavirelo::player {

class SystemChromeControl;

class MobileLandscapeScope : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit MobileLandscapeScope(QQuickItem* parent = nullptr);
    ~MobileLandscapeScope() override;

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void fill(QQuickItem* child) const;

    // The control entered with; none where the device is not locked.
    SystemChromeControl* control_ = nullptr;
};

}  // namespace tavirelo::player

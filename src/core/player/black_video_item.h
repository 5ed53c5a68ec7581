#pragma once

// A black box where the video goes: what a video view shows before, between or instead of the picture.

#include <QtQuick/QQuickItem>

namespace tavirelo::player {

class BlackVideoItem : public QQuickItem {
    Q_OBJECT
public:
    explicit BlackVideoItem(QQuickItem* parent = nullptr);

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
};

}  // namespace tavirelo::player

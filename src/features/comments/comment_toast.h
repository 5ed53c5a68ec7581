#pragma once

class QQuickItem;
class QString;

namespace tavirelo::comments {

// Short feedback of the comment actions: hides the message shown now and shows the text for 3 s at the
// bottom of the view's window; nothing when the view is gone.
void showCommentToast(QQuickItem* view, const QString& text);

}  // namespace tavirelo::comments

/*
 * Hands the feedback of comment actions to the shared snack bar helper.
 */
#include "features/comments/comment_toast.h"

#include "ui/dialogs/snack_bar.h"

namespace tavirelo::comments {

void showCommentToast(QQuickItem* view, const QString& text) { ui::showSnackBar(view, text, 3000); }

}  // namespace tavirelo::comments

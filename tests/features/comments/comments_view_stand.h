// One comments view shown alone in a window, over a recording list state (FakeCommentsList, the root's
// `list`) and recording comment box states.
#pragma once

#include "comments_fakes.h"
#include "snippet_view.h"
#include "visible_item.h"

#include <QtGui/QKeyEvent>
#include <QtQuickTest/quicktest.h>
#include <QtTest/QtTest>

namespace tavirelo::test {

struct CommentsViewStand {
    // `qml` is the root object, which has a `list` property holding a FakeCommentsList.
    explicit CommentsViewStand(const QByteArray& qml, QSize size = {900, 900})
        : view(QByteArrayLiteral("import QtQuick\nimport Tavirelo\nimport CommentsFakes\n") + qml,
               {.size = size, .rootFillsWindow = true}) {
        view.window().setColor(QColor(0x0a, 0x0f, 0x0c));
        list = view.root()->property("list").value<FakeCommentsList*>();
    }

    QQuickItem* shown(const QString& name) { return findVisibleItem(view.window().contentItem(), name); }
    QList<QQuickItem*> all(const QString& name) { return visibleNamedItems(view.window().contentItem(), name); }
    // The shown item of the name inside the n-th shown tile.
    QQuickItem* inTile(int n, const QString& name) {
        const QList<QQuickItem*> tiles = all(QStringLiteral("comment-tile"));
        return n < tiles.size() ? findVisibleItem(tiles.at(n), name) : nullptr;
    }
    QString textOf(const QString& name) {
        QQuickItem* item = shown(name);
        return item ? item->property("text").toString() : QStringLiteral("<hidden>");
    }
    void click(QQuickItem* item) {
        QVERIFY(item);
        clickCentre(&view.window(), item);
    }
    void click(const QString& name) {
        QQuickItem* item = shown(name);
        QVERIFY2(item, qPrintable(name));
        clickCentre(&view.window(), item);
    }
    // Types the text into the focused item, one key a character.
    void type(const QString& text) {
        for (const QChar c : text) {
            const int key = c.isLetterOrNumber() && c.unicode() < 128 ? c.toUpper().unicode() : int(Qt::Key_unknown);
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(&view.window(), &press);
            QCoreApplication::sendEvent(&view.window(), &release);
        }
    }
    bool layout() { return QQuickTest::qWaitForPolish(&view.window()); }

    SnippetView view;
    FakeCommentsList* list = nullptr;
};

}  // namespace tavirelo::test

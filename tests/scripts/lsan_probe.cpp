// For the leak suppressions' test: a Qt Quick window on the software scene graph (as in the view tests) draws
// two images from an image provider, one kept in Qt's image cache and one not, and closes. With --leak-own it
// also leaves an object of its own, a picture and an item, which the leak check must still report.

#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickImageProvider>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>

#include <cstring>

namespace {

class ColourProvider final : public QQuickImageProvider {
public:
    ColourProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString& id, QSize* size, const QSize&) override {
        QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(id));
        if (size) *size = image.size();
        return image;
    }
};

struct OwnObject {
    QImage picture{64, 64, QImage::Format_ARGB32};
    QQuickItem* item = new QQuickItem;
};

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    {
        QQuickView view;
        view.engine()->addImageProvider(QStringLiteral("colour"), new ColourProvider);
        QQmlComponent component(view.engine());
        component.setData("import QtQuick\n"
                          "Row { Image { source: 'image://colour/red' }"
                          " Image { source: 'image://colour/blue'; cache: false } }",
                          QUrl());
        auto* row = qobject_cast<QQuickItem*>(component.create());
        if (!row) return 2;
        row->setParent(view.contentItem());
        row->setParentItem(view.contentItem());
        view.show();
        // A few frames are drawn before the window goes.
        QTimer::singleShot(300, &app, &QGuiApplication::quit);
        app.exec();
        if (view.grabWindow().isNull()) return 2;
    }
    if (argc > 1 && std::strcmp(argv[1], "--leak-own") == 0) {
        auto* own = new OwnObject;
        own->picture.fill(Qt::green);
    }
    return 0;
}

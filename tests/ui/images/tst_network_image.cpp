// Pictures of the service against the local stand-in: a poster decoded at its display width, one over the
// stand-in's https (its certificate vouched for by the build's roots only), the shimmer and then the fallback
// for an address that fails, no request at all for an empty or a refused address (a local file, a network
// share, a resource, cleartext elsewhere), and the disk cache answering a second engine without the network.

#include "devserver.h"
#include "ui/images/network_images.h"
#include "ui/ui_kit.h"

#include <QtCore/QJsonArray>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

using tavirelo::test::DevServer;

namespace {

// The path starts with a slash because address() appends it directly to the base address.
constexpr char kPosterPath[] = "/images/poster/dau-pha-thuong-khung.jpg";
constexpr char kMissingPath[] = "/images/poster/khong-co-phim-nay.jpg";

// One engine of the kit with its picture cache in `cacheDirectory`, showing one KxNetworkImage.
class ImageView {
public:
    // Import path and both installers come before create(), since the QML text imports Tavirelo
    // and is resolved there. The source is set only on the finished item, so every view starts
    // without an address and a load begins with the property change.
    ImageView(const QString& cacheDirectory, const QString& source) {
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        tavirelo::ui::installUiKit(&engine_);
        tavirelo::ui::installNetworkImages(&engine_, cacheDirectory);
        QQmlComponent component(&engine_);
        component.setData("import QtQuick\nimport Tavirelo\n"
                          "KxNetworkImage { width: 150; height: 225; displayWidth: 150 }",
                          QUrl(QStringLiteral("qrc:/test/Picture.qml")));
        item_.reset(qobject_cast<QQuickItem*>(component.create()));
        // A component that fails to build leaves item_ null. The accessors below dereference it
        // unchecked, so a test has to check item() before using them.
        if (!item_) qWarning().noquote() << component.errorString();
        if (item_) item_->setProperty("source", source);
    }

    QQuickItem* item() const { return item_.get(); }
    // Searches the whole tree below the item by objectName and returns null when no item has that
    // name.
    QQuickItem* part(const char* name) const { return item_->findChild<QQuickItem*>(QString::fromLatin1(name)); }
    int status() const { return item_->property("status").toInt(); }
    bool fallbackShown() const { return part("kx-image-fallback")->isVisible(); }
    double placeholderOpacity() const { return part("kx-network-placeholder")->opacity(); }

private:
    // Declared before item_, so it is destroyed after it: the item must not outlive the engine
    // that runs its bindings.
    QQmlEngine engine_;
    std::unique_ptr<QQuickItem> item_;
};

// The same numbers as the status of Qt Quick's Image. The property is read as an int, hence the
// int(...) casts in the comparisons.
enum Status { Null = 0, Ready = 1, Loading = 2, Error = 3 };

}  // namespace

class TestNetworkImage : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DevServer> server_;
    QTemporaryDir cache_;

    QString address(const char* path) const { return server_->httpBase().toString() + QLatin1String(path); }
    // Looks only at paths below /images/, so other recorded requests do not matter. A failing
    // QVERIFY2 returns from this helper alone, so callers use it as their last step.
    void verifyNoPictureRequested() {
        const QJsonArray requests =
            server_->admin("GET", QStringLiteral("/__admin/requests")).json().value(QStringLiteral("requests")).toArray();
        for (const QJsonValue& entry : requests) {
            QVERIFY2(!entry.toObject().value(QStringLiteral("path")).toString().startsWith(QLatin1String("/images/")),
                     qPrintable(entry.toObject().value(QStringLiteral("path")).toString()));
        }
    }

private slots:
    // When a check fails here QtTest skips the test functions, so none of them runs with a server
    // that did not start.
    void initTestCase() {
        server_ = std::make_unique<DevServer>();
        QVERIFY2(server_->isRunning(), qPrintable(server_->errorString()));
        QVERIFY(cache_.isValid());
    }

    // Runs before every function and every data row, so request counts start from 0. The cache
    // directory is not emptied.
    void init() {
        server_->clearFaults();
        server_->resetRequests();
    }

    void posterIsDecodedAtItsDisplayWidth() {
        ImageView view(cache_.path(), address(kPosterPath));
        QVERIFY(view.item());
        QTRY_COMPARE(view.status(), int(Ready));
        auto* picture = view.part("kx-network-picture");
        QCOMPARE(picture->implicitWidth(), 150.0);  // a 300 × 450 poster decoded 150 wide
        QCOMPARE(picture->implicitHeight(), 225.0);
        QVERIFY(!view.fallbackShown());
        // Waited for, since Ready does not mean that the two opacities have already reached their
        // final values.
        QTRY_COMPARE(view.placeholderOpacity(), 0.0);
        QTRY_COMPARE(picture->opacity(), 1.0);
        // Exactly one request holds only while the shared cache lacks this address, so this
        // function has to stay ahead of others that load it.
        QCOMPARE(server_->requestCount(QString::fromLatin1(kPosterPath)), 1);
    }

    void failingAddressShimmersThenShowsTheFallback() {
        // Holding the answer back for 500 ms keeps the view in Loading while the plain checks
        // below run. Without it the error could arrive before they do.
        server_->addFault({{"path", kMissingPath}, {"kind", "delay"}, {"delayMs", 500}});
        ImageView view(cache_.path(), address(kMissingPath));
        QVERIFY(view.item());
        QCOMPARE(view.status(), int(Loading));
        QCOMPARE(view.placeholderOpacity(), 1.0);
        QVERIFY(view.part("kx-network-placeholder")->isVisible());
        QVERIFY(!view.fallbackShown());
        QTRY_COMPARE(view.status(), int(Error));
        QVERIFY(view.fallbackShown());
        QTRY_VERIFY(!view.part("kx-network-placeholder")->isVisible());
        QCOMPARE(server_->requestCount(QString::fromLatin1(kMissingPath)), 1);
    }

    void emptyAddressMakesNoRequest() {
        ImageView view(cache_.path(), QString());
        QVERIFY(view.item());
        QCOMPARE(view.status(), int(Null));
        QVERIFY(view.fallbackShown());
        QCOMPARE(view.placeholderOpacity(), 0.0);
        QTest::qWait(200);
        verifyNoPictureRequested();
    }

    // The program's TLS trust, not the process's default: the stand-in's test CA is one of the build's roots.
    void posterOverHttps() {
        const QString https = server_->httpsBase().toString() + QLatin1String(kPosterPath);
        ImageView view(cache_.path(), https);
        QVERIFY(view.item());
        // Waits for the end of loading, good or bad, so that a rejected certificate shows up as
        // Error in the next comparison and not as a timeout.
        QTRY_VERIFY(view.status() != int(Loading));
        QCOMPARE(view.status(), int(Ready));
        QVERIFY(!view.fallbackShown());
    }

    void refusedAddressLoadsNothing_data() {
        QTest::addColumn<QString>("source");
        // The test body writes this file before the view is made, so a missing file cannot be the
        // reason that nothing loads.
        QTest::newRow("a local picture") << QUrl::fromLocalFile(cache_.filePath(QStringLiteral("local.png"))).toString();
        QTest::newRow("a network share") << QStringLiteral("file://127.0.0.1/share/poster.jpg");
        QTest::newRow("a resource") << QStringLiteral("qrc:/assets/images/tavirelo-logo-128.webp");
        QTest::newRow("cleartext elsewhere") << QStringLiteral("http://anh.tavirelo.invalid") + QLatin1String(kPosterPath);
        QTest::newRow("user information") << server_->httpsBase().toString().replace(QStringLiteral("://"), QStringLiteral("://khach@")) +
                                                 QLatin1String(kPosterPath);
    }
    void refusedAddressLoadsNothing() {
        QFETCH(QString, source);
        QImage local(40, 60, QImage::Format_RGB32);
        local.fill(Qt::red);
        QVERIFY(local.save(cache_.filePath(QStringLiteral("local.png"))));
        ImageView view(cache_.path(), source);
        QVERIFY(view.item());
        QTest::qWait(200);
        QCOMPARE(view.status(), int(Null));
        // The inner picture is Null too: the address was held back from it, not tried and failed.
        QCOMPARE(view.part("kx-network-picture")->property("status").toInt(), int(Null));
        QVERIFY(view.fallbackShown());
        QCOMPARE(view.placeholderOpacity(), 0.0);
        verifyNoPictureRequested();
    }

    // A new engine has an empty memory cache; the picture comes from the disk cache.
    void diskCacheServesANewEngine() {
        {
            ImageView first(cache_.path(), address(kPosterPath));
            QTRY_COMPARE(first.status(), int(Ready));
        }
        // 1 when this function runs alone, 0 when an earlier one has already filled the shared
        // cache. The second engine is therefore measured against this count and not against a
        // fixed number.
        const int fetched = server_->requestCount(QString::fromLatin1(kPosterPath));
        QVERIFY(fetched <= 1);
        ImageView second(cache_.path(), address(kPosterPath));
        QTRY_COMPARE(second.status(), int(Ready));
        QCOMPARE(server_->requestCount(QString::fromLatin1(kPosterPath)), fetched);
        // Counts directories only, because refusedAddressLoadsNothing() leaves its local.png as a
        // file in the same place.
        QVERIFY(!QDir(cache_.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    }
};

QTEST_MAIN(TestNetworkImage)
#include "tst_network_image.moc"

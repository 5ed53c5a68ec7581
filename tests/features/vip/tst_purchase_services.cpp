// The purchase services: whether buying is blocked, which checkout addresses open, the saved QR picture
// (its size, its margin and what a phone reads from it) and the saver's outcomes over a fake save question.

#include "core/config/app_config_provider.h"
#include "features/vip/purchase/purchase_providers.h"
#include "qr_reader.h"
#include "task_wait.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::vip;
using namespace Qt::Literals::StringLiterals;
using test::waitForTask;

namespace {

// A configuration whose payload sets the features given (none at all when empty).
class FixedFeatures : public config::AppConfigNotifier {
public:
    // Takes the features by value and moves them in; nothing is parsed until build() runs.
    explicit FixedFeatures(QJsonObject features) : features_(std::move(features)) {}
    // Never awaits anything, so no file or network can delay or change the answer. Only the
    // features of the loaded configuration are set; its other fields keep their defaults.
    QCoro::Task<config::LoadedConfig> build(Ref&) override {
        config::LoadedConfig loaded;
        loaded.config.features = config::ConfigFeatures::fromJson(features_, false);
        co_return loaded;
    }

private:
    QJsonObject features_;
};

// The two literals join into one QString before the suffix applies. The picture tests compare this
// text with what the reader returns, character for character.
const QString kQrText = u"00020101021238570010A00000072701270006970436011310293847560208QRIBFTTA530370454061200005802VN"
                        u"62260822TAVIRELO VIP 6 thang63041D2F"_s;

}  // namespace

// A slot ending in _data fills the rows for the slot of the same name, which then runs once per
// row. Each test builds its own scope, fake opener or fake picker, so no state passes between them
// and they can run in any order.
class TestPurchaseServices : public QObject {
    Q_OBJECT

private slots:
    // The first row sets shop without payments and expects a block with the shop still on: the two
    // flags are read apart, and an absent flag counts as off.
    void buyingIsBlockedUnlessPaymentsAreOn_data() {
        QTest::addColumn<QJsonObject>("features");
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<bool>("shop");
        QTest::newRow("payments absent") << QJsonObject{{u"shop"_s, true}} << true << true;
        QTest::newRow("payments off") << QJsonObject{{u"payments"_s, false}} << true << false;
        QTest::newRow("payments on") << QJsonObject{{u"payments"_s, true}} << false << false;
    }
    void buyingIsBlockedUnlessPaymentsAreOn() {
        QFETCH(QJsonObject, features);
        QFETCH(bool, blocked);
        QFETCH(bool, shop);
        // The lambda copies the row's features, so it does not depend on when the scope calls it.
        ProviderScope scope{config::appConfigProvider.overrideWith([features] { return new FixedFeatures(features); })};
        // The block and the shop flag are read synchronously below, so the configuration has to be
        // loaded first; otherwise the reads could run before the row's features are there.
        waitForTask(scope.future(config::appConfigProvider));
        const std::optional<PurchaseBlock> block = scope.read(purchaseBlockProvider);
        QCOMPARE(block.has_value(), blocked);
        // Guarded because dereferencing an empty optional is undefined; the "payments on" row has
        // no block.
        if (block) QCOMPARE(*block, PurchaseBlock::flagOff);
        QCOMPARE(scope.read(shopEnabledProvider), shop);
    }

    void blockTexts() {
        QCOMPARE(purchaseBlockText(PurchaseBlock::flagOff),
                 u"Mua VIP trong app sẽ mở từ khoảng 20/12/2026. Hiện bạn gia hạn trên web cũ."_s);
        QCOMPARE(purchaseBlockText(PurchaseBlock::noVipInBuild), u"Bản app này không bán VIP. Quản lý VIP trên web."_s);
    }

    void checkoutAddressesOpenOnlyOnTheGatewaysHost_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        // The build's checkout site: a host (port 443) or "host:port" (the stand-in's, in a demo build).
        const QString site = checkoutHost();
        // The site may carry a port, so it is parsed as a URL to get host and port apart. The
        // addresses below are built from it and hold for whichever site the build names.
        const QUrl parsed(u"https://"_s + site);
        const QString host = parsed.host();
        // A site without a port gives 443, the https default, so "host" and "host:443" must be
        // treated as the same place.
        const int port = parsed.port(443);
        QTest::newRow("the site") << u"https://"_s + site + u"/web/abc"_s << true;
        QTest::newRow("a sub-domain") << u"https://dev."_s + site + u"/web/abc"_s << true;
        QTest::newRow("upper-case scheme and host, blanks") << u"  HTTPS://"_s + site.toUpper() + u"/web  "_s << true;
        // Ends with the site's text but is a different domain: for a site pay.test this is
        // evilpay.test. A plain suffix comparison would let it through; the dot before the site is
        // what makes a sub-domain.
        QTest::newRow("a look-alike without a dot") << u"https://evil"_s + site + u"/web"_s << false;
        // The reverse case: the address begins with the right host, and the right port is written
        // out, so only the end of the host name can refuse it.
        QTest::newRow("the host as a sub-domain elsewhere") << u"https://%1.evil.test:%2/web"_s.arg(host).arg(port) << false;
        QTest::newRow("http") << u"http://"_s + site + u"/web"_s << false;
        QTest::newRow("the site's port written out") << u"https://%1:%2/web"_s.arg(host).arg(port) << true;
        QTest::newRow("another port") << u"https://%1:%2/web"_s.arg(host).arg(port + 1) << false;
        // Host and port are right here, so the part before the @ alone is the reason for the
        // refusal.
        QTest::newRow("user information") << u"https://me@"_s + site + u"/web"_s << false;
        QTest::newRow("empty") << QString() << false;
    }
    void checkoutAddressesOpenOnlyOnTheGatewaysHost() {
        QFETCH(QString, address);
        QFETCH(bool, opens);
        QList<QUrl> opened;
        // The coroutine reaches the list through the lambda's captures, so both the list and this
        // named opener must outlive the task; waiting for it inside the comparison ensures that.
        const links::UrlLauncher opener = [&opened](QUrl url) -> QCoro::Task<bool> {
            opened.append(url);
            co_return true;
        };
        QCOMPARE(waitForTask(openCheckoutUrl(address, opener)), opens);
        // Checks more than the returned bool: a refused address never reaches the opener, and an
        // accepted one is handed over exactly once.
        QCOMPARE(opened.size(), opens ? 1 : 0);
    }

    void aFailingOpenerIsANo() {
        const links::UrlLauncher refusing = [](QUrl) -> QCoro::Task<bool> { co_return false; };
        const links::UrlLauncher throwing = [](QUrl) -> QCoro::Task<bool> {
            throw std::runtime_error("no browser");
            // Never reached, but it makes the lambda a coroutine. Without it the exception would
            // leave the call itself instead of being carried by the task and rethrown when
            // awaited.
            co_return true;
        };
        const QString address = u"https://"_s + checkoutHost() + u"/web/abc"_s;
        QVERIFY(!waitForTask(openCheckoutUrl(address, refusing)));
        QVERIFY(!waitForTask(openCheckoutUrl(address, throwing)));
    }

    // The expected geometry is 60 + 900 + 60 = 1020 pixels a side, so the code covers pixels 60 to
    // 959 and the margin covers 0 to 59 and 960 to 1019.
    void theSavedPictureIsTheCodeInAWhiteMargin() {
        const QByteArray png = waitForTask(renderQrPng(kQrText));
        QImage picture;
        QVERIFY(picture.loadFromData(png, "PNG"));
        QCOMPARE(picture.size(), QSize(1020, 1020));
        const auto white = [&](int x, int y) { return picture.pixelColor(x, y) == QColor(Qt::white); };
        // The margin is white all round; the finder patterns' corners sit exactly on the 900 × 900 square.
        for (int i = 0; i < 1020; i += 7) {
            // Tests the outermost and innermost lines of the margin, each as a row and as a
            // column. 59 and 960 are the last white lines beside the code, so a shift of one pixel
            // would show.
            for (const int edge : {0, 59, 960, 1019}) {
                QVERIFY2(white(i, edge) && white(edge, i), qPrintable(u"%1, %2"_s.arg(i).arg(edge)));
            }
        }
        // Three corners only: a QR code has no finder pattern at the bottom right, so that pixel
        // may be either colour.
        QCOMPARE(picture.pixelColor(60, 60), QColor(Qt::black));
        QCOMPARE(picture.pixelColor(959, 60), QColor(Qt::black));
        QCOMPARE(picture.pixelColor(60, 959), QColor(Qt::black));
        QCOMPARE(test::readQrCode(picture), std::optional(kQrText));
    }

    // Lower-case letters need the QR byte mode, which holds under 3000 bytes even in the largest
    // code, so 8000 of them cannot fit.
    void aTextTooLongForACodeFails() {
        try {
            waitForTask(renderQrPng(QString(8000, u'x')));
            // Reached only if no exception came; it records the failure and leaves the test.
            QFAIL("a picture was drawn");
        } catch (const Exception& failure) {
            QCOMPARE(failure.message(), u"Không vẽ được ảnh QR"_s);
        }
    }

    void theSaverOverAFakeQuestion_data() {
        QTest::addColumn<QString>("answer");  // "cancel", "folder" (a place), "throw", "missing folder"
        QTest::addColumn<QrSaveOutcome>("outcome");
        QTest::newRow("closed without a place") << u"cancel"_s << QrSaveOutcome::cancelled;
        QTest::newRow("a place chosen") << u"folder"_s << QrSaveOutcome::saved;
        QTest::newRow("the question fails") << u"throw"_s << QrSaveOutcome::failed;
        QTest::newRow("a place that cannot be written") << u"missing folder"_s << QrSaveOutcome::failed;
    }
    void theSaverOverAFakeQuestion() {
        QFETCH(QString, answer);
        QFETCH(QrSaveOutcome, outcome);
        QTemporaryDir folder;
        const QString path = folder.filePath(u"chosen.png"_s);
        QFile old(path);
        // Something must already be at the chosen path, so that an overwritten file can be told
        // from an untouched one. The text "old" is no PNG and loads as a null image.
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();
        QList<ui::SaveFileRequest> asked;
        const ui::SaveLocationPicker pick = [&](ui::SaveFileRequest request) -> QCoro::Task<std::optional<QString>> {
            asked.append(request);
            if (answer == u"throw"_s) throw std::runtime_error("no dialog");
            if (answer == u"cancel"_s) co_return std::nullopt;
            // The folder "gone" is never created, so the picker succeeds and the write is what
            // fails.
            if (answer == u"missing folder"_s) co_return folder.filePath(u"gone/chosen.png"_s);
            co_return path;
        };
        const QrImageSaver save = qrImageSaverOver(pick);
        // The name is passed without an extension; the request checked below shows the saver
        // adding ".png".
        QCOMPARE(waitForTask(save(kQrText, u"tavirelo-qr-TVR2612150001"_s)), outcome);
        // The question is put once in every row, also when it fails or is closed, so a failure is
        // not followed by a second dialog.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().suggestedName, u"tavirelo-qr-TVR2612150001.png"_s);
        QCOMPARE(asked.first().filterLabel, u"Ảnh PNG"_s);
        QCOMPARE(asked.first().extensions, QStringList{u"png"_s});
        QImage written(path, "PNG");
        QCOMPARE(written.isNull(), outcome != QrSaveOutcome::saved);  // the old file is replaced only once saved
        if (outcome == QrSaveOutcome::saved) QCOMPARE(test::readQrCode(written), std::optional(kQrText));
    }

    // With nothing overridden the check still completes, with an empty optional rather than an
    // exception.
    void noFourKAnswerHere() {
        ProviderScope scope;
        QCOMPARE(waitForTask(scope.future(device4kCheckProvider)), std::nullopt);
    }
};

QTEST_MAIN(TestPurchaseServices)
#include "tst_purchase_services.moc"

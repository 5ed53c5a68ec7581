// A run killed (SIGKILL) while it waits on a VIP order it created: the app keeps nothing of the order, so a
// new run finds it through the service. Paid meanwhile, the payment page reaches "Đã lên VIP" with the new
// VIP expiry; still pending, it shows the placeholder for a QR code it no longer has and polls every 3 s. The
// test runs itself as the child that creates the order ("--child <origin> <ca file> <token pair> <months>").

#include "core/network/network_transport.h"
#include "data/format/formatting.h"
#include "features/vip/purchase/pending_payment.h"
#include "vip_page_stand.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QProcess>
#include <QtTest/QtTest>

#include <csignal>

using namespace tavirelo;
using namespace tavirelo::vip;
using namespace Qt::Literals::StringLiterals;
using test::VipPageStand;

namespace {

// The child: creates the order as a run of the app would, says its code, and waits for the payment.
int runChild(const QStringList& args) {
    const QString origin = args.at(0);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(QSslCertificate::fromPath(args.at(1)));
    test::MemorySecureStore secure;
    auto tokens = std::make_shared<network::TokenStore>(secure);
    test::waitForTask(tokens->save(*network::TokenPair::fromApi(QJsonDocument::fromJson(args.at(2).toUtf8()).object())));
    network::ApiClient api{[origin] { return origin; }, u"Zq4uTn8RbWc2Hk7P"_s, tokens, u"TAVIRELO/test"_s,
                           network::ApiClientOptions{std::make_shared<network::NetworkTransport>(tls)}};
    ProviderScope scope({network::apiClientProvider.overrideWithValue(&api),
                         auth::signedInProvider.overrideWith([](Ref&) -> std::optional<auth::SignedIn> { return auth::SignedIn{}; })});
    const PaymentCreateResult order = test::waitForTask(scope.notifier(pendingPaymentProvider)->create(args.at(3).toInt()));
    QTextStream(stdout) << order.orderCode << Qt::endl;
    for (;;) QTest::qWait(1000);
}

// Starts the child for `months` and kills it once it named its order.
QString orderOfAKilledRun(VipPageStand& stand, int months) {
    const QString userId = stand.scope->read(auth::signedInProvider)->user.id;
    const QByteArray tokens = QJsonDocument(stand.server().mintTokens(userId)).toJson(QJsonDocument::Compact);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {u"--child"_s, stand.server().httpsBase().toString(), stand.server().caCertificatePath(),
                 QString::fromUtf8(tokens), QString::number(months)});
    if (!child.waitForStarted()) return {};
    QString code;
    while (code.isEmpty() && child.waitForReadyRead(20000)) code = QString::fromUtf8(child.readLine()).trimmed();
    ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished(5000);
    return code;
}

}  // namespace

class TestPaymentKill : public QObject {
    Q_OBJECT

private slots:
    void aPaidOrderOfAKilledRunIsFoundThroughTheService() {
        VipPageStand stand;
        stand.open(u"/"_s, {400, 800});
        const QString code = orderOfAKilledRun(stand, 6);
        QVERIFY(code.startsWith(u"TVR"_s));
        stand.settle(code, u"PAID"_s);
        stand.appRouter->go(paymentPath(code, false));
        QTRY_VERIFY(stand.shown(u"payment-paid-title"_s));
        QTRY_VERIFY(stand.scope->read(auth::signedInProvider)->vip.isVip);
        const std::optional<auth::SignedIn> signedIn = stand.scope->read(auth::signedInProvider);
        QCOMPARE(stand.text(u"payment-paid-title"_s), u"Đã lên VIP"_s);
        QCOMPARE(stand.text(u"payment-vip-until"_s), formatDateVi(signedIn->vip.expiresAt));
    }

    void aPendingOrderOfAKilledRunKeepsBeingPolled() {
        VipPageStand stand;
        stand.open(u"/"_s, {400, 800});
        const QString code = orderOfAKilledRun(stand, 1);
        QVERIFY(code.startsWith(u"TVR"_s));
        stand.appRouter->go(paymentPath(code, false));
        QTRY_VERIFY(stand.shown(u"payment-qr-placeholder"_s));
        QVERIFY(stand.find(u"payment-qr-placeholder"_s)->property("text").toString().startsWith(u"Mã QR của đơn này không còn trên máy."_s));
        const int polls = stand.polls();
        stand.clock().advance(std::chrono::milliseconds(2900));
        QTest::qWait(100);
        QCOMPARE(stand.polls(), polls);
        stand.poll();
        QCOMPARE(stand.polls(), polls + 1);
    }
};

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 6 && args.at(1) == u"--child") return runChild(args.mid(2));
    TestPaymentKill test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_payment_kill.moc"

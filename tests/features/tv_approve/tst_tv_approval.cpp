// Approving a TV from a signed-in device: the look-up and the approval against the local stand-in over real
// sockets (names, the account's current TV, the device limit and its replacement, unknown codes, refusals
// that leave no details), and the words the approval page shows.

#include "data/account/tv_repository.h"
#include "features/tv_approve/tv_approval.h"
#include "core/network/api_providers.h"
#include "snippet_view.h"
#include "stand_in_api.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::tv;
using network::ApiException;
using test::DevServer;
using test::failureOf;
using test::waitForTask;

namespace {

// Takes a TV sign-in through its two steps, over real requests: a look-up tells which TV shows a
// code and which TV the account already has, then an approval lets it in, with a flag to replace
// the old one. Both clients use stand.api and so share its signed-in session, which is why they
// are declared after `stand`. A test signs in, has the server make a code, then looks it up and
// approves it. Refusals arrive as ApiException, from which free functions derive the page's words
// and the TV in the way.
struct ApproveStand {
    test::StandInApi stand;
    TvLookupApi lookups{stand.api};
    TvRepository tvs{stand.api};

    // A code that a TV of the name shows now.
    QString tvCode(const QString& name) {
        // The server's admin route plays the TV's part, so no second signed-out client is needed
        // to ask for a code.
        const test::HttpResult made = stand.server.admin("POST", QStringLiteral("/__admin/tv/codes"), {{QStringLiteral("name"), name}});
        return made.json().value("code").toString();
    }
};

// Packs an error into an exception_ptr, which a table can hold. E is the error's own type, so
// ApiException::of can still recognise it later.
template <typename E>
std::exception_ptr thrown(E error) {
    return std::make_exception_ptr(std::move(error));
}

}  // namespace

// Needed for the error column of words_data and for fetching it.
Q_DECLARE_METATYPE(std::exception_ptr)

class TestTvApproval : public QObject {
    Q_OBJECT

private slots:
    // One account goes through the whole course: the first TV is approved into the free place, the
    // second is refused while the first holds it, and the same second code succeeds once replacing
    // is allowed.
    void aTvIsLookedUpApprovedAndReplaced() {
        ApproveStand t;
        QVERIFY2(t.stand.server.isRunning(), qPrintable(t.stand.server.errorString()));
        t.stand.signIn(DevServer::freeUserId);  // an account without a TV

        const QString first = t.tvCode(QStringLiteral("  TV phòng ngủ "));
        // The code as a viewer may type it.
        const std::optional<TvLookup> asking = waitForTask(t.lookups.lookup(first.toLower().remove(u'-')));
        // Found although the code was typed in small letters and without its dash, so the look-up
        // normalises it first.
        QVERIFY(asking);
        QCOMPARE(asking->name, QStringLiteral("TV phòng ngủ"));
        QVERIFY(!asking->currentTv);
        QCOMPARE(confirmTitle(asking), QStringLiteral("Duyệt đăng nhập cho TV phòng ngủ"));
        // Approval takes the code as shown. Its reply is trimmed here before comparing, unlike the
        // look-up's name, which is compared directly.
        QCOMPARE(waitForTask(t.tvs.approve(first, false)).name.trimmed(), QStringLiteral("TV phòng ngủ"));

        const QString second = t.tvCode(QStringLiteral("TV phòng khách"));
        const std::optional<TvLookup> replacing = waitForTask(t.lookups.lookup(second));
        // The look-up already names the TV that holds the place, so the page can warn before
        // anything is approved.
        QVERIFY(replacing && replacing->currentTv);
        QCOMPARE(replacing->currentTv->label(), QStringLiteral("TV phòng ngủ"));
        // The flag is false, so the account's TV is kept and the approval fails; the refusal
        // carries the name of that TV.
        const ApiException limit = failureOf<ApiException>(t.tvs.approve(second, false));
        const std::optional<ExistingTv> seated = existingTvOf(limit);
        QVERIFY(seated);
        QCOMPARE(seated->label(), QStringLiteral("TV phòng ngủ"));
        QCOMPARE(waitForTask(t.tvs.approve(second, true)).name, QStringLiteral("TV phòng khách"));
    }

    void unknownCodesAndRefusalsOfTheLookUp() {
        ApproveStand t;
        t.stand.signIn(DevServer::freeUserId);
        // Not a code at all: refused before any request.
        const ApiException malformed = failureOf<ApiException>(t.lookups.lookup(QStringLiteral("ABC")));
        // An error made on the device has the same code and status as an unknown code, so the page
        // needs one message for both.
        QCOMPARE(malformed.code(), QStringLiteral("CODE_NOT_FOUND"));
        QCOMPARE(malformed.statusCode(), std::optional(404));
        QCOMPARE(approveErrorMessage(thrown(malformed)), QStringLiteral("Mã không đúng hoặc đã hết hạn"));
        // A count of zero shows that the malformed code was stopped before the network.
        QCOMPARE(t.stand.server.requestCount(QStringLiteral("/api/v1/tv/approve")), 0);

        // This code has a valid form, so it reaches the service, and the look-up and the approval
        // report it alike.
        QCOMPARE(failureOf<ApiException>(t.lookups.lookup(QStringLiteral("2345-6789"))).code(), QStringLiteral("CODE_NOT_FOUND"));
        QCOMPARE(failureOf<ApiException>(t.tvs.approve(QStringLiteral("2345-6789"), false)).code(), QStringLiteral("CODE_NOT_FOUND"));

        // A busy service gives no details, and the page goes on.
        const QString code = t.tvCode(QStringLiteral("TV"));
        // Set after the code has been made. A 503 gives an empty result instead of an exception,
        // so the missing details do not stop the approval.
        t.stand.server.addFault({{"path", QStringLiteral("/api/v1/tv/approve")}, {"kind", "status"}, {"status", 503}});
        QCOMPARE(waitForTask(t.lookups.lookup(code)), std::nullopt);
        // Without details the title asks about "this TV" instead of naming one.
        QCOMPARE(confirmTitle(std::nullopt), QStringLiteral("Đăng nhập trên TV này?"));
    }

    // The approval page goes (its view, engine and scope, with the scope's client) while the look-up waits
    // for the service: the look-up ends on its own and touches none of them.
    void aLookUpOutlivesItsPageAndClient() {
        ApproveStand t;
        t.stand.signIn(DevServer::freeUserId);
        const QString code = t.tvCode(QStringLiteral("TV phòng khách"));
        const QString path = QStringLiteral("/api/v1/tv/approve");
        // A client apart from stand.api, so the test can destroy it while the server and the
        // tokens live on.
        auto client = std::make_unique<network::ApiClient>(
            [&t] { return t.stand.server.httpsBase().toString(); }, QStringLiteral("Zq4uTn8RbWc2Hk7P"), t.stand.tokens,
            QStringLiteral("TAVIRELO/1.0.59 (windows; Windows 10.0.22631)"),
            network::ApiClientOptions{std::make_shared<network::NetworkTransport>(t.stand.server.sslConfiguration())});
        const QByteArray page = QStringLiteral(R"(
import QtQuick
import Tavirelo
Item {
    property var found: null
    Component.onCompleted: TvApproval.lookup(this, "%1", answer => { found = answer })
}
)").arg(code).toUtf8();
        // Each call builds a new page with its own engine and scope. The scope gets a plain
        // pointer to the client, so the client has to outlive the view.
        const auto open = [&] {
            return std::make_unique<test::SnippetView>(
                page, test::SnippetOptions{.overrides = std::vector<ProviderOverride>{
                                               network::apiClientProvider.overrideWithValue(client.get())}});
        };
        auto view = open();
        // A first run without delay proves that the snippet does receive its answer; otherwise the
        // silence of the second run would mean little.
        QTRY_COMPARE(view->root()->property("found").toMap().value("name").toString(), QStringLiteral("TV phòng khách"));

        // The first page has already sent a request, so the count is cleared to make 1 below mean
        // the second page's look-up.
        t.stand.server.resetRequests();
        t.stand.server.addFault({{"path", path}, {"kind", "delay"}, {"delayMs", 400}, {"times", 1}});
        view = open();
        // The page is taken down once the request has reached the service, so the look-up is
        // surely waiting at that moment.
        QTRY_COMPARE(t.stand.server.requestCount(path), 1);
        // The view goes before the client because its scope still points to it.
        view.reset();
        client.reset();
        // Twice the 400 ms delay, with events running, so the late answer arrives after the page
        // and client are gone. The test passes if handling it touches neither.
        QTest::qWait(800);  // the service answers meanwhile
    }

    void words_data() {
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("existing");  // "-" for none
        // For a network failure the page uses its own sentence and ignores the message in the
        // exception.
        QTest::newRow("network") << thrown(ApiException(QStringLiteral("NETWORK"), QStringLiteral("Mất kết nối.")))
                                 << "Không có kết nối mạng. Kiểm tra mạng rồi thử lại." << "-";
        QTest::newRow("service message, trimmed") << thrown(ApiException(QStringLiteral("FORBIDDEN"), QStringLiteral("  Không được phép. "), 403))
                                                  << "Không được phép." << "-";
        // A message of spaces is empty after trimming, so the general sentence takes its place.
        QTest::newRow("blank message") << thrown(ApiException(QStringLiteral("X"), QStringLiteral("  "), 400))
                                       << "Không xác nhận được. Thử lại sau." << "-";
        // The text of a foreign exception is not shown to the viewer.
        QTest::newRow("not a service error") << thrown(std::runtime_error("boom")) << "Không xác nhận được. Thử lại sau." << "-";
        const QJsonObject named{{QStringLiteral("existingDevice"), QJsonObject{{QStringLiteral("name"), QStringLiteral(" TV cũ nhà bà ")}}}};
        QTest::newRow("device limit with a name")
            << thrown(ApiException(QStringLiteral("DEVICE_LIMIT"), QStringLiteral("Đã có TV."), 409, named)) << "Đã có TV." << "TV cũ nhà bà";
        // The limit alone is enough to report an existing TV; without a name its label is the
        // generic "TV cũ". The refusals with other codes above give none.
        QTest::newRow("device limit without a device")
            << thrown(ApiException(QStringLiteral("DEVICE_LIMIT"), QStringLiteral("Đã có TV."), 409)) << "Đã có TV." << "TV cũ";
    }
    void words() {
        QFETCH(std::exception_ptr, error);
        QFETCH(QString, message);
        QFETCH(QString, existing);
        QCOMPARE(approveErrorMessage(error), message);
        const std::optional<ApiException> refusal = ApiException::of(error);
        // An error that is not an ApiException has no refusal to inspect, so it counts as having
        // no existing TV and yields the dash.
        const std::optional<ExistingTv> tv = refusal ? existingTvOf(*refusal) : std::nullopt;
        QCOMPARE(tv ? tv->label() : QStringLiteral("-"), existing);
    }
};


QTEST_MAIN(TestTvApproval)
#include "tst_tv_approval.moc"

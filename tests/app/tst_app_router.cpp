// The application's route table and its sign-in redirect, through routerProvider in a provider scope.

#include "app/app_router.h"
#include "toolkit/router/routes.h"
#include "features/auth/auth_redirect.h"
#include "data/session/session_controller.h"
#include "../data/session/fake_session.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::auth;
using namespace Qt::StringLiterals;
using test::FakeSession;

namespace {

// The defaults give a user with no forced step left; each flag adds one condition that the
// redirect looks at.
SignedIn signedIn(bool mustChange = false, bool question = false, bool offline = false) {
    SignedIn state;
    state.user.id = u"u1"_s;
    state.mustChangePassword = mustChange;
    state.needsSecurityQuestion = question;
    state.offline = offline;
    return state;
}

// A router in its own provider scope, with the real session controller replaced by a fake that
// starts in `initial`. The scope has to exist before the router is read from it, and the router is
// reached through a plain pointer, so use it only while the fixture lives.
struct Fixture {
    explicit Fixture(SessionState initial = SignedOut{})
        : scope({sessionControllerProvider.overrideWith([initial] { return new FakeSession(initial); })}) {
        appRouter = scope.read(routerProvider);
    }
    const router::RouterPage& top() const { return appRouter->pages().constLast(); }
    // An argument the page was not given comes back as an invalid QVariant, which isNull() reports
    // as null; commentsTellAbsentFromEmpty builds on that.
    QVariant arg(const char* name) const { return top().properties.value(QString::fromLatin1(name)); }
    // The cast holds because the override in the constructor creates a FakeSession for this
    // provider.
    FakeSession* session() { return static_cast<FakeSession*>(scope.notifier(sessionControllerProvider)); }

    ProviderScope scope;
    router::Router* appRouter = nullptr;
};

// The location is encoded so that its own "?", "&" and "=" stay inside the `from` value:
// "/tai-khoan?tab=1" travels as "%2Ftai-khoan%3Ftab%3D1".
QString loginFrom(const QString& location) { return u"/dang-nhap?from="_s + router::encodeQueryValue(location); }

}  // namespace

// Runs without a window. Pages are compared as the router describes them, by screen name,
// arguments and shell flag, and no screen is loaded. The redirect is tested both through the
// router and by calling authRedirect() directly.
class TestAppRouter : public QObject {
    Q_OBJECT
private slots:
    void startsAtHomeInsideTheShell() {
        Fixture f;
        QCOMPARE(f.appRouter->pages().size(), 1);
        QCOMPARE(f.top().screen, u"HomeScreen"_s);
        QVERIFY(f.top().inShell);
        QCOMPARE(f.appRouter->location(), u"/"_s);
    }

    void buildsPagesWithTheirArguments_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QVariantMap>("arguments");
        QTest::addColumn<bool>("inShell");
        QTest::newRow("library") << u"/truyen/cua-toi"_s << u"StoryLibraryScreen"_s
                                 << QVariantMap{{u"favoritesTab"_s, false}} << true;
        QTest::newRow("library favourites") << u"/truyen/cua-toi?tab=yeu-thich"_s << u"StoryLibraryScreen"_s
                                            << QVariantMap{{u"favoritesTab"_s, true}} << true;
        QTest::newRow("story") << u"/truyen/cua-ban"_s << u"StoryDetailScreen"_s << QVariantMap{{u"slug"_s, u"cua-ban"_s}} << true;
        // A chapter that is not a number falls back to 1. Listening is turned on by "1"; the next
        // row shows that "true" does not do it.
        QTest::newRow("reader not a number") << u"/truyen/a/b?nghe=1"_s << u"StoryReaderScreen"_s
                                             << QVariantMap{{u"slug"_s, u"a"_s}, {u"chapter"_s, 1}, {u"listen"_s, true}} << true;
        // The chapter accepts a hexadecimal prefix: 0x10 is 16.
        QTest::newRow("reader hex") << u"/truyen/a/0x10?nghe=true"_s << u"StoryReaderScreen"_s
                                    << QVariantMap{{u"slug"_s, u"a"_s}, {u"chapter"_s, 16}, {u"listen"_s, false}} << true;
        QTest::newRow("gallery not a number") << u"/phim/x/anh?i=abc"_s << u"MovieGalleryScreen"_s
                                              << QVariantMap{{u"titleAlias"_s, u"x"_s}, {u"index"_s, 0}} << true;
        // The value decodes to " -3 ". The spaces are dropped and the sign is kept, so a negative
        // index reaches the screen without being raised to 0.
        QTest::newRow("gallery negative") << u"/phim/x/anh?i=%20-3%20"_s << u"MovieGalleryScreen"_s
                                          << QVariantMap{{u"titleAlias"_s, u"x"_s}, {u"index"_s, -3}} << true;
        // A "+" in a query value is read as a space.
        QTest::newRow("stories of author") << u"/truyen?tacgia=a+b"_s << u"StoryListScreen"_s
                                           << QVariantMap{{u"author"_s, u"a b"_s}} << true;
        QTest::newRow("free watch") << u"/hoat-hinh/s1/xem?tap=2"_s << u"FreeHdWatchScreen"_s
                                    << QVariantMap{{u"slug"_s, u"s1"_s}} << true;
        QTest::newRow("speed test") << u"/cap-nhat"_s << u"AppUpdateScreen"_s << QVariantMap{} << true;
        QTest::newRow("sign-in page") << u"/dang-ky"_s << u"RegisterScreen"_s << QVariantMap{} << false;
        QTest::newRow("other device") << u"/dang-xem-may-khac"_s << u"OtherDeviceScreen"_s << QVariantMap{} << false;
    }
    void buildsPagesWithTheirArguments() {
        QFETCH(QString, location);
        QFETCH(QString, screen);
        QFETCH(QVariantMap, arguments);
        QFETCH(bool, inShell);
        Fixture f;
        f.appRouter->go(location);
        QCOMPARE(f.top().screen, screen);
        QCOMPARE(f.top().inShell, inShell);
        // Just the listed arguments are compared, so a page may carry others and the row still
        // passes. An empty map checks the screen and the shell flag alone.
        for (auto it = arguments.cbegin(); it != arguments.cend(); ++it) {
            QCOMPARE(f.top().properties.value(it.key()), it.value());
        }
    }

    // A query parameter that is missing must give a null argument, while "luong=" must give one
    // that is not null but reads as empty text. The screen can then tell the two requests apart.
    void commentsTellAbsentFromEmpty() {
        Fixture f;
        f.appRouter->go(u"/phim/x/binh-luan"_s);
        QCOMPARE(f.top().screen, u"CommentsScreen"_s);
        QVERIFY(f.arg("thread").isNull());
        QVERIFY(f.arg("highlight").isNull());
        f.appRouter->go(u"/phim/x/binh-luan?luong=&bl=c9"_s);
        QVERIFY(!f.arg("thread").isNull());
        QCOMPARE(f.arg("thread").toString(), QString());
        QCOMPARE(f.arg("highlight").toString(), u"c9"_s);
    }

    void signedInPagesAndTheWatchPage() {
        Fixture f(signedIn());
        f.appRouter->go(u"/xem"_s);
        QCOMPARE(f.top().screen, u"WatchScreen"_s);
        QVERIFY(!f.top().inShell);
        QCOMPARE(f.arg("titleAlias").toString(), QString());
        QCOMPARE(f.arg("episodeId").toString(), QString());
        QCOMPARE(f.arg("embedded").toBool(), false);
        f.appRouter->go(u"/do-toc-do"_s);
        QCOMPARE(f.top().screen, u"SpeedTestScreen"_s);
        // value(0) on an empty list gives an empty variant, so missing rates fail the comparisons
        // below instead of reading past the end.
        const QVariantMap rate = f.arg("rates").toList().value(0).toMap();
        QCOMPARE(rate.value(u"variant"_s).toString(), u"4K"_s);
        QCOMPARE(rate.value(u"kbps"_s).toInt(), 26000);
        f.appRouter->go(u"/dang-nhap"_s);  // a signed-in user has nothing to do there
        QCOMPARE(f.top().screen, u"HomeScreen"_s);
    }

    // The user is signed in so that the guard on the second path does not send the request to the
    // sign-in page before the error page can show.
    void unknownPathShowsTheErrorPage() {
        Fixture f(signedIn());
        f.appRouter->go(u"/khong-co-trang-nay"_s);
        QCOMPARE(f.top().screen, u"RouterErrorPage"_s);
        f.appRouter->go(u"/nhac-gia-han"_s);  // guarded, but no page of its own
        QCOMPARE(f.top().screen, u"RouterErrorPage"_s);
    }

    void guardedPathsSendSignedOutUsersToSignIn_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("target");
        for (const QString& path : signInRequiredPaths()) {
            // Percent-encodes the first letter after the slash: for "/xem", "x" is 0x78, which
            // gives "/%78em".
            const QString encoded = u"/%"_s + QString::number(path.at(1).unicode(), 16).toUpper() + path.mid(2);
            // Different spellings of one guarded path. For "/xem" they are "/xem", "/XEM",
            // "/xem/", "/phim/../xem", "/./xem?a=1", "/%78em" and "//xem"; the guard has to
            // recognise each of them.
            const QStringList variants{path, path.toUpper(), path + u"/"_s, u"/phim/../"_s + path.mid(1),
                                       u"/./"_s + path.mid(1) + u"?a=1"_s, encoded, u"//"_s + path.mid(1)};
            for (const QString& variant : variants) {
                // A location that starts with "//" would name another host, so it is still guarded
                // but must not be carried along as `from`.
                const bool safe = !variant.startsWith(u"//"_s);
                QTest::newRow(qPrintable(variant)) << variant << (safe ? loginFrom(variant) : u"/dang-nhap"_s);
            }
        }
        QTest::newRow("forced page") << u"/doi-mat-khau?from=/ho-so"_s << u"/dang-nhap"_s;
        QTest::newRow("forced page variant") << u"/CAU-HOI-BI-MAT/"_s << u"/dang-nhap"_s;
        // The location has 10 + 3000 characters, over the limit of 2048 that safeReturnLocations
        // checks, so it is dropped and the plain sign-in page is expected.
        QTest::newRow("too long") << u"/xem?phim="_s + QString(3000, u'a') << u"/dang-nhap"_s;
        QTest::newRow("backslash") << u"/xem?phim=a\\b"_s << u"/dang-nhap"_s;
    }
    void guardedPathsSendSignedOutUsersToSignIn() {
        QFETCH(QString, location);
        QFETCH(QString, target);
        Fixture f;
        f.appRouter->go(location);
        // The whole location is compared, so `from` must hold the spelling that was asked for, not
        // a normalised one.
        QCOMPARE(f.appRouter->location(), target);
        QCOMPARE(f.top().screen, u"LoginScreen"_s);
    }

    void sessionChangeRerunsTheRedirect() {
        Fixture f(signedIn());
        f.appRouter->go(u"/tai-khoan?tab=1"_s);
        QCOMPARE(f.top().screen, u"AccountScreen"_s);
        // The new state reaches the router when the scope is flushed, so each set() is followed by
        // flush() before the location is read.
        f.session()->set(signedIn(true));
        f.scope.flush();
        QCOMPARE(f.appRouter->location(), u"/doi-mat-khau?from=%2Ftai-khoan%3Ftab%3D1"_s);
        // With the forced step done, the same redirect takes the user back to the page stored in
        // `from`, query included.
        f.session()->set(signedIn());
        f.scope.flush();
        QCOMPARE(f.appRouter->location(), u"/tai-khoan?tab=1"_s);

        f.session()->set(SignedOut{network::SignOutReason::revoked, u"Phiên đăng nhập đã kết thúc trên thiết bị này"_s});
        f.scope.flush();
        QCOMPARE(f.appRouter->location(), loginFrom(u"/tai-khoan?tab=1"_s));
        QCOMPARE(f.top().screen, u"LoginScreen"_s);

        // On an open page the state may change without sending anyone anywhere.
        f.appRouter->go(u"/the-loai"_s);
        // The spy starts after go(), so it counts just what the session change causes. The session
        // is already signed out here, and the new state differs by having no reason or message.
        QSignalSpy changes(f.appRouter, &router::Router::pagesChanged);
        f.session()->set(SignedOut{});
        f.scope.flush();
        QCOMPARE(changes.size(), 0);
    }

    void forcedStepsOfASignedInUser_data() {
        QTest::addColumn<bool>("mustChange");
        QTest::addColumn<bool>("question");
        QTest::addColumn<bool>("offline");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("expected");  // empty: stay
        QTest::newRow("change from page") << true << false << false << u"/yeu-thich"_s << u"/doi-mat-khau?from=%2Fyeu-thich"_s;
        // Coming from the sign-in page, the forced step takes over that page's `from` value; the
        // sign-in page itself does not become the place to return to.
        QTest::newRow("change from sign-in") << true << false << false << u"/dang-nhap?from=/ho-so"_s
                                              << u"/doi-mat-khau?from=%2Fho-so"_s;
        QTest::newRow("change keeps forced from") << true << false << false << u"/cau-hoi-bi-mat?from=/ho-so"_s
                                                  << u"/doi-mat-khau?from=%2Fho-so"_s;
        // Both steps are pending, and the password page is where the first of them is done, so the
        // user is not moved on to the question.
        QTest::newRow("change stays") << true << true << false << u"/doi-mat-khau"_s << QString();
        QTest::newRow("question") << false << true << false << u"/"_s << u"/cau-hoi-bi-mat?from=%2F"_s;
        // An offline session is let through to the page although both steps are pending.
        QTest::newRow("offline skips") << true << true << true << u"/yeu-thich"_s << QString();
        QTest::newRow("done back to from") << false << false << false << u"/doi-mat-khau?from=/ho-so"_s << u"/ho-so"_s;
        // A `from` that fails the return check is replaced by the home page, as is the sign-in
        // page in the next row.
        QTest::newRow("done unsafe from") << false << false << false << u"/cau-hoi-bi-mat?from=//evil.example"_s << u"/"_s;
        QTest::newRow("done from a sign-in page") << false << false << false << u"/doi-mat-khau?from=/dang-ky"_s << u"/"_s;
        QTest::newRow("question pending stays") << false << true << false << u"/cau-hoi-bi-mat"_s << QString();
    }
    void forcedStepsOfASignedInUser() {
        QFETCH(bool, mustChange);
        QFETCH(bool, question);
        QFETCH(bool, offline);
        QFETCH(QString, location);
        QFETCH(QString, expected);
        // No redirect becomes an empty string here, which matches the empty `expected` of the rows
        // that stay.
        QCOMPARE(authRedirect(SessionState(signedIn(mustChange, question, offline)), location).value_or(QString()), expected);
    }

    // While the session state is not known yet, even a guarded path is left alone.
    void noStateNoRedirect() { QCOMPARE(authRedirect(std::nullopt, u"/tai-khoan"_s), std::nullopt); }

    void safeReturnLocations() {
        QVERIFY(isSafeReturnLocation(u"/phim/a?b=c"_s));
        QVERIFY(!isSafeReturnLocation(u"https://x.example/"_s));
        QVERIFY(!isSafeReturnLocation(u"//x.example/"_s));
        QVERIFY(!isSafeReturnLocation(u"/a\tb"_s));
        QVERIFY(!isSafeReturnLocation(u"/DANG-NHAP/"_s));
        // The slash counts towards the length: 1 + 2047 = 2048 characters are accepted, 2049 are
        // refused.
        QVERIFY(isSafeReturnLocation(u"/"_s + QString(2047, u'a')));
        QVERIFY(!isSafeReturnLocation(u"/"_s + QString(2048, u'a')));
    }
};

QTEST_GUILESS_MAIN(TestAppRouter)
#include "tst_app_router.moc"

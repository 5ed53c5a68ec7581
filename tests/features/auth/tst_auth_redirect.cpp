// The sign-in redirect as a table of session states and locations, and the "from" path builder.

#include "features/auth/auth_redirect.h"
#include "toolkit/router/route_path.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::auth;
using namespace Qt::StringLiterals;

namespace {

// "none", "out", or "in" followed by what the session still demands: "+change", "+question", "+offline".
std::optional<SessionState> stateNamed(const QString& name) {
    // The empty optional stands for a session not yet decided, which authRedirect must tell apart
    // from a decided SignedOut. Folding the two together would send a viewer to sign-in before the
    // session is known.
    if (name == u"none"_s) return std::nullopt;
    if (name == u"out"_s) return SessionState(SignedOut{});
    // A name other than "none" and "out" ends up here as a signed-in user. The demands are found
    // with contains, so their order is free, but a misspelt one is silently left off and the row
    // tests a plain session.
    SignedIn signedIn;
    signedIn.user.id = u"u1"_s;
    signedIn.mustChangePassword = name.contains(u"+change"_s);
    signedIn.needsSecurityQuestion = name.contains(u"+question"_s);
    signedIn.offline = name.contains(u"+offline"_s);
    return SessionState(signedIn);
}

// Encoding keeps the "&" and "=" of a location inside the one "from" value. Rows that expect
// signInFrom share this encoder with their input, so the exact encoded text is pinned only by the
// rows and checks that spell it out.
QString signInFrom(const QString& from) { return u"/dang-nhap?from="_s + router::encodeQueryValue(from); }

}  // namespace

class TestAuthRedirect : public QObject {
    Q_OBJECT
private slots:
    void redirects_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("expected");  // empty: stay

        QTest::newRow("undecided session") << u"none"_s << u"/tai-khoan"_s << QString();
        // The guarded prefix matches whatever its case, while "from" keeps the viewer's own
        // spelling and query.
        QTest::newRow("upper-case watch page") << u"out"_s << u"/XEM?phim=a&tap=1"_s << signInFrom(u"/XEM?phim=a&tap=1"_s);
        QTest::newRow("encoded slash") << u"out"_s << u"%2Ftai-khoan"_s << u"/dang-nhap"_s;
        QTest::newRow("encoded slash after root") << u"out"_s << u"/%2Ftai-khoan"_s << signInFrom(u"/%2Ftai-khoan"_s);
        // "%2F" does not separate segments here: the last ".." removes only the long encoded
        // segment and leaves /tai-khoan, which is guarded. The next row's plain ".." really climbs
        // out to /x.
        QTest::newRow("encoded dot-slash runs") << u"out"_s << u"/tai-khoan/%2E%2E%2F..%2F../.."_s
                                                << signInFrom(u"/tai-khoan/%2E%2E%2F..%2F../.."_s);
        QTest::newRow("dot segment leaves") << u"out"_s << u"/tai-khoan/../x"_s << QString();
        QTest::newRow("letters after a prefix") << u"out"_s << u"/xemabc"_s << QString();
        QTest::newRow("below a prefix") << u"out"_s << u"/xem/1"_s << signInFrom(u"/xem/1"_s);
        QTest::newRow("signed out on a forced page") << u"out"_s << u"/doi-mat-khau?from=%2Fho-so"_s << u"/dang-nhap"_s;
        QTest::newRow("signed out elsewhere") << u"out"_s << u"/the-loai"_s << QString();

        QTest::newRow("back to from") << u"in"_s << signInFrom(u"/da-tai"_s) << u"/da-tai"_s;
        QTest::newRow("no from") << u"in"_s << u"/dang-nhap"_s << u"/"_s;
        // The limit counts the decoded value: 1 + 2047 = 2048 characters pass, although "%2F"
        // makes the encoded text longer. One more character falls back to "/".
        QTest::newRow("from of 2048") << u"in"_s << signInFrom(u"/"_s + QString(2047, u'a')) << u"/"_s + QString(2047, u'a');
        QTest::newRow("from of 2049") << u"in"_s << signInFrom(u"/"_s + QString(2048, u'a')) << u"/"_s;
        QTest::newRow("from with two slashes") << u"in"_s << signInFrom(u"//x"_s) << u"/"_s;
        QTest::newRow("from with a scheme") << u"in"_s << signInFrom(u"http:x"_s) << u"/"_s;
        QTest::newRow("from with a backslash") << u"in"_s << signInFrom(u"/a\\b"_s) << u"/"_s;
        QTest::newRow("from with a line break") << u"in"_s << signInFrom(u"/a\nb"_s) << u"/"_s;
        // Returning to a sign-in or forced page would only bring on another redirect, so such a
        // "from" counts as none. The next row shows that capitals and a trailing slash do not hide
        // one.
        QTest::newRow("from a sign-in page") << u"in"_s << signInFrom(u"/dang-ky"_s) << u"/"_s;
        QTest::newRow("from a forced page") << u"in"_s << signInFrom(u"/DOI-MAT-KHAU/"_s) << u"/"_s;
        QTest::newRow("code sign-in page") << u"in"_s << u"/dang-nhap-tv"_s << QString();

        // This row, "after the change" and "after the question" form one journey: /tai-khoan
        // travels in "from" across both forced pages and is reached once no demand is left.
        QTest::newRow("both demands: change first") << u"in+change+question"_s << u"/tai-khoan"_s
                                                    << u"/doi-mat-khau?from=%2Ftai-khoan"_s;
        QTest::newRow("both demands: from a sign-in page") << u"in+change+question"_s << signInFrom(u"/tai-khoan"_s)
                                                           << u"/doi-mat-khau?from=%2Ftai-khoan"_s;
        QTest::newRow("after the change: the question") << u"in+question"_s << u"/doi-mat-khau?from=%2Ftai-khoan"_s
                                                        << u"/cau-hoi-bi-mat?from=%2Ftai-khoan"_s;
        QTest::newRow("after the question: back") << u"in"_s << u"/cau-hoi-bi-mat?from=%2Ftai-khoan"_s << u"/tai-khoan"_s;
        QTest::newRow("offline: question page stays") << u"in+question+offline"_s << u"/cau-hoi-bi-mat"_s << QString();
        QTest::newRow("offline: change page left") << u"in+change+offline"_s << u"/doi-mat-khau?from=%2Fho-so"_s
                                                   << u"/ho-so"_s;
    }
    void redirects() {
        QFETCH(QString, state);
        QFETCH(QString, location);
        QFETCH(QString, expected);
        // An empty optional compares as an empty string, so "stay" has one spelling in the table.
        QCOMPARE(authRedirect(stateNamed(state), location).value_or(QString()), expected);
    }

    void buildsPathsWithFrom() {
        QCOMPARE(pathWithFrom(u"/gioi-han-thiet-bi"_s, u"/xem?phim=a&tap=1"_s), u"/gioi-han-thiet-bi?from=%2Fxem%3Fphim%3Da%26tap%3D1"_s);
        QCOMPARE(pathWithFrom(u"/gioi-han-thiet-bi"_s, std::nullopt), u"/gioi-han-thiet-bi"_s);
        // A "from" that fails the check is dropped and the bare path returned; two leading slashes
        // would otherwise name a host.
        QCOMPARE(pathWithFrom(u"/quen-mat-khau"_s, u"//evil.example"_s), u"/quen-mat-khau"_s);
        QVERIFY(isSafeReturnLocation(u"/phim/chú-bé"_s));
    }
};

QTEST_GUILESS_MAIN(TestAuthRedirect)
#include "tst_auth_redirect.moc"

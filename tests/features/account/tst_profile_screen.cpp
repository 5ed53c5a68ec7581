// The profile page in the routed application against the local stand-in: the name filled once and saved
// cleaned, refusals before any request, a save that fails offline, an offline session without a profile,
// the avatar changed through a scripted
// picker with each way a pick can end, and the phone layout's short password form and security link.

#include "avatar_pictures.h"
#include "profile_screen_stand.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::ProfileScreenStand;

Q_DECLARE_METATYPE(std::exception_ptr)
Q_DECLARE_METATYPE(std::optional<QByteArray>)

namespace {

// The sizes decide the layout: the tests expect the desktop form at the first and the phone form
// at the second.
const QSize kDesktop{1280, 900};
const QSize kPhone{700, 1400};

}  // namespace

class TestProfileScreen : public QObject {
    Q_OBJECT

private slots:
    void nameSave() {
        ProfileScreenStand stand;
        QVERIFY(stand.openProfile(kDesktop));
        QTRY_VERIFY(stand.find(u"profile-name"_s));
        const QString original = stand.user()->name;
        QCOMPARE(stand.nameInput()->property("text").toString(), original);
        QCOMPARE(stand.find(stand.find(u"profile-desktop"_s), u"read-only-value"_s)->property("text").toString(), stand.email);

        // Only spaces more than the current name: nothing to save.
        stand.retype(u"  "_s + original.split(u' ').join(u"\u00a0\u00a0"_s) + u" "_s);
        stand.click(u"profile-save"_s);
        // The Return key is the second way to save and must be held back just like the button.
        QTest::keyClick(stand.view.get(), Qt::Key_Return);
        QCOMPARE(stand.requests(u"/me"_s, "PATCH"), 0);

        // This name is refused on the device: the message appears under the field and the PATCH
        // count stays at 0.
        stand.retype(u"an@nha"_s);
        stand.click(u"profile-save"_s);
        QTRY_COMPARE(stand.find(u"profile-name"_s)->property("error").toString(), u"Tên không được chứa ký tự @, <, >."_s);
        QCOMPARE(stand.requests(u"/me"_s, "PATCH"), 0);

        // Editing drops the message; the save sends the cleaned name and keeps the service's user.
        stand.retype(u"  Minh\u00a0\u00a0Anh "_s);
        QCOMPARE(stand.find(u"profile-name"_s)->property("error").toString(), QString());
        stand.click(u"profile-save"_s);
        // Waiting for the snack bar makes sure the request has been answered before its body is
        // read.
        QTRY_COMPARE(stand.snackBar(), u"Đã lưu tên hiển thị."_s);
        // The cleaned name is sent, not the text as typed with its outer spaces and two no-break
        // spaces.
        QCOMPARE(stand.session.s.server.lastRequestBody(u"/api/v1/me"_s, "PATCH").value(u"name"_s).toString(), u"Minh Anh"_s);
        QCOMPARE(stand.user()->name, u"Minh Anh"_s);
        // The field itself is also rewritten to the saved name.
        QCOMPARE(stand.nameInput()->property("text").toString(), u"Minh Anh"_s);
        // Saved: the same name again sends nothing.
        stand.click(u"profile-save"_s);
        // The count covers the whole test: one PATCH for the valid name, none for the blanks, the
        // refused name or this repeat.
        QCOMPARE(stand.requests(u"/me"_s, "PATCH"), 1);
    }

    // Without an answer the network's message shows under the field, and the text stays as typed.
    void saveOffline() {
        ProfileScreenStand stand;
        QVERIFY(stand.openProfile(kDesktop));
        QTRY_VERIFY(stand.find(u"profile-name"_s));
        // The fault is set once the page is filled, so the page opens normally and the later save
        // is what gets no answer.
        stand.session.s.server.addFault({{"path", u"/api/v1/me"_s}, {"kind", "drop"}});
        stand.retype(u"Thu Hà"_s);
        stand.click(u"profile-save"_s);
        QTRY_VERIFY(!stand.find(u"profile-name"_s)->property("error").toString().isEmpty());
        QCOMPARE(stand.nameInput()->property("text").toString(), u"Thu Hà"_s);
        // The field must be usable again after the failure, so that the user can retry.
        QVERIFY(stand.nameInput()->isEnabled());
        QVERIFY(stand.user()->name != u"Thu Hà"_s);
    }

    // An offline session without a kept profile: the offline state, whose retry asks the service again.
    void offlineWithoutProfile() {
        ProfileScreenStand stand;
        stand.signIn();
        // Set after signing in and before the page opens: there is a session, but the request for
        // its profile gets no answer.
        stand.session.s.server.addFault({{"path", u"/api/v1/auth/me"_s}, {"kind", "drop"}});
        stand.open(u"/ho-so"_s, kDesktop);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"profile-offline"_s));
        QCOMPARE(stand.find(u"profile-name"_s), nullptr);
        // The fault has to go before the retry, or the new request could be dropped as well.
        stand.session.s.server.clearFaults();
        stand.click(u"kx-retry"_s);
        QTRY_VERIFY(stand.find(u"profile-name"_s));
        QCOMPARE(stand.nameInput()->property("text").toString(), stand.user()->name);
    }

    void avatarChange() {
        ProfileScreenStand stand;
        QVERIFY(stand.openProfile(kDesktop));
        QTRY_VERIFY(stand.find(u"profile-change-avatar"_s));
        const QString before = stand.user()->avatar;
        // "Người xem <n>": the first letters of the first and the last word.
        QCOMPARE(stand.find(u"profile-avatar"_s)->property("initials").toString(), u"N"_s + stand.user()->name.back());

        // The picker must hold its picture before the click that opens it.
        stand.picker.picture = test::encoded(test::noisyImage(1600, 1200), "PNG");
        stand.click(u"profile-change-avatar"_s);
        QTRY_COMPARE(stand.snackBar(), u"Đã đổi ảnh đại diện."_s);
        const QString avatar = stand.user()->avatar;
        QVERIFY(avatar != before);
        QVERIFY(avatar.contains(u"/images/avatar-uploads/"_s));
        // The page has to show the very address that the kept user now holds.
        QTRY_COMPARE(stand.find(u"profile-avatar"_s)->property("avatar").toString(), avatar);
        // The local preview must give way to the uploaded picture, otherwise the old preview would
        // go on covering it.
        QCOMPARE(stand.find(u"profile-avatar"_s)->property("preview").toString(), QString());
        QCOMPARE(stand.find(u"profile-avatar-error"_s), nullptr);
        // A callable action means the button takes clicks again after the upload.
        QVERIFY(stand.find(u"profile-change-avatar"_s)->property("action").value<QJSValue>().isCallable());
    }

    void avatarPickEnds_data() {
        QTest::addColumn<std::optional<QByteArray>>("picture");
        QTest::addColumn<std::exception_ptr>("failure");
        QTest::addColumn<QString>("error");
        // Neither a picture nor a failure stands for a cancelled dialog, which must pass without a
        // message.
        QTest::newRow("cancelled") << std::optional<QByteArray>() << std::exception_ptr() << QString();
        QTest::newRow("a GIF") << std::optional(test::gifBytes()) << std::exception_ptr() << u"Chỉ nhận ảnh JPEG, PNG hoặc WebP."_s;
        // The text of an AvatarPickException is meant for the user and shows as it is.
        QTest::newRow("over 30 MiB")
            << std::optional<QByteArray>() << std::make_exception_ptr(account::profile::AvatarPickException(u"Ảnh quá lớn. Chọn ảnh nhỏ hơn 30 MB."_s))
            << u"Ảnh quá lớn. Chọn ảnh nhỏ hơn 30 MB."_s;
        // With any other exception the page shows a fixed text about photo access instead of "no
        // dialog".
        QTest::newRow("no dialog") << std::optional<QByteArray>() << std::make_exception_ptr(Exception(u"no dialog"_s))
                                   << u"Không mở được thư viện ảnh. Kiểm tra quyền truy cập ảnh rồi thử lại."_s;
        // At 4 bytes a pixel, 60000 × 60000 would need 14.4 GB, so the picture must be refused as
        // unreadable.
        QTest::newRow("a 60000 × 60000 header") << std::optional(test::pngClaiming(60000, 60000)) << std::exception_ptr()
                                                << u"Không đọc được ảnh này. Chọn ảnh khác."_s;
    }
    void avatarPickEnds() {
        QFETCH(std::optional<QByteArray>, picture);
        QFETCH(std::exception_ptr, failure);
        QFETCH(QString, error);
        ProfileScreenStand stand;
        QVERIFY(stand.openProfile(kDesktop));
        QTRY_VERIFY(stand.find(u"profile-change-avatar"_s));
        const QString avatar = stand.user()->avatar;
        stand.picker.picture = picture;
        stand.picker.failure = failure;
        stand.click(u"profile-change-avatar"_s);
        // First the pick must have happened, then the button must be free again; only after both
        // do the checks for "nothing sent, nothing changed" mean anything.
        QTRY_COMPARE(stand.picker.picks, 1);
        QTRY_VERIFY(stand.find(u"profile-change-avatar"_s)->property("action").value<QJSValue>().isCallable());
        if (error.isEmpty()) QCOMPARE(stand.find(u"profile-avatar-error"_s), nullptr);
        else QCOMPARE(stand.text(u"profile-avatar-error"_s), error);
        // Each of these endings is settled on the device, without a request to the service.
        QCOMPARE(stand.requests(u"/me/avatar"_s), 0);
        QCOMPARE(stand.snackBar(), QString());
        QCOMPARE(stand.user()->avatar, avatar);
    }

    void phoneLayout() {
        ProfileScreenStand stand;
        QVERIFY(stand.openProfile(kPhone));
        QTRY_VERIFY(stand.find(u"profile-phone"_s));
        QTRY_VERIFY(stand.find(u"chpw-current"_s));
        QVERIFY(stand.find(u"chpw-next"_s));
        // The phone's short form asks for the current and the new password only.
        QCOMPARE(stand.find(u"chpw-confirm"_s), nullptr);
        // The avatar sits centred above the name field.
        const QRectF avatar = stand.rectOf(u"profile-avatar"_s);
        const QRectF name = stand.rectOf(u"profile-name"_s);
        QVERIFY(avatar.bottom() < name.top());
        // Less than a pixel of difference is allowed, since centring can land on fractions.
        QVERIFY(qAbs(avatar.center().x() - name.center().x()) < 1);

        stand.retype(u"Thu Hà"_s);
        stand.click(u"profile-save"_s);
        QTRY_COMPARE(stand.snackBar(), u"Đã lưu tên hiển thị."_s);

        stand.click(u"profile-security-link"_s);
        QTRY_COMPARE(stand.appRouter->location(), u"/bao-mat"_s);
    }

    // Beside the form from 704 pixels of content, above it below that.
    void desktopArrangement_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("beside");
        QTest::newRow("wide") << 1280 << true;
        // A 760 pixel window is wider than 704, yet its content is not, so the avatar moves above
        // the form.
        QTest::newRow("narrow") << 760 << false;
    }
    void desktopArrangement() {
        QFETCH(int, width);
        QFETCH(bool, beside);
        ProfileScreenStand stand;
        QVERIFY(stand.openProfile({width, 900}));
        QTRY_VERIFY(stand.find(u"profile-name"_s));
        const QRectF avatar = stand.rectOf(u"profile-avatar"_s);
        const QRectF name = stand.rectOf(u"profile-name"_s);
        // The two comparisons together demand exactly one arrangement: beside and not above, or
        // above and not beside.
        QCOMPARE(avatar.right() < name.left(), beside);
        QCOMPARE(avatar.bottom() < name.top(), !beside);
        // The name field stops growing at 560 pixels, even in the wide window.
        QVERIFY(name.width() <= 560);
        QVERIFY(stand.find(u"profile-security-link"_s));
        // On the desktop the page offers the link to the security page and no password form of its
        // own, even at 760 pixels.
        QCOMPARE(stand.find(u"chpw-current"_s), nullptr);
    }
};

// A real window needs the GUI application, unlike the tests of the rules.
QTEST_MAIN(TestProfileScreen)
#include "tst_profile_screen.moc"

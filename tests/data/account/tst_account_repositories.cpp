// The profile, avatar upload and TV approval against the local stand-in over real sockets, and the
// account providers over one scope.

#include "data/account/account_providers.h"
#include "stand_in_api.h"
#include "toolkit/scope/provider_scope.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace tavirelo;
using network::ApiException;
using test::DevServer;
using test::failureOf;
using test::waitForTask;

namespace {

// The same constants serve lastRequest and requestCount, so the checks that nothing was sent watch
// the very path a real upload or approval uses.
const QString kAvatarPath = QStringLiteral("/api/v1/me/avatar");
const QString kApprovePath = QStringLiteral("/api/v1/tv/approve");

// An 11-byte JPEG header padded to exactly the size asked for, so a test can hit the size limit to
// the byte. The size must be at least 11, as a smaller one cannot shorten the header.
QByteArray jpegOfSize(qsizetype size) {
    QByteArray bytes = QByteArray::fromHex("ffd8ffe000104a46494600");
    bytes.append(QByteArray(size - bytes.size(), '\x5a'));
    return bytes;
}

}  // namespace

class TestAccountRepositories : public QObject {
    Q_OBJECT

    std::unique_ptr<test::StandInApi> stand_;

    QString newTvCode(const QString& name) {
        return stand_->server.admin("POST", QStringLiteral("/__admin/tv/codes"), {{QStringLiteral("name"), name}}).json().value("code").toString();
    }

private slots:
    // Runs before each test and each data row. If the server did not start, the failed check makes
    // Qt Test skip the test body, which would otherwise fail on every request.
    void init() {
        stand_ = std::make_unique<test::StandInApi>();
        QVERIFY2(stand_->server.isRunning(), qPrintable(stand_->server.errorString()));
    }
    void cleanup() { stand_.reset(); }

    void renameSendsTheNameTrimmed() {
        stand_->signIn(DevServer::freeUserId);
        MeRepository me(stand_->api);
        const AppUser user = waitForTask(me.patch(QStringLiteral("  Thu Hà  ")));
        // The whole body is compared, so the request must carry the name alone, without the outer
        // blanks and without other profile fields.
        QCOMPARE(stand_->server.lastRequest(QStringLiteral("/api/v1/me"), "PATCH").value("body").toString(),
                 QStringLiteral("{\"name\":\"Thu Hà\"}"));
        QCOMPARE(user.id, QString::fromLatin1(DevServer::freeUserId));
        QCOMPARE(user.name, QStringLiteral("Thu Hà"));
        QCOMPARE(user.tuvi, qint64(120));
        // After trimming only the single letter H is left, which is refused as a name.
        QCOMPARE(failureOf<ApiException>(me.patch(QStringLiteral(" H "))).code(), QStringLiteral("INVALID_NAME"));
    }

    void anAvatarOfTwoMebibytesArrivesAsThePartFile() {
        stand_->signIn(DevServer::vipUserId);
        MeRepository me(stand_->api);
        // 2 * 1024 * 1024 = 2,097,152 bytes is the largest size accepted; the checks below refuse
        // one byte more.
        const QByteArray jpeg = jpegOfSize(2'097'152);
        const QString avatar = waitForTask(me.uploadAvatar(jpeg));

        const QJsonObject sent = stand_->server.lastRequest(kAvatarPath, "POST");
        const QString form = sent.value("body").toString();
        // The part is matched down to its line ends: named "file", typed as plain bytes and
        // without a filename.
        QVERIFY(form.contains(QStringLiteral("Content-Disposition: form-data; name=\"file\"\r\nContent-Type: application/octet-stream\r\n")));
        QVERIFY(!form.contains(QStringLiteral("filename")));
        const QJsonObject headers = sent.value("headers").toObject();
        QVERIFY(headers.value("content-type").toString().startsWith(QStringLiteral("multipart/form-data; boundary=")));
        // The length covers the boundaries and part headers too, so it must exceed that of the
        // image alone.
        QVERIFY(headers.value("content-length").toString().toLongLong() > jpeg.size());
        // The stand-in keeps the part "file" and serves it back at the address it answered.
        QNetworkAccessManager network;
        const test::HttpResult stored = test::sendAndWait(network, stand_->server.request(QUrl(avatar).path()));
        QCOMPARE(stored.status, 200);
        QCOMPARE(stored.header("content-type"), QByteArray("image/jpeg"));
        QVERIFY(stored.body == jpeg);

        // The account is read again by a plain request outside MeRepository, which shows that the
        // new address was stored with the user and not just returned by the upload.
        const test::HttpResult me2 = [&] {
            QNetworkRequest request = stand_->server.request(QStringLiteral("/api/v1/auth/me"));
            request.setRawHeader("Authorization", "Bearer " + stand_->tokens->current()->accessToken.toUtf8());
            return test::sendAndWait(network, request);
        }();
        QCOMPARE(me2.json().value("user").toObject().value("avatar").toString(), avatar);
    }

    void avatarChecksFailBeforeAnyRequest_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // The bytes start with a valid JPEG header, so the size is the only reason for refusal.
        QTest::newRow("one byte too many") << jpegOfSize(2'097'153) << QStringLiteral("FILE_TOO_LARGE") << 413
                                           << QStringLiteral("Ảnh quá lớn, tối đa 2 MB.");
        // The length 13 is passed because the data contains zero bytes, at which a plain C string
        // would end.
        QTest::newRow("gif") << QByteArray("GIF89a\x10\x00\x10\x00\x80\x00\x00", 13) << QStringLiteral("UNSUPPORTED_IMAGE") << 415
                             << QStringLiteral("Chỉ nhận ảnh JPEG, PNG hoặc WebP.");
        QTest::newRow("jpeg start of two bytes") << QByteArray::fromHex("ffd8") << QStringLiteral("UNSUPPORTED_IMAGE") << 415
                                                 << QStringLiteral("Chỉ nhận ảnh JPEG, PNG hoặc WebP.");
        // Empty data has no image signature either, so the check for nothing must come before the
        // signature check to give NO_FILE.
        QTest::newRow("nothing") << QByteArray() << QStringLiteral("NO_FILE") << 400 << QStringLiteral("Chưa chọn ảnh.");
    }
    void avatarChecksFailBeforeAnyRequest() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, code);
        QFETCH(int, status);
        QFETCH(QString, message);
        stand_->signIn(DevServer::vipUserId);
        MeRepository me(stand_->api);
        const ApiException error = failureOf<ApiException>(me.uploadAvatar(bytes));
        QCOMPARE(error.code(), code);
        // The status is filled in although no answer came, so callers can treat a local refusal
        // like one from the service. The request count of 0 below proves that it is local.
        QCOMPARE(error.statusCode(), std::optional<int>(status));
        QCOMPARE(error.message(), message);
        QVERIFY(error.error().isEmpty());
        QCOMPARE(stand_->server.requestCount(kAvatarPath), 0);
    }

    void approvingATv() {
        stand_->signIn(DevServer::freeUserId);
        TvRepository tv(stand_->api);
        const QString code = newTvCode(QStringLiteral("Sony Bravia phòng ngủ"));
        // The code as a user might type it: lower case, with a blank for the dash. The request
        // body must still hold the normal form.
        const QString typed = code.toLower().replace(QLatin1Char('-'), QLatin1Char(' '));
        QCOMPARE(waitForTask(tv.approve(typed, false)).name, QStringLiteral("Sony Bravia phòng ngủ"));
        QCOMPARE(stand_->server.lastRequest(kApprovePath, "POST").value("body").toString(),
                 QStringLiteral("{\"code\":\"%1\",\"replaceDevice\":false}").arg(code));
        // A code is used once.
        QCOMPARE(failureOf<ApiException>(tv.approve(code, false)).code(), QStringLiteral("CODE_NOT_FOUND"));
    }

    void aSecondTvNeedsReplacing() {
        stand_->signIn(DevServer::vipUserId);  // already signed in on a TV
        TvRepository tv(stand_->api);
        const QString code = newTvCode(QStringLiteral("LG OLED"));
        // A refusal for the device limit does not use up the code, so the same code succeeds below
        // once replacing is allowed.
        const ApiException limit = failureOf<ApiException>(tv.approve(code, false));
        QCOMPARE(limit.code(), QStringLiteral("DEVICE_LIMIT"));
        QCOMPARE(waitForTask(tv.approve(code, true)).name, QStringLiteral("LG OLED"));
    }

    void anInvalidCodeSendsNothing_data() {
        QTest::addColumn<QString>("code");
        QTest::newRow("1 is no symbol") << QStringLiteral("ABCD-EFG1");
        QTest::newRow("nine symbols") << QStringLiteral("ABCD-EFGHJ");
        QTest::newRow("empty") << QString();
    }
    // A malformed code fails with the same error code as one already used, with status 404 set
    // locally, so callers need one branch for both.
    void anInvalidCodeSendsNothing() {
        QFETCH(QString, code);
        stand_->signIn(DevServer::vipUserId);
        TvRepository tv(stand_->api);
        const ApiException error = failureOf<ApiException>(tv.approve(code, false));
        QCOMPARE(error.code(), QStringLiteral("CODE_NOT_FOUND"));
        QCOMPARE(error.message(), QStringLiteral("Mã không đúng hoặc đã hết hạn"));
        QCOMPARE(error.statusCode(), std::optional<int>(404));
        QCOMPARE(stand_->server.requestCount(kApprovePath), 0);
    }

    void providersShareOneObjectEach() {
        QTemporaryDir dir;
        // Declared after the directory and before the scope. Destruction runs in reverse, so the
        // scope goes first, then the database, and the directory with its file last.
        db::AppDatabase database([&dir] { return dir.filePath(QStringLiteral("kv.sqlite")); });
        // Only the client and the database are overridden; the providers read below are built on
        // these two.
        ProviderScope scope({network::apiClientProvider.overrideWithValue(&stand_->api),
                             db::appDatabaseProvider.overrideWithValue(&database)});
        NotificationRepository* notifications = scope.read(notificationRepositoryProvider);
        QVERIFY(notifications);
        // A second read must give the same pointer, meaning one shared object per scope rather
        // than a new one for each reader.
        QCOMPARE(scope.read(notificationRepositoryProvider), notifications);
        QVERIFY(scope.read(commentRepositoryProvider));
        QVERIFY(scope.read(meRepositoryProvider));
        QVERIFY(scope.read(tvRepositoryProvider));
        QVERIFY(scope.read(favoriteRepositoryProvider));
        QVERIFY(scope.read(historyRepositoryProvider));
        QVERIFY(scope.read(progressRepositoryProvider));
        QVERIFY(scope.read(likeRepositoryProvider));

        // The sign-in comes after the repositories were created, so they must use the session
        // current at the time of a request, not the one at their creation.
        stand_->signIn(DevServer::expiringVipUserId);
        QCOMPARE(waitForTask(scope.read(historyRepositoryProvider)->list(12)).items.first().movie.alias, QStringLiteral("linh-kiem-ton"));
        VipReminderStore* reminders = scope.read(vipReminderStoreProvider);
        waitForTask(reminders->markShown(QStringLiteral("vip-65f1c2a9e4b0a1d2c3f40004-d3")));
        // Read straight from the overriding database, which shows that the store writes to it and
        // not to one of its own.
        QCOMPARE(waitForTask(database.getValue(VipReminderStore::kKey)),
                 std::optional<QString>(QStringLiteral("[\"vip-65f1c2a9e4b0a1d2c3f40004-d3\"]")));
    }
};

QTEST_GUILESS_MAIN(TestAccountRepositories)
#include "tst_account_repositories.moc"

// The update check against the local stand-in over real sockets: what the service says about the latest
// release, the installed build and the skipped build give none, an optional or a mandatory update, or a
// failed check; a release whose installer cannot be fetched safely never reaches the downloader.

#include "core/db/app_database.h"
#include "core/network/api_exception.h"
#include "data/releases/release_repository.h"
#include "features/update/update_check.h"
#include "stand_in_api.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::update;
using test::waitForTask;

namespace {

// Used both to place faults on the service and to look up the request it last received, so the two
// must name the same path.
const QString kLatestPath = QStringLiteral("/api/v1/releases/latest");
// A well-formed value that the refusal rows spoil by cutting it to 63 digits or by ending it in
// "g".
const QString kHash = QStringLiteral("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08");
const QString kInstaller = QStringLiteral("https://cdn.tavirelo.vn/TAVIRELO-Setup-2.3.1.exe");

// Flattens the variant to a word the data tables can hold. Whatever is not optional, mandatory or
// failed counts as "none".
QString kindOf(const UpdateStatus& status) {
    if (std::holds_alternative<UpdateOptional>(status)) return QStringLiteral("optional");
    if (std::holds_alternative<UpdateMandatory>(status)) return QStringLiteral("mandatory");
    if (std::holds_alternative<UpdateCheckFailed>(status)) return QStringLiteral("failed");
    return QStringLiteral("none");
}

// Gives null for a status that is not a failure. std::rethrow_exception must not be given null, so
// the answers test checks for "failed" before it rethrows.
std::exception_ptr failureOf(const UpdateStatus& status) {
    const auto* failed = std::get_if<UpdateCheckFailed>(&status);
    return failed ? failed->error : nullptr;
}

}  // namespace

// Every test, and every row of a data test, gets a new service, database, repository and checker
// from init, and cleanup takes them down. Tests either use the service's own Windows release or
// queue a fault that replaces its answer, then compare the resulting status as a word.
class TestUpdateCheck : public QObject {
    Q_OBJECT

    std::unique_ptr<test::StandInApi> stand_;
    // Lives as long as the test object, so database files stay on disk from one test to the next;
    // init has to allow for that.
    QTemporaryDir folder_;
    std::unique_ptr<db::AppDatabase> database_;
    std::unique_ptr<ReleaseRepository> releases_;
    std::unique_ptr<UpdateChecker> checker_;

    // A "status" fault with code 200 is an ordinary successful answer with a chosen body. It is
    // used up by one request, so call this right before the check it is meant for.
    void answerLatestWith(const QJsonObject& release) {
        stand_->server.addFault({{"path", kLatestPath}, {"kind", "status"}, {"status", 200}, {"times", 1},
                                 {"body", QString::fromUtf8(QJsonDocument(release).toJson())},
                                 {"contentType", "application/json"}});
    }
    // Fixed to Windows, the platform for which the service has a release; tests of another
    // platform or of an unfinished check call the checker directly.
    UpdateStatus check(qint64 installed, bool ignoreSkip = false) {
        return waitForTask(checker_->check(installed, ReleasePlatform::windows, ignoreSkip));
    }

private slots:
    void init() {
        stand_ = std::make_unique<test::StandInApi>();
        QVERIFY2(stand_->server.isRunning(), qPrintable(stand_->server.errorString()));
        // The file is named after the data row. A test without rows has no tag, so such tests
        // share one file, as do rows of different tests that have the same tag, for example "no
        // installed build".
        database_ = std::make_unique<db::AppDatabase>(
            [this] { return folder_.filePath(QStringLiteral("tavirelo-%1.sqlite").arg(QTest::currentDataTag())); });
        // Because a file can be reused, a build skipped by an earlier test could turn an expected
        // "optional" into "none". Removing the key gives every run the same start.
        waitForTask(database_->removeValue(UpdateChecker::kSkipKey));
        releases_ = std::make_unique<ReleaseRepository>(stand_->api);
        checker_ = std::make_unique<UpdateChecker>(*releases_, *database_);
    }
    void cleanup() {
        // Reverse of the order in init: the checker was given the repository and the database, and
        // the repository was given the service's client, so users go before what they use.
        // Resetting a pointer that a test has already emptied does nothing.
        checker_.reset();
        releases_.reset();
        database_.reset();
        stand_.reset();
    }

    void noReleaseForThePlatformIsNoUpdate() {
        const UpdateStatus status = waitForTask(checker_->check(3, ReleasePlatform::macos));
        QCOMPARE(kindOf(status), QStringLiteral("none"));
        // The installed build goes to the service along with the platform, so the service can take
        // it into account in its answer.
        QCOMPARE(stand_->server.lastRequest(kLatestPath).value("query").toString(),
                 QStringLiteral("platform=macos&build=3"));
    }

    // The stand-in's Windows release is build 60 and every build below 52 must update.
    void installedAndSkippedBuilds_data() {
        QTest::addColumn<qint64>("installed");
        QTest::addColumn<qint64>("skipped");  // -1: none stored
        QTest::addColumn<bool>("ignoreSkip");
        QTest::addColumn<QString>("kind");
        // 50 is below the minimum of 52, so the update is mandatory; the next row shows that a
        // stored skip of build 60 does not soften that.
        QTest::newRow("below the minimum") << qint64(50) << qint64(-1) << false << "mandatory";
        QTest::newRow("mandatory, skipped anyway") << qint64(50) << qint64(60) << false << "mandatory";
        QTest::newRow("newer") << qint64(55) << qint64(-1) << false << "optional";
        // 55 meets the minimum and is older than 60, which would be optional, but the skipped
        // build is exactly the one offered. With ignoreSkip, in the next row, the same release is
        // offered again.
        QTest::newRow("newer, skipped") << qint64(55) << qint64(60) << false << "none";
        QTest::newRow("newer, skipped, page") << qint64(55) << qint64(60) << true << "optional";
        // A skip covers one build and not the ones after it: 58 was skipped, 60 is offered.
        QTest::newRow("newer, an older build skipped") << qint64(55) << qint64(58) << false << "optional";
        QTest::newRow("installed") << qint64(60) << qint64(-1) << false << "none";
        // Build 0 stands for no known build and falls below the minimum of 52 like any low number.
        QTest::newRow("no installed build") << qint64(0) << qint64(-1) << false << "mandatory";
    }
    void installedAndSkippedBuilds() {
        QFETCH(qint64, installed);
        QFETCH(qint64, skipped);
        QFETCH(bool, ignoreSkip);
        QFETCH(QString, kind);
        // The build is stored as decimal text, the form that skip itself writes.
        if (skipped >= 0) waitForTask(database_->setValue(UpdateChecker::kSkipKey, QString::number(skipped)));
        const UpdateStatus status = check(installed, ignoreSkip);
        QCOMPARE(kindOf(status), kind);
        if (kind == QLatin1String("optional")) {
            const ReleaseInfo& release = std::get<UpdateOptional>(status).release;
            QCOMPARE(release.buildNumber, qint64(60));
            QVERIFY(release.hasVerifiableInstaller());
        }
    }

    // The checker and its database go (a rebuilt provider) while the service answers: the check ends as a
    // failed one and never reads the skipped build from a database that is gone.
    void aCheckOutlivesItsChecker() {
        // The task starts at once and is suspended on the request when the checker and database
        // are destroyed. The service and the repository stay alive, so an answer can still arrive.
        // Build 55 is chosen because its optional update would need the skipped build.
        QCoro::Task<UpdateStatus> checking = checker_->check(55, ReleasePlatform::windows);
        checker_.reset();
        database_.reset();
        QCOMPARE(kindOf(waitForTask(std::move(checking))), QStringLiteral("failed"));
    }

    // Releases as the service may word them.
    void answers_data() {
        // The kind "invalid" is not a word kindOf can give. It means a failed check whose error is
        // an UpdateInfoInvalid.
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<qint64>("installed");
        QTest::addColumn<QString>("kind");
        // Has a usable address and hash but no build number, so each row states its own and
        // changes only what it is about.
        const QJsonObject base{{"platform", "windows"}, {"version", "2.3.1"}, {"url", kInstaller}, {"sha256", kHash}};
        // Copies the base and then inserts, so a field named by a row replaces the base's value
        // instead of adding a second one.
        const auto with = [&](std::initializer_list<QPair<QString, QJsonValue>> fields) {
            QJsonObject answer = base;
            for (const auto& [name, value] : fields) answer.insert(name, value);
            return answer;
        };
        // Blocking on the build that runs would lock the program out right after installing it.
        QTest::newRow("mandatory, the installed build") << with({{"buildNumber", 41}, {"mandatory", true}}) << qint64(41) << "none";
        // 40 is lower than the installed 41, yet a mandatory release still applies: the service
        // can order users back to an earlier build. Only an equal build is exempt.
        QTest::newRow("mandatory roll-back") << with({{"buildNumber", 40}, {"mandatory", true}}) << qint64(41) << "mandatory";
        // The service's explicit offer outweighs the numbers: 41 against 41 would otherwise be
        // nothing new.
        QTest::newRow("offered, not a higher build") << with({{"buildNumber", 41}, {"updateAvailable", true}}) << qint64(41)
                                                     << "optional";
        QTest::newRow("nothing newer") << with({{"buildNumber", 41}, {"updateAvailable", false}}) << qint64(41) << "none";
        // Numbers sent as text are read as numbers: "42" is higher than 41, so the update is
        // offered.
        QTest::newRow("numbers as text") << with({{"buildNumber", "42"}, {"sizeBytes", "1048576"}}) << qint64(41) << "optional";
        // Without a minimum build in the answer, an unknown installed build gets an optional
        // update; the service's own release, which has a minimum, makes it mandatory.
        QTest::newRow("no installed build") << with({{"buildNumber", 1}}) << qint64(0) << "optional";
        QTest::newRow("mandatory is only the boolean true") << with({{"buildNumber", 41}, {"mandatory", "true"}}) << qint64(41)
                                                            << "none";
        // Capitals and surrounding blanks do not make a hash invalid.
        QTest::newRow("hash in capitals with white space") << with({{"buildNumber", 42}, {"sha256", " " + kHash.toUpper() + " "}})
                                                           << qint64(41) << "optional";
        // This row and the next ones spoil only the address: it has to be https, name a host and
        // hold no user name or password. Build 42 is newer than 41 in each, so without the bad
        // address an update would be offered.
        QTest::newRow("http") << with({{"buildNumber", 42}, {"url", "http://cdn.tavirelo.vn/a.exe"}}) << qint64(41) << "invalid";
        QTest::newRow("user information") << with({{"buildNumber", 42}, {"url", "https://u:p@cdn.tavirelo.vn/a.exe"}})
                                          << qint64(41) << "invalid";
        QTest::newRow("no host") << with({{"buildNumber", 42}, {"url", "https:///a.exe"}}) << qint64(41) << "invalid";
        QTest::newRow("not an address") << with({{"buildNumber", 42}, {"url", "tải về"}}) << qint64(41) << "invalid";
        QTest::newRow("63 digits") << with({{"buildNumber", 42}, {"sha256", kHash.left(63)}}) << qint64(41) << "invalid";
        // Has the full 64 characters, so the wrong digit is the sole reason for refusal; the row
        // above tests the length alone.
        QTest::newRow("not hexadecimal") << with({{"buildNumber", 42}, {"sha256", kHash.left(63) + "g"}}) << qint64(41)
                                         << "invalid";
        // An unusable mandatory release does not block the program.
        QTest::newRow("mandatory without a hash") << with({{"buildNumber", 42}, {"mandatory", true}, {"sha256", ""}})
                                                  << qint64(41) << "invalid";
    }
    void answers() {
        QFETCH(QJsonObject, answer);
        QFETCH(qint64, installed);
        QFETCH(QString, kind);
        answerLatestWith(answer);
        const UpdateStatus status = check(installed);
        if (kind != QLatin1String("invalid")) {
            QCOMPARE(kindOf(status), kind);
            return;
        }
        QCOMPARE(kindOf(status), QStringLiteral("failed"));
        try {
            // An exception_ptr cannot be inspected directly, so it is thrown again and sorted by
            // type. Any other type fails the test, which keeps a network error from passing as a
            // refused release.
            std::rethrow_exception(failureOf(status));
        } catch (const UpdateInfoInvalid& invalid) {
            QVERIFY(invalid.toString().startsWith(QStringLiteral("UpdateInfoInvalid(")));
        } catch (...) {
            QFAIL("not an UpdateInfoInvalid");
        }
    }

    void serviceFailuresAreFailedChecks() {
        // The fault answers one request, so the next check in this test is not affected by it.
        stand_->server.addFault({{"path", kLatestPath}, {"kind", "status"}, {"status", 503}, {"times", 1}});
        const std::optional<network::ApiException> busy = network::ApiException::of(failureOf(check(55)));
        QVERIFY(busy);
        QCOMPARE(busy->statusCode(), std::optional(503));

        // Has no count, unlike the fault above, and is therefore cleared by hand at the end. A
        // dropped connection must come out as a network error and not as a service answer with a
        // status.
        stand_->server.addFault({{"path", kLatestPath}, {"kind", "drop"}});
        const std::optional<network::ApiException> dropped = network::ApiException::of(failureOf(check(55)));
        QVERIFY(dropped && dropped->isNetwork());
        stand_->server.clearFaults();
    }

    void skippingRemembersOnlyOptionalBuilds() {
        // Filled in by hand with just the fields set here; skip is tested on the build number and
        // the mandatory flag.
        ReleaseInfo release;
        release.buildNumber = 60;
        release.mandatory = true;
        // Skipping a mandatory release stores nothing, so the check for build 50 still demands the
        // update.
        waitForTask(checker_->skip(release));
        QCOMPARE(waitForTask(checker_->skippedBuild()), std::nullopt);
        QCOMPARE(kindOf(check(50)), QStringLiteral("mandatory"));

        release.mandatory = false;
        waitForTask(checker_->skip(release));
        QCOMPARE(waitForTask(database_->getValue(UpdateChecker::kSkipKey)), std::optional(QStringLiteral("60")));
        // One build is remembered at a time: 61 takes the place of 60.
        release.buildNumber = 61;
        waitForTask(checker_->skip(release));
        QCOMPARE(waitForTask(checker_->skippedBuild()), std::optional(qint64(61)));

        // Stored text that is not a number counts as no skip, so build 55 is offered release 60
        // again and the check does not fail.
        waitForTask(database_->setValue(UpdateChecker::kSkipKey, QStringLiteral("sáu mươi")));
        QCOMPARE(waitForTask(checker_->skippedBuild()), std::nullopt);
        QCOMPARE(kindOf(check(55)), QStringLiteral("optional"));
    }

    void installedVersionLabel() {
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments. A build number of 0 means unknown, so the second label leaves out the part in
        // brackets.
        QCOMPARE((InstalledVersion{QStringLiteral("2.3.0"), 41}.label()), QStringLiteral("2.3.0 (bản dựng 41)"));
        QCOMPARE((InstalledVersion{QStringLiteral("2.3.0"), 0}.label()), QStringLiteral("2.3.0"));
    }

    // The device kind decides first, and the host system matters for a desktop only: TV and
    // handheld get their Android releases even though the host given here is Windows.
    void releasePlatformFollowsDeviceAndHost() {
        using layout::DeviceKind;
        using device::HostOs;
        QCOMPARE(updatePlatformFor(DeviceKind::desktop, HostOs::windows), ReleasePlatform::windows);
        QCOMPARE(updatePlatformFor(DeviceKind::desktop, HostOs::macos), ReleasePlatform::macos);
#pragma push_macro("linux")
#undef linux
        // GCC and Clang may predefine linux as the number 1 on that system, which would turn these
        // enumerator names into a syntax error. The macro is set aside for this statement and then
        // restored.
        QCOMPARE(updatePlatformFor(DeviceKind::desktop, HostOs::linux), ReleasePlatform::linux);
#pragma pop_macro("linux")
        QCOMPARE(updatePlatformFor(DeviceKind::tv, HostOs::windows), ReleasePlatform::androidTv);
        QCOMPARE(updatePlatformFor(DeviceKind::handheld, HostOs::windows), ReleasePlatform::android);
    }
};

// The main made here runs an event loop, which the coroutines and sockets need in order to finish
// while a test waits for them.
QTEST_MAIN(TestUpdateCheck)
#include "tst_update_check.moc"

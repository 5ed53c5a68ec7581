// System notifications: the toast rule over polled batches (on a fake platform), the shown ids, asking for
// permission once (also across sign-out), what a tapped toast opens, and the desktop notifier's tags and
// clicks over scripted toasts.

#include "core/db/app_database.h"
#include "core/db/app_database_provider.h"
#include "core/layout/layout_providers.h"
#include "core/realtime/system_notifications.h"
#include "fake_system_notifier.h"
#include "features/realtime/live_system_notifier.h"
#include "support/task_wait.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/async/virtual_clock.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <thread>

using namespace tavirelo;
using namespace Qt::StringLiterals;
using realtime::LiveSystemNotifier;
using realtime::LiveSystemNotifyMode;

namespace {

// Feeds notification batches to the notifier and checks both what the platform was told to show
// and which ids the database holds afterwards. `onIncoming` claims the new ids in the database
// before it shows anything, so the stored list, not the toast, decides whether an item counts as
// seen. The permission and bootstrap tests replace the providers with the same database and fake
// platform, and the last test runs the desktop notifier over toasts that only record. The clock
// starts at this fixed time, so the ages of items are exact.
const QDateTime kStart(QDate(2026, 12, 1), QTime(8, 0), Qt::UTC);

// The message is built from the id, so a toast's body can be checked without keeping the item. By
// default an item is as old as the clock's start, which counts as new.
AppNotification item(const QString& id, bool read = false, QDateTime createdAt = kStart) {
    AppNotification notification;
    notification.id = id;
    notification.read = read;
    notification.message = u"Tin "_s + id;
    notification.createdAt = createdAt;
    return notification;
}

// The ids run from `from` to `from + count - 1`.
QList<AppNotification> unreadItems(int from, int count) {
    QList<AppNotification> items;
    for (int i = from; i < from + count; ++i) items.append(item(QString::number(i)));
    return items;
}

// The order of the members matters: the notifier is built from the database, the platform and the
// clock, so it goes first on destruction, and the folder goes last, after the database whose file
// it holds.
struct Stand {
    QTemporaryDir folder;
    db::AppDatabase database{[file = folder.filePath(u"t.sqlite"_s)] { return file; }};
    VirtualClock clock{kStart};
    test::FakeSystemNotifier platform;
    LiveSystemNotifier notifier{database, LiveSystemNotifyMode::always, platform, clock};

    // Reads the list straight from the database, in its stored order. A missing value and text
    // that is not a JSON list both give an empty list.
    QStringList stored() {
        const std::optional<QString> text = test::waitForTask(database.getValue(realtime::kShownNotificationIdsKey));
        QStringList ids;
        if (text)
            for (const QJsonValue& value : QJsonDocument::fromJson(text->toUtf8()).array()) ids.append(value.toString());
        return ids;
    }
    // A summary appears as an empty id, because it belongs to no single item.
    QStringList shownIds() const {
        QStringList ids;
        for (const auto& shown : platform.shown) ids.append(shown.id);
        return ids;
    }
};

// Scripted platform toasts: they record what they show and keep the click of the last one.
struct ScriptedToasts final : platform::SystemToasts {
    // An empty string means success; any other text is the error, which the notifier throws as a
    // `runtime_error`.
    std::string prepare() override {
        ++prepares;
        return prepareError;
    }
    // Each toast replaces the stored click, so a test that shows several can click only the last.
    std::string show(const std::string& tag, const std::string& body, Clicked onClicked) override {
        tags.push_back(tag);
        bodies.push_back(body);
        lastClick = std::move(onClicked);
        return {};
    }
    int prepares = 0;
    std::string prepareError;
    std::vector<std::string> tags;
    std::vector<std::string> bodies;
    Clicked lastClick;
};

// Two routes are enough: a start page, and the list that a tapped toast opens.
std::unique_ptr<router::Router> testRouter() {
    return std::make_unique<router::Router>(QList<router::Route>{
        router::Route{.path = u"/"_s, .screen = u"Home"_s}, router::Route{.path = u"/thong-bao"_s, .screen = u"List"_s}});
}

}  // namespace

class TestSystemNotifications : public QObject {
    Q_OBJECT

private slots:
    void toastRule_data() {
        QTest::addColumn<QList<AppNotification>>("batch");
        QTest::addColumn<QString>("switchValue");
        QTest::addColumn<int>("toasts");
        QTest::addColumn<QStringList>("shownIds");  // "" is the summary
        QTest::addColumn<QStringList>("recorded");
        // Up to three new items get a toast each; from four on, a single summary replaces them,
        // yet all the ids are recorded.
        QTest::newRow("three new: one each") << unreadItems(1, 3) << QString() << 3 << QStringList{u"1"_s, u"2"_s, u"3"_s}
                                            << QStringList{u"1"_s, u"2"_s, u"3"_s};
        QTest::newRow("four new: one summary") << unreadItems(1, 4) << QString() << 1 << QStringList{QString()}
                                              << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s};
        // Read items are neither shown nor recorded.
        QTest::newRow("two read, one unread") << QList{item(u"a"_s, true), item(u"b"_s), item(u"c"_s, true)} << QString()
                                             << 1 << QStringList{u"b"_s} << QStringList{u"b"_s};
        QTest::newRow("an id twice in the batch") << QList{item(u"a"_s), item(u"a"_s)} << QString() << 1
                                                 << QStringList{u"a"_s} << QStringList{u"a"_s};
        // Recording the ids while the switch is off keeps these items from all popping up once it
        // is turned on again.
        QTest::newRow("switch off: recorded, not shown") << unreadItems(1, 2) << u"false"_s << 0 << QStringList()
                                                        << QStringList{u"1"_s, u"2"_s};
        QTest::newRow("switch on") << unreadItems(1, 1) << u"true"_s << 1 << QStringList{u"1"_s} << QStringList{u"1"_s};
        // The limit lies between the two ages tested, 660 s and 540 s before the notifier's start.
        // An older item is still recorded, so it is settled and will not be looked at again.
        QTest::newRow("11 minutes before start") << QList{item(u"old"_s, false, kStart.addSecs(-660))} << QString() << 0
                                                << QStringList() << QStringList{u"old"_s};
        QTest::newRow("9 minutes before start") << QList{item(u"new"_s, false, kStart.addSecs(-540))} << QString() << 1
                                               << QStringList{u"new"_s} << QStringList{u"new"_s};
        // Without a valid creation time the age cannot be judged, and the item counts as new.
        QTest::newRow("no creation time") << QList{item(u"x"_s, false, QDateTime())} << QString() << 1
                                         << QStringList{u"x"_s} << QStringList{u"x"_s};
    }
    void toastRule() {
        QFETCH(QList<AppNotification>, batch);
        QFETCH(QString, switchValue);
        QFETCH(int, toasts);
        QFETCH(QStringList, shownIds);
        QFETCH(QStringList, recorded);
        Stand stand;
        // An empty value leaves the setting unwritten, so most rows also check that notifications
        // are on by default.
        if (!switchValue.isEmpty())
            test::waitForTask(stand.database.setValue(u"settings.systemNotifications.v1"_s, switchValue));
        QCOMPARE(test::waitForTask(stand.notifier.onIncoming(batch)), toasts);
        QCOMPARE(stand.shownIds(), shownIds);
        QCOMPARE(stand.stored(), recorded);
        for (const auto& shown : stand.platform.shown) {
            // Only the row with four items expects a summary, hence the fixed 4 in the text.
            if (shown.id.isEmpty()) QCOMPARE(shown.body, u"Bạn có 4 thông báo mới"_s);
            else QCOMPARE(shown.body, u"Tin "_s + shown.id);
        }
        for (const QString& title : stand.platform.titles) QCOMPARE(title, u"TAVIRELO"_s);
    }

    void theSameBatchTwiceShowsOnce() {
        Stand stand;
        QCOMPARE(test::waitForTask(stand.notifier.onIncoming(unreadItems(1, 2))), 2);
        // The first call recorded both ids, so the second finds nothing left to claim.
        QCOMPARE(test::waitForTask(stand.notifier.onIncoming(unreadItems(1, 2))), 0);
        QCOMPARE(stand.platform.shown.size(), 2);
    }

    void theStoredListKeepsTheNewest200() {
        Stand stand;
        // Five batches of 50 give the ids 0 to 249. With room for 200, the oldest 50 drop out and
        // the list begins at 50.
        for (int first = 0; first < 250; first += 50) test::waitForTask(stand.notifier.onIncoming(unreadItems(first, 50)));
        const QStringList stored = stand.stored();
        QCOMPARE(stored.size(), 200);
        QCOMPARE(stored.first(), u"50"_s);
        QCOMPARE(stored.last(), u"249"_s);
    }

    // Ten batches at once: every claim reads what the one before wrote.
    void batchesTogetherLoseNothing() {
        Stand stand;
        std::vector<QCoro::Task<int>> running;
        // All ten calls are begun before any is waited for, so their database work can overlap.
        // Each batch has two items, below the summary's threshold, so toasts can be counted per
        // item.
        for (int i = 0; i < 10; ++i) running.push_back(stand.notifier.onIncoming({item(QString::number(i)), item(u"same"_s)}));
        int toasts = 0;
        for (QCoro::Task<int>& task : running) toasts += test::waitForTask(std::move(task));
        // Ten ids of their own and one shared make 11. A claim working from an outdated list would
        // show "same" twice or lose an id.
        QCOMPARE(toasts, 11);
        QCOMPARE(stand.stored().size(), 11);
        QCOMPARE(stand.shownIds().count(u"same"_s), 1);
    }

    void aFailingPlatformShowsNothingAndKeepsTheClaim() {
        Stand stand;
        stand.platform.failShow = true;
        // The ids are claimed before showing, so a failed toast is not counted but is not tried
        // again either: a missed toast is preferred to a repeated one.
        QCOMPARE(test::waitForTask(stand.notifier.onIncoming(unreadItems(1, 1))), 0);
        QCOMPARE(stand.stored(), QStringList{u"1"_s});
    }

    void aStoredValueThatIsNotJsonReadsAsEmpty() {
        Stand stand;
        test::waitForTask(stand.database.setValue(realtime::kShownNotificationIdsKey, u"{not json"_s));
        // The broken value is replaced by a fresh list, and the empty id is left out of both the
        // result and the list.
        QCOMPARE(test::waitForTask(realtime::claimUnshownNotificationIds(stand.database, {u"a"_s, u""_s})), QStringList{u"a"_s});
        QCOMPARE(stand.stored(), QStringList{u"a"_s});
    }

    void openingFromANotification() {
        auto router = testRouter();
        router->go(u"/"_s);
        realtime::openFromSystemNotification(*router, u"something:else"_s);
        // An unknown payload leaves the router alone.
        QCOMPARE(router->pages().size(), 1);
        realtime::openFromSystemNotification(*router, u"open:notifications"_s);
        QCOMPARE(router->location(), u"/thong-bao"_s);
        realtime::openFromSystemNotification(*router, u"open:notifications"_s);
        // The list is put on top of the start page, which makes two pages; a second tap while it
        // is open must not stack another.
        QCOMPARE(router->pages().size(), 2);
    }

    // The bootstrap prepares the platform with a tap that opens the list, and asks at the first viewer's
    // sign-in only: not again after signing out and in, nor when the notifications page asks.
    void bootstrapAsksOnceAndOpensTheListOnTap() {
        Stand stand;
        auto router = testRouter();
        router->go(u"/"_s);
        std::optional<QString> user;
        // The user provider reads the local `user` by reference, so the test can change who is
        // signed in without building a new scope.
        ProviderScope scope({layout::deviceKindProvider.overrideWithValue(layout::DeviceKind::desktop),
                             db::appDatabaseProvider.overrideWithValue(&stand.database),
                             clockProvider.overrideWithValue(&stand.clock),
                             realtime::systemNotifierPlatformProvider.overrideWithValue(&stand.platform),
                             realtime::systemNotifyRouterProvider.overrideWithValue(router.get()),
                             realtime::realtimeUserIdProvider.overrideWith([&user](Ref&) { return user; })});
        // The subscription is held to the end of the test, as it keeps the bootstrap listening for
        // changes of user.
        const ProviderSubscription bootstrap = scope.listen(realtime::systemNotifyBootstrapProvider, [](auto) {});
        QTRY_COMPARE(stand.platform.inits, 1);
        QVERIFY(stand.platform.onTap);
        // With nobody signed in, the platform is prepared but the permission is not yet asked for.
        QCOMPARE(stand.platform.permissionRequests, 0);

        const auto signIn = [&](std::optional<QString> id) {
            user = std::move(id);
            // Changing the variable alone goes unnoticed: the provider keeps its last value until
            // it is invalidated, and the flush passes the change on at once.
            scope.invalidate(realtime::realtimeUserIdProvider);
            scope.flush();
        };
        signIn(u"u1"_s);
        QTRY_COMPARE(stand.platform.permissionRequests, 1);
        QCOMPARE(test::waitForTask(stand.database.getValue(u"notify.system.permissionAsked.v1"_s)), std::optional(u"1"_s));
        signIn(std::nullopt);
        // The mark that permission was asked for survives this, because its key begins with
        // "notify." and not "user.".
        test::waitForTask(stand.database.removeValuesWithPrefix(u"user."_s));
        signIn(u"u1"_s);
        signIn(u"u2"_s);
        test::waitForTask(realtime::requestSystemNotificationPermissionOnce(scope));
        // A request too many could still be on its way, so the event loop runs for a moment before
        // the count is compared.
        QTest::qWait(20);
        QCOMPARE(stand.platform.permissionRequests, 1);

        stand.platform.onTap(u"open:notifications"_s);
        QCOMPARE(router->location(), u"/thong-bao"_s);
    }

    void permission_data() {
        QTest::addColumn<layout::DeviceKind>("kind");
        QTest::addColumn<bool>("systemAnswer");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("asked");
        QTest::newRow("desktop, granted") << layout::DeviceKind::desktop << true << true << 1;
        QTest::newRow("phone, refused") << layout::DeviceKind::handheld << false << false << 1;
        // The system would say yes here, so the answer no can come only from the device kind.
        QTest::newRow("tv: never asked") << layout::DeviceKind::tv << true << false << 0;
    }
    void permission() {
        QFETCH(layout::DeviceKind, kind);
        QFETCH(bool, systemAnswer);
        QFETCH(bool, answer);
        QFETCH(int, asked);
        Stand stand;
        stand.platform.granted = systemAnswer;
        ProviderScope scope({layout::deviceKindProvider.overrideWithValue(kind),
                             db::appDatabaseProvider.overrideWithValue(&stand.database),
                             realtime::systemNotifierPlatformProvider.overrideWithValue(&stand.platform)});
        QCOMPARE(test::waitForTask(realtime::requestSystemNotificationPermission(scope)), answer);
        QCOMPARE(stand.platform.permissionRequests, asked);
        const std::optional<QString> stored = test::waitForTask(stand.database.getValue(u"notify.system.permissionAsked.v1"_s));
        // The mark is stored after a refusal as well, so the viewer is not asked again. A TV,
        // where nothing was asked, gets no mark.
        QCOMPARE(stored, asked ? std::optional(u"1"_s) : std::nullopt);
    }

    // An error from the system is turned into a plain no and does not reach the caller.
    void aFailingSystemAnswersNo() {
        Stand stand;
        stand.platform.failPermission = true;
        ProviderScope scope({layout::deviceKindProvider.overrideWithValue(layout::DeviceKind::desktop),
                             db::appDatabaseProvider.overrideWithValue(&stand.database),
                             realtime::systemNotifierPlatformProvider.overrideWithValue(&stand.platform)});
        QCOMPARE(test::waitForTask(realtime::requestSystemNotificationPermission(scope)), false);
    }

    // Tags "n-" + id within 64 characters, a failed preparation tried again, and a click that brings the
    // window forward and taps "open:notifications" on the notifier's thread.
    void theDesktopNotifier() {
        auto toasts = std::make_unique<ScriptedToasts>();
        // The notifier takes over the toasts, but the object itself stays where it is, so this
        // reference remains valid as long as the notifier lives.
        ScriptedToasts& script = *toasts;
        script.prepareError = "no factory";
        int broughtForward = 0;
        VirtualClock clock(kStart);
        realtime::WindowsSystemNotifier notifier(std::move(toasts), [&] { return ++broughtForward > 0; }, clock);
        QStringList taps;
        // The preparation fails, yet the tap handler given here is kept: no second `init` follows,
        // and the click at the end still reaches it.
        QVERIFY(test::failureOf<std::runtime_error>(notifier.init([&](const QString& payload) { taps.append(payload); }))
                    .what() == std::string("no factory"));
        script.prepareError.clear();
        test::waitForTask(notifier.showItem(u"42"_s, u"ignored"_s, u"<b>x</b> & y"_s));
        // The first toast prepared the platform again, this time with success; the later ones do
        // not repeat it, so the count stays at 2.
        QCOMPARE(script.prepares, 2);
        const QString longId(80, u'z');
        test::waitForTask(notifier.showItem(longId, u"t"_s, u"b"_s));
        test::waitForTask(notifier.showUnread(5));
        QCOMPARE(script.prepares, 2);
        QCOMPARE(script.tags.at(0), "n-42");
        // The body is handed over as plain text, with its markup characters unchanged.
        QCOMPARE(script.bodies.at(0), "<b>x</b> & y");
        QVERIFY(script.tags.at(1).size() <= 64 && script.tags.at(1).starts_with("n-"));
        // "n-" and 80 characters would make 82, so the tag must be shortened. Simply cutting it
        // would give both ids the same tag, as they differ only in the 81st character.
        QVERIFY(realtime::WindowsSystemNotifier::itemTag(longId + u"y"_s) != QString::fromStdString(script.tags.at(1)));
        // The summary's tag is taken from the clock, in milliseconds times 1000.
        QCOMPARE(QString::fromStdString(script.tags.at(2)), u"unread-"_s + QString::number(kStart.toMSecsSinceEpoch() * 1000));
        QCOMPARE(QString::fromStdString(script.bodies.at(2)), u"Bạn có 5 thông báo mới"_s);
        QCOMPARE(test::waitForTask(notifier.requestPermission()), true);
        QCOMPARE(test::waitForTask(notifier.launchPayload()), std::nullopt);

        // The click runs on another thread, which has ended before the next line. `taps` is still
        // empty then, because the tap is passed to the notifier's thread and waits there for the
        // event loop, which the QTRY below runs.
        std::thread([click = script.lastClick] { click(); }).join();
        QCOMPARE(taps.size(), 0);
        QTRY_COMPARE(taps, QStringList{u"open:notifications"_s});
        QCOMPARE(broughtForward, 1);
    }
};

QTEST_GUILESS_MAIN(TestSystemNotifications)
#include "tst_system_notifications.moc"

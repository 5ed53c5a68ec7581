// The speed-test page in the routed application, in a window, over a signed-in session against the local
// stand-in, with the tester's window shortened so that a run takes seconds.
#pragma once

#include "../auth/login_screen_stand.h"
#include "data/releases/release_repository.h"
#include "features/netquality/speed_test_model.h"
#include "features/netquality/speed_test_providers.h"

namespace tavirelo::test {

// Prepares a signed-in session and replaces the speed tester with one that gets its ticket from
// the session's API but uses a shorter measuring time. A test can set windowSec and call
// throttle() first, then openSpeedTest(), and follow the run through phase() and storedHistory().
// The tester's callbacks hold a pointer to this stand, so it has to stay in place and outlive the
// tester.
struct SpeedTestStand : LoginScreenStand {
    static inline const QString kTicketPath = QStringLiteral("/api/v1/speedtest");
    static inline const QString kFilePath = QStringLiteral("/speedtest/blob.bin");

    // Read each time a ticket is fetched, so a change applies from the next ticket on.
    qint64 windowSec = 2;
    std::unique_ptr<SpeedtestRepository> repository;

    explicit SpeedTestStand(layout::DeviceKind kind = layout::DeviceKind::desktop) : LoginScreenStand(kind) {
        session.signedInEarlier(session.s.newAccount());
        repository = std::make_unique<SpeedtestRepository>(session.s.api);
        extraOverrides.push_back(netquality::speedTesterProvider.overrideWith([this](Ref&) {
            return std::make_unique<netquality::SpeedTester>(
                [this]() -> QCoro::Task<SpeedtestTicket> {
                    // Only the duration is replaced; the rest of the ticket stays as the
                    // repository returned it.
                    SpeedtestTicket ticket = co_await repository->ticket();
                    ticket.durationSec = windowSec;
                    co_return ticket;
                },
                session.s.server.sslConfiguration());
        }));
    }

    void throttle(qint64 bytesPerSec) {
        // The fault names the file's path and not the ticket's, so it is aimed at the download
        // itself.
        session.s.server.addFault({{"path", kFilePath}, {"kind", "throttle"}, {"bytesPerSec", bytesPerSec}});
    }
    void openSpeedTest(QSize size) { open(QStringLiteral("/do-toc-do"), size); }
    netquality::SpeedTestModel* model() const {
        return view->rootObject()->findChild<netquality::SpeedTestModel*>(QStringLiteral("speed-test-model"));
    }
    // Empty while the page has no model, so a test can poll it from the moment of opening.
    QString phase() const { return model() ? model()->phase() : QString(); }
    std::optional<QString> storedHistory() {
        // Reads the stored value straight from the database, not through the model.
        return waitForTask(session.database.getValue(netquality::SpeedHistoryStore::kKey));
    }
};

}  // namespace tavirelo::test

// The stand-in's catalogue fixtures: the four home lists of full title cards, the categories with their
// counts, and the pictures they point at, drawn by the stand-in itself.

#include "devserver.h"

#include <QtGui/QImage>
#include <QtTest/QtTest>

using tavirelo::test::DevServer;
using tavirelo::test::HttpResult;
using tavirelo::test::sendAndWait;

class TestDevserverCatalogue : public QObject {
    Q_OBJECT
    DevServer server;
    QNetworkAccessManager net;

    // The host of the address goes along with its path, so pictures on the mirror are asked for
    // under the mirror's name. A failed request gives a null image, whose size is 0 by 0.
    QImage picture(const QString& address) {
        const QUrl url(address);
        const HttpResult answer =
            sendAndWait(net, server.request(url.path(QUrl::FullyEncoded), url.host().toLatin1().constData()));
        return answer.status == 200 ? QImage::fromData(answer.body) : QImage();
    }

private slots:
    void initTestCase() { QVERIFY2(server.isRunning(), qPrintable(server.errorString())); }

    void homeListsCarryFullTitleCards() {
        const HttpResult answer = sendAndWait(net, server.request(QStringLiteral("/api/v1/home")));
        QCOMPARE(answer.status, 200);
        const QJsonObject home = answer.json();
        // QJsonObject sorts its keys, so this alphabetical list demands exactly these four,
        // whatever order the server wrote them in.
        QCOMPARE(home.keys(), QStringList({"airing", "hot", "latest", "popular"}));
        const QStringList keys{"id",           "alias",       "title", "titleEn",  "titleCn", "poster",
                               "year",         "status",      "type",  "score",    "views",   "totalEpisodes",
                               "episodeCount", "episodeText", "hot",   "schedule", "country", "updatedAt"};
        for (const QString& list : home.keys()) {
            const QJsonArray cards = home[list].toArray();
            QVERIFY2(cards.size() >= 8, qPrintable(list));
            // Starts invalid for each list, so the first card has nothing to be compared with and
            // dates never carry over from one list to another.
            QDateTime previous;
            for (const QJsonValue& value : cards) {
                const QJsonObject card = value.toObject();
                // Together with the loop below this demands exactly these fields: an equal count
                // and every key present leave no room for an extra one.
                QCOMPARE(card.size(), keys.size());
                for (const QString& key : keys)
                    QVERIFY2(card.contains(key), qPrintable(key));
                QVERIFY(card["poster"].toString().startsWith(server.httpsBase().toString() +
                                                             QStringLiteral("/images/poster/")));
                // Both hold numbers to the eye but travel as strings, and a client has to read
                // them as such.
                QVERIFY(card["year"].isString() && card["totalEpisodes"].isString());
                const QDateTime updated = QDateTime::fromString(card["updatedAt"].toString(), Qt::ISODateWithMs);
                // A time without a zone mark would be read as local time, so this makes sure that
                // the server writes UTC.
                QCOMPARE(updated.timeSpec(), Qt::UTC);
                if (list == u"hot")
                    QVERIFY(card["hot"].toBool());
                if (list == u"airing")
                    QCOMPARE(card["status"].toInt(), 0);
                // The latest list runs from newest to oldest. Two cards with the same time are
                // allowed.
                if (list == u"latest" && previous.isValid())
                    QVERIFY(updated <= previous);
                previous = updated;
            }
        }
        QCOMPARE(home["popular"][0]["title"].toString(), QStringLiteral("Đảo Hải Tặc"));
    }

    void categoriesCountTheirTitles() {
        // Asked through the mirror on purpose: the picture addresses must start with the host that
        // was asked, as checked for each category below.
        const HttpResult answer =
            sendAndWait(net, server.request(QStringLiteral("/api/v1/categories"), DevServer::mirrorHost));
        QCOMPARE(answer.status, 200);
        const QJsonArray items = answer.json()["items"].toArray();
        QVERIFY(items.size() >= 10);
        for (const QJsonValue& value : items) {
            const QJsonObject category = value.toObject();
            QVERIFY(!category["alias"].toString().isEmpty());
            QVERIFY(!category["title"].toString().isEmpty());
            // A category without titles must not be listed at all.
            QVERIFY2(category["count"].toInt() > 0, qPrintable(category["alias"].toString()));
            QVERIFY(category["image"].toString().startsWith(server.httpsBase(DevServer::mirrorHost).toString()));
        }
        QCOMPARE(picture(items.first()["image"].toString()).size(), QSize(400, 225));
    }

    void picturesAreDrawnAtTheirSizes_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::newRow("poster") << QStringLiteral("/images/poster/tien-nghich.jpg") << QSize(300, 450);
        QTest::newRow("banner") << QStringLiteral("/images/banner/tien-nghich.jpg") << QSize(1280, 720);
        QTest::newRow("category") << QStringLiteral("/images/category/tien-hiep.jpg") << QSize(400, 225);
        QTest::newRow("avatar") << QStringLiteral("/images/avatar/%1.png").arg(QLatin1String(DevServer::vipUserId))
                                << QSize(256, 256);
        // A title the catalogue does not know gets no picture. The expected 0 by 0 is the size of
        // the null image that picture() returns for any status but 200.
        QTest::newRow("unknown title") << QStringLiteral("/images/poster/khong-co.jpg") << QSize(0, 0);
    }

    void picturesAreDrawnAtTheirSizes() {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        QCOMPARE(picture(server.httpsBase().toString() + path).size(), size);
    }
};

// Decoding into a QImage needs no window system, so the test runs without a GUI application
// although it uses QtGui.
QTEST_GUILESS_MAIN(TestDevserverCatalogue)
#include "tst_devserver_catalogue.moc"

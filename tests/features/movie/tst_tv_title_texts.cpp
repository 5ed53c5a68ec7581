// The TV title page's own texts: an episode cell's title and the hint under the buttons.

#include "features/movie/tv/tv_movie_detail_logic.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::movie;
using namespace Qt::StringLiterals;

// Checks tvEpisodeTitle and tvHintLine as tables. Each _data slot fills rows, and Qt Test runs the
// slot of the same name without the suffix once per row, where QFETCH picks the values by column
// name. Both functions take plain values, so no window, scope or database is set up.
class TestTvTitleTexts : public QObject {
    Q_OBJECT

private slots:
    void episodeTitle_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("shown");
        QTest::newRow("digits") << u"12"_s << 11 << u"Tập 12"_s;
        // Digits with spaces around them still count as a bare number, and the spaces are dropped
        // from the result.
        QTest::newRow("digits with spaces") << u" 7 "_s << 6 << u"Tập 7"_s;
        QTest::newRow("other text unchanged") << u"Tập 3 - Mở màn"_s << 2 << u"Tập 3 - Mở màn"_s;
        QTest::newRow("digits and a letter unchanged") << u"12a"_s << 11 << u"12a"_s;
        // An empty title falls back to the position counted from one: index 4 gives 5. Spaces
        // alone count as empty too, so index 0 gives 1.
        QTest::newRow("empty at index 4") << QString() << 4 << u"Tập 5"_s;
        QTest::newRow("blank at index 0") << u"   "_s << 0 << u"Tập 1"_s;
    }
    void episodeTitle() {
        QFETCH(QString, title);
        QFETCH(int, index);
        QFETCH(QString, shown);
        Episode episode;
        episode.title = title;
        QCOMPARE(tvEpisodeTitle(episode, index), shown);
    }

    void hint_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("vip");
        QTest::addColumn<bool>("freeHls");
        QTest::addColumn<QString>("hint");
        const QString free = u"Chưa VIP: xem miễn phí bản 1080p (tập có sẵn). Lên VIP để xem 4K và tải phim"_s;
        QTest::newRow("signed out") << false << false << false << u"Đăng nhập để xem phim"_s;
        // Being signed out decides the hint before the switch matters.
        QTest::newRow("signed out, switch on") << false << false << true << u"Đăng nhập để xem phim"_s;
        QTest::newRow("no VIP") << true << false << false << u"Cần VIP để xem và tải phim"_s;
        QTest::newRow("no VIP, switch on") << true << false << true << free;
        QTest::newRow("VIP") << true << true << false << QString();
        // With VIP there is nothing to hint at, whichever way the switch stands.
        QTest::newRow("VIP, switch on") << true << true << true << QString();
    }
    void hint() {
        QFETCH(bool, signedIn);
        QFETCH(bool, vip);
        QFETCH(bool, freeHls);
        QFETCH(QString, hint);
        QCOMPARE(tvHintLine(signedIn, vip, freeHls), hint);
    }
};

QTEST_MAIN(TestTvTitleTexts)
#include "tst_tv_title_texts.moc"

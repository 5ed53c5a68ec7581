// The TV account views' texts: the name and device fallbacks, the points line and the update row's value
// for every state of the check.

#include "features/account/tv/tv_account.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::account;
using namespace Qt::StringLiterals;

// Calls the text functions of the TV account views directly, with no window or server, and
// compares whole strings, so separators, arrows and spacing count too.
class TestTvAccountRules : public QObject {
    Q_OBJECT

private slots:
    void blankNamesFallBack() {
        QCOMPARE(tvAccountName(QString()), u"Tài khoản TAVIRELO"_s);
        QCOMPARE(tvAccountName(u"  "_s), u"Tài khoản TAVIRELO"_s);
        QCOMPARE(tvAccountName(u"Hà"_s), u"Hà"_s);
        QCOMPARE(tvDeviceValue(QString()), u"Android TV"_s);
        QCOMPARE(tvDeviceValue(u"TV phòng khách"_s), u"TV phòng khách"_s);
    }

    void pointsLine() {
        // Thousands are grouped with dots, zero is still written out, and the last argument adds
        // the hint about using the phone.
        QCOMPARE(tvPointsLine(1234567, 0, false), u"Tu vi 1.234.567 · 0 linh thạch"_s);
        QCOMPARE(tvPointsLine(12, 3400, true), u"Tu vi 12 · 3.400 linh thạch · dùng Zu Rad Eva trên điện thoại"_s);
    }

    void versionValue_data() {
        QTest::addColumn<int>("state");  // -1: not finished
        QTest::addColumn<QString>("value");
        QTest::newRow("running") << -1 << u"1.0.59 ›"_s;
        QTest::newRow("none") << 0 << u"1.0.59 · mới nhất"_s;
        QTest::newRow("optional") << 1 << u"1.0.59 · có bản mới ›"_s;
        QTest::newRow("mandatory") << 2 << u"1.0.59 · có bản mới ›"_s;
        QTest::newRow("failed") << 3 << u"1.0.59 ›"_s;
    }
    void versionValue() {
        QFETCH(int, state);
        QFETCH(QString, value);
        // Stays empty for -1, which is how a check that hasn't finished is passed on.
        std::optional<update::UpdateStatus> status;
        if (state == 0) status = update::UpdateNone{};
        if (state == 1) status = update::UpdateOptional{};
        if (state == 2) status = update::UpdateMandatory{};
        // A failed check reads the same as a running one: the version and arrow, with nothing of
        // the exception shown.
        if (state == 3) status = update::UpdateCheckFailed{std::make_exception_ptr(std::runtime_error("x"))};
        QCOMPARE(tvVersionValue(u"1.0.59"_s, status), value);
    }
};

// Supplies main(); the moc file is included below because the Q_OBJECT class is defined in this
// source file.
QTEST_MAIN(TestTvAccountRules)
#include "tst_tv_account_rules.moc"

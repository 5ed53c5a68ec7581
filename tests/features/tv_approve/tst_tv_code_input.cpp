// Reading the code that a viewer types or scans to approve a TV.

#include "features/tv_approve/tv_code_input.h"

#include <QtTest/QtTest>

using namespace tavirelo::tv;

// Sends each row of typed text through formatTvCodeInput, whose result has to be fit to show after
// every keystroke, so a half-typed code is a valid result there. The last test works through a
// TvCodeInput object and adds the stricter readers normalize and fromQr, which give an empty
// string when the text holds no full code.
class TestTvCodeInput : public QObject {
    Q_OBJECT

private slots:
    void typingKeepsOnlyCodeSymbols_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("lower case with a blank") << "abcd efgh" << "ABCD-EFGH";
        QTest::newRow("three symbols") << "abc" << "ABC";
        QTest::newRow("four symbols, no dash yet") << "abcd" << "ABCD";
        // The dash comes with the fifth symbol, not the fourth, so ABCD stays bare and a further E
        // makes ABCD-E.
        QTest::newRow("five symbols") << "abcde" << "ABCD-E";
        QTest::newRow("pasted with dashes, too long") << "ab-cd-ef-gh-jk" << "ABCD-EFGH";
        QTest::newRow("I, L, O, 0 and 1 dropped") << "ailo01bc" << "ABC";
        QTest::newRow("lower-case l and o dropped") << "l2o3" << "23";
        // The accented letter is removed, not reduced to A, so only BCD is left.
        QTest::newRow("letters with marks dropped") << "ăbcd" << "BCD";
        QTest::newRow("empty") << "" << "";
    }
    void typingKeepsOnlyCodeSymbols() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QCOMPARE(formatTvCodeInput(typed), shown);
    }

    void viewsReadCodesThroughTheSingleton() {
        const TvCodeInput input;
        QCOMPARE(input.format(QStringLiteral("abcd efgh")), QStringLiteral("ABCD-EFGH"));
        QCOMPARE(input.normalize(QStringLiteral("abcd efgh")), QStringLiteral("ABCD-EFGH"));
        QCOMPARE(input.normalize(QStringLiteral("ABC")), QString());
        QCOMPARE(input.fromQr(QStringLiteral("https://api.tavirelo.vn/tv?code=ABCD-EFGH")), QStringLiteral("ABCD-EFGH"));
        QCOMPARE(input.fromQr(QStringLiteral("https://example.com/")), QString());
    }
};

QTEST_GUILESS_MAIN(TestTvCodeInput)
#include "tst_tv_code_input.moc"

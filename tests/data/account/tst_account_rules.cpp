// The pure rules of the account side: TV sign-in codes, avatar signatures, when a VIP reminder shows.

#include "data/account/image_signature.h"
#include "data/account/tv_code.h"
#include "data/account/vip_reminder_store.h"

#include <QtTest/QtTest>

using namespace tavirelo;

// Tables of inputs and results for functions that need neither server nor database. Where a
// function returns an optional, an empty expected text stands for none.
class TestAccountRules : public QObject {
    Q_OBJECT
private slots:
    void normalizeTvCode_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");  // empty: none
        QTest::newRow("lower case with a space") << QStringLiteral("abcd efgh") << QStringLiteral("ABCD-EFGH");
        QTest::newRow("normal form") << QStringLiteral("ABCD-EFGH") << QStringLiteral("ABCD-EFGH");
        // Dashes, tabs and blanks are dropped wherever they stand. The eight symbols left,
        // 2A3B4C5D, are put in upper case and get one dash after the fourth.
        QTest::newRow("dashes and tabs anywhere") << QStringLiteral("-2a\t3b-4c 5d-") << QStringLiteral("2A3B-4C5D");
        QTest::newRow("1 is no symbol") << QStringLiteral("ABCD-EFG1") << QString();
        QTest::newRow("I is no symbol") << QStringLiteral("ABCD-EFGI") << QString();
        QTest::newRow("O is no symbol") << QStringLiteral("ABCD-EFGO") << QString();
        QTest::newRow("nine symbols") << QStringLiteral("ABCD-EFGHJ") << QString();
        QTest::newRow("seven symbols") << QStringLiteral("ABCD-EFG") << QString();
        QTest::newRow("40 characters") << QStringLiteral("ABCDEFGH").leftJustified(40, QLatin1Char(' ')) << QStringLiteral("ABCD-EFGH");
        // The limit of 40 counts the raw text including blanks, so one more blank makes a code
        // with the same eight symbols fail.
        QTest::newRow("41 characters") << QStringLiteral("ABCDEFGH").leftJustified(41, QLatin1Char(' ')) << QString();
        // Accents are not stripped: Á is no symbol and is not taken for A.
        QTest::newRow("accented letter") << QStringLiteral("ÁBCD-EFGH") << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void normalizeTvCode() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // The namespace is needed because this slot has the same name as the function and hides it
        // inside the class.
        QCOMPARE(tavirelo::normalizeTvCode(text), expected.isEmpty() ? std::nullopt : std::optional(expected));
    }

    void parseTvCodeFromQr_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");  // empty: none
        QTest::newRow("bare code") << QStringLiteral("  wxyz-2345 \n") << QStringLiteral("WXYZ-2345");
        QTest::newRow("query c") << QStringLiteral("https://tavirelo.vn/tv/login?c=abcd-efgh") << QStringLiteral("ABCD-EFGH");
        // The parameter "code" wins over "c" even when it comes later in the address.
        QTest::newRow("code before c") << QStringLiteral("https://tavirelo.vn/tv?c=AAAA-BBBB&code=CCCC-DDDD") << QStringLiteral("CCCC-DDDD");
        // A "code" value that is no valid code does not end the search; "c" is tried next.
        QTest::newRow("unusable code then c") << QStringLiteral("https://tavirelo.vn/tv?code=xyz&c=CCCC-DDDD") << QStringLiteral("CCCC-DDDD");
        QTest::newRow("last path segment") << QStringLiteral("https://tavirelo.vn/tv/pair/mnpq-rstu") << QStringLiteral("MNPQ-RSTU");
        // The segment is percent-decoded first: %20 becomes a blank, which is then dropped like
        // any separator.
        QTest::newRow("encoded segment") << QStringLiteral("tavirelo://tv/MNPQ%20RSTU") << QStringLiteral("MNPQ-RSTU");
        QTest::newRow("in a sentence") << QStringLiteral("Mã đăng nhập TV của bạn là 7k9m-x2p4, hết hạn sau 5 phút.")
                                       << QStringLiteral("7K9M-X2P4");
        // The last segment, "login", is tried but has only five letters, too few for eight
        // symbols.
        QTest::newRow("address without a code") << QStringLiteral("https://tavirelo.vn/tv/login") << QString();
        // The 0 is no symbol, and the seven valid ones before it are not accepted as a shorter
        // code.
        QTest::newRow("look-alike symbols") << QStringLiteral("mã là ABCD-EFG0") << QString();
        QTest::newRow("blank") << QStringLiteral("   ") << QString();
    }
    void parseTvCodeFromQr() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(tavirelo::parseTvCodeFromQr(text), expected.isEmpty() ? std::nullopt : std::optional(expected));
    }

    void imageSignature_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("expected");
        QTest::newRow("jpeg") << QByteArray::fromHex("ffd8ffe000104a464946") << true;
        // The first three bytes are enough for JPEG; two are not.
        QTest::newRow("jpeg, 3 bytes") << QByteArray::fromHex("ffd8ff") << true;
        QTest::newRow("jpeg, 2 bytes") << QByteArray::fromHex("ffd8") << false;
        QTest::newRow("png") << QByteArray::fromHex("89504e470d0a1a0a0000000d") << true;
        // PNG needs its full eight-byte signature, and this has seven.
        QTest::newRow("png cut short") << QByteArray::fromHex("89504e470d0a1a") << false;
        QTest::newRow("webp") << QByteArray("RIFF\x24\x00\x00\x00WEBPVP8 ", 16) << true;
        // WebP and WAV files both start with RIFF and a four-byte size, so the format name at
        // bytes 8 to 11 has to decide.
        QTest::newRow("riff audio") << QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16) << false;
        // GIF is a real image format but not one accepted for avatars.
        QTest::newRow("gif") << QByteArray("GIF89a\x01\x00\x01\x00", 10) << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void imageSignature() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, expected);
        QCOMPARE(hasImageSignature(bytes), expected);
    }

    void reminderShowsOnlyWhenComplete_data() {
        QTest::addColumn<bool>("banner");
        QTest::addColumn<bool>("staged");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("expected");
        QTest::newRow("complete, never shown") << true << true << QStringLiteral("vip-7-d3") << true;
        // This key is the one in the shown set passed to the check below. The stage is d3 as in
        // the first row, so the key alone decides whether a reminder was shown.
        QTest::newRow("already shown") << true << true << QStringLiteral("vip-7-d7") << false;
        QTest::newRow("no banner") << false << true << QStringLiteral("vip-7-d3") << false;
        QTest::newRow("no stage") << true << false << QStringLiteral("vip-7-d3") << false;
        QTest::newRow("no key") << true << true << QString() << false;
    }
    void reminderShowsOnlyWhenComplete() {
        QFETCH(bool, banner);
        QFETCH(bool, staged);
        QFETCH(QString, key);
        QFETCH(bool, expected);
        VipReminder reminder;
        reminder.showBanner = banner;
        if (staged) reminder.stage = VipReminderStage::d3;
        // An empty column leaves the key unset, which makes the "no key" row a reminder without a
        // key rather than one with empty text.
        if (!key.isEmpty()) reminder.key = key;
        QCOMPARE(shouldShowVipReminder(reminder, {QStringLiteral("vip-7-d7")}), expected);
    }
};

QTEST_GUILESS_MAIN(TestAccountRules)
#include "tst_account_rules.moc"

// Comment records: like counts, authors with realms and pets, pages without broken comments.

#include "data/comments/comment.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtTest/QtTest>

using namespace tavirelo;

namespace {

// Text that is not a JSON object parses to an empty QJsonObject, so a typo in a literal shows up
// as default field values and not as a parse error.
QJsonObject object(const QByteArray& text) {
    return QJsonDocument::fromJson(text).object();
}

}  // namespace

// Each record is built with fromJson from hand-written JSON and compared field by field or as a
// whole, so no server or event loop takes part.
class TestCommentRecords : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs likeCount once per row of this table, pairing the two by the _data suffix.
    void likeCount_data() {
        QTest::addColumn<QByteArray>("value");  // the JSON of "likeCount", empty for a missing key
        QTest::addColumn<qint64>("expected");   // -1 stands for none
        QTest::newRow("missing") << QByteArray() << qint64(-1);
        // The like count accepts JSON numbers only; replyCount in pagesAndAnswers also takes
        // numeric text, so the two are not read alike.
        QTest::newRow("numeric text") << QByteArray("\"12\"") << qint64(-1);
        QTest::newRow("null") << QByteArray("null") << qint64(-1);
        QTest::newRow("negative") << QByteArray("-3") << qint64(0);
        QTest::newRow("fraction") << QByteArray("7.9") << qint64(7);
        // 1e30 is beyond what a qint64 can hold (about 9.2e18) and gives 0, while the next row
        // fits a qint64 and is cut down to the cap.
        QTest::newRow("absurd") << QByteArray("1e30") << qint64(0);
        QTest::newRow("very large") << QByteArray("9000000000000000") << CommentItem::kMaxLikeCount;
    }
    void likeCount() {
        QFETCH(QByteArray, value);
        QFETCH(qint64, expected);
        // An empty value leaves the key out altogether, which differs from a null value: the
        // "fraction" row becomes {"id": "c1", "likeCount": 7.9}.
        const QByteArray json = value.isEmpty() ? QByteArray(R"({"id": "c1"})") : R"({"id": "c1", "likeCount": )" + value + "}";
        // Using -1 for none is unambiguous because negative counts are raised to 0, so no real
        // result is below zero.
        QCOMPARE(CommentItem::fromJson(object(json)).likeCount, expected < 0 ? std::nullopt : std::optional<qint64>(expected));
    }

    void authors_data() {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QString>("realm");  // "-" stands for none
        QTest::addColumn<QString>("pet");    // empty: no pet
        QTest::newRow("full") << QByteArray(R"({"id": "u1", "name": "Hà", "realm": " Kim Đan ", "pet": {"title": " Hỏa Kỳ Lân "}})")
                              << QStringLiteral("Kim Đan") << QStringLiteral("Hỏa Kỳ Lân");
        // A blank realm is kept as an empty text, but a pet whose title is blank is dropped.
        QTest::newRow("blank realm and pet") << QByteArray(R"({"realm": "   ", "pet": {"title": "  "}})") << QString() << QString();
        QTest::newRow("missing realm") << QByteArray(R"({"pet": "Kỳ Lân"})") << QStringLiteral("-") << QString();
        // A number is no realm, yet a numeric pet title is turned into text.
        QTest::newRow("numeric realm") << QByteArray(R"({"realm": 3, "pet": {"title": 9}})") << QStringLiteral("-") << QStringLiteral("9");
        QTest::newRow("not a map") << QByteArray(R"("u1")") << QStringLiteral("-") << QString();
    }
    void authors() {
        QFETCH(QByteArray, user);
        QFETCH(QString, realm);
        QFETCH(QString, pet);
        const CommentUser author = CommentItem::fromJson(object(R"({"id": "c1", "user": )" + user + "}")).user;
        // The realm needs the "-" marker because an empty realm is a valid result; a pet never has
        // an empty title here, so empty can mean none.
        QCOMPARE(author.realm, realm == u"-" ? std::nullopt : std::optional(realm));
        QCOMPARE(author.pet, pet.isEmpty() ? std::nullopt : std::optional(CommentPet{pet}));
    }

    void pagesAndAnswers() {
        // The item without an id and the bare 4 are skipped, leaving one of three, while total
        // stays 31 as sent. The absent page and limit fall back to 1 and 20.
        const CommentPage page = CommentPage::fromJson(object(R"({"total": 31, "items": [
            {"id": "c1", "content": "Tập này hay quá!", "createdAt": "2025-06-15T03:00:00Z", "replyCount": "2",
             "likeCount": 5, "likedByMe": true, "user": {"id": "u1", "name": "Lê Thu Hà"}},
            {"content": "không có id"}, 4]})"));
        QCOMPARE(page.page, qint64(1));
        QCOMPARE(page.limit, qint64(20));
        QCOMPARE(page.total, qint64(31));
        QCOMPARE(page.items.size(), 1);
        const CommentItem& comment = page.items.first();
        QCOMPARE(comment.replyCount, qint64(2));
        QVERIFY(comment.likedByMe);
        QCOMPARE(comment.user.name, QStringLiteral("Lê Thu Hà"));

        // Only the named fields change. An explicit false must replace the earlier true and not
        // count as "not given"; replyCount keeps its 2.
        const CommentItem liked = comment.copyWith({.likeCount = 6, .likedByMe = false});
        QCOMPARE(liked.likeCount, std::optional<qint64>(6));
        QVERIFY(!liked.likedByMe);
        QCOMPARE(liked.replyCount, qint64(2));

        // The text "true" is not the boolean true, and a missing count gives 0, as does the
        // negative one below.
        QCOMPARE(CommentLikeResult::fromJson(object(R"({"liked": "true"})")), (CommentLikeResult{false, 0}));
        QCOMPARE(CommentLikeResult::fromJson(object(R"({"liked": true, "likeCount": -2})")), (CommentLikeResult{true, 0}));
        // A numeric id becomes text, and a createdAt that is not text gives an invalid QDateTime
        // without losing the rest of the record.
        const CommentPostResult posted = CommentPostResult::fromJson(object(R"({"id": 9, "tuviGained": 1, "createdAt": 5})"));
        QCOMPARE(posted, (CommentPostResult{QStringLiteral("9"), QDateTime(), 1}));
    }

    void sortWireValuesAndLabels() {
        QCOMPARE(commentSortWireValue(CommentSort::likes), QStringLiteral("likes"));
        // The wire value is "new", not the enumerator's name, so neither can be derived from the
        // other.
        QCOMPARE(commentSortWireValue(CommentSort::newest), QStringLiteral("new"));
        QCOMPARE(commentSortLabel(CommentSort::newest), QStringLiteral("Mới nhất"));
        QCOMPARE(commentSortLabel(CommentSort::likes), QStringLiteral("Nhiều thích"));
    }
};

QTEST_GUILESS_MAIN(TestCommentRecords)
#include "tst_comment_records.moc"

// The records of the catalogue's own answers: home lists, categories and filtered pages.

#include "data/catalog/category.h"
#include "data/catalog/filtered_page.h"
#include "data/catalog/home_data.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtTest/QtTest>

using namespace tavirelo;

namespace {

// Feeds hand-written JSON to the catalogue's records and checks what they keep, what they drop and
// whether writing them out and reading them back gives an equal record. The texts mix good entries
// with wrong kinds, since one bad entry must not cost the rest of an answer. Text that does not
// parse would arrive here as an empty object.
QJsonObject object(const char* text) {
    return QJsonDocument::fromJson(text).object();
}

}  // namespace

class TestCatalogRecords : public QObject {
    Q_OBJECT
private slots:
    void homeRoundTrip() {
        // The 5 in "hot" is skipped and the text in "popular" counts as an empty list, so "hot"
        // and "airing" hold one title each.
        const HomeData home = HomeData::fromJson(object(R"({
            "hot": [{"id": "a", "title": "Tiên Nghịch", "updatedAt": "2024-05-01T03:00:00Z"}, 5],
            "latest": [], "popular": "none", "airing": [{"id": "b", "status": 0}]})"));
        QCOMPARE(home.hot.size(), 1);
        QVERIFY(home.latest.isEmpty());
        QVERIFY(home.popular.isEmpty());
        QCOMPARE(home.airing.size(), 1);
        QVERIFY(!home.isEmpty());
        // Goes through bytes and not just through objects, so anything lost in the written text
        // would show as well.
        const QByteArray stored = QJsonDocument(home.toJson()).toJson(QJsonDocument::Compact);
        QCOMPARE(HomeData::fromJson(QJsonDocument::fromJson(stored).object()), home);
        QVERIFY(HomeData::fromJson(QJsonArray()).isEmpty());
    }

    void categoriesNeedAnAlias() {
        // Of four entries two remain: the one with an empty alias and the bare "x" are dropped.
        // The numeric id becomes the text "1" and the count "42" becomes a number.
        const QList<Category> categories = Category::listFromBody(object(R"({"items": [
            {"id": 1, "title": "Tiên hiệp", "alias": "tien-hiep", "image": "/img/c1.webp", "count": "42"},
            {"id": 2, "title": "Không địa chỉ", "alias": ""},
            "x",
            {"id": 3, "title": "Huyền huyễn", "alias": "huyen-huyen"}]})"));
        QCOMPARE(categories.size(), 2);
        QCOMPARE(categories.at(0).id, QStringLiteral("1"));
        QCOMPARE(categories.at(0).count, qint64(42));
        QCOMPARE(categories.at(1).alias, QStringLiteral("huyen-huyen"));
        QCOMPARE(Category::fromJson(categories.at(0).toJson()), categories.at(0));
        QVERIFY(Category::listFromBody(QJsonArray{QJsonObject{{"alias", "x"}}}).isEmpty());
    }

    void filteredPage() {
        // The body names no limit, so the 24 passed in as the requested one is used.
        const FilteredPage page = FilteredPage::fromJson(object(R"({
            "items": [{"id": "a"}], "page": 2, "total": 30, "filters": {"country": "Trung Quốc", "status": 2}})"), 24);
        QCOMPARE(page.page.limit, qint64(24));
        QCOMPARE(page.page.page, qint64(2));
        QCOMPARE(page.page.items.at(0).id, QStringLiteral("a"));
        QVERIFY(page.applied(QStringLiteral("country"), QStringLiteral("Trung Quốc")));
        QVERIFY(page.applied(QStringLiteral("status"), 2));
        // The kind of value counts: the service answered with the number 2, so the text "2" does
        // not match.
        QVERIFY(!page.applied(QStringLiteral("status"), QStringLiteral("2")));
        // A filter missing from the answer is not applied, even when it is asked for with a null
        // value.
        QVERIFY(!page.applied(QStringLiteral("category"), QJsonValue()));

        // A list in place of the filters object leaves filters without a value, and then no filter
        // counts as applied.
        const FilteredPage unfiltered = FilteredPage::fromJson(object(R"({"filters": [1]})"), 20);
        QVERIFY(!unfiltered.filters.has_value());
        QVERIFY(!unfiltered.applied(QStringLiteral("country"), QStringLiteral("Trung Quốc")));
    }
};

QTEST_GUILESS_MAIN(TestCatalogRecords)
#include "tst_catalog_records.moc"

// Pages of answers and the immutable state of a paged list.

#include "data/paging/paged.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtTest/QtTest>

#include <stdexcept>

using namespace tavirelo;

namespace {

// Checks how a JSON answer becomes a page of items and how the state of a paged list makes changed
// copies of itself. pageOf() parses a literal and passes readName as the reader of a single item,
// so the generic parsing is tested with plain strings. The state test needs no JSON: it builds
// states by hand and compares the copies with them.
QString readName(const QJsonValue& value) {
    return value.toObject().value(QStringLiteral("name")).toString();
}

// object() is empty when the JSON is an array, so such an answer reaches the parser like one with
// no fields.
Paged<QString> pageOf(const char* json, qint64 defaultLimit = 20) {
    return Paged<QString>::fromJson(QJsonDocument::fromJson(json).object(), &readName, defaultLimit);
}

}  // namespace

class TestPaged : public QObject {
    Q_OBJECT
private slots:
    // A page below 1 becomes 1, a limit below 1 becomes the default, and a missing total is taken
    // from the number of items. Numbers may come as text: "-3" is read as −3 first and then raised
    // to 1.
    void pagePosition_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("page");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<qint64>("total");
        const QByteArray seven = R"("items": [{"name":"1"},{"name":"2"},{"name":"3"},{"name":"4"},{"name":"5"},{"name":"6"},{"name":"7"}])";
        QTest::newRow("no limit, no page, 7 items") << "{" + seven + "}" << qint64(1) << qint64(20) << qint64(7);
        QTest::newRow("limit 0") << "{" + seven + R"(, "limit": 0, "page": 2, "total": 47})" << qint64(2) << qint64(20) << qint64(47);
        QTest::newRow("limit -5, page 0") << "{" + seven + R"(, "limit": -5, "page": 0})" << qint64(1) << qint64(20) << qint64(7);
        QTest::newRow("page -3 as text") << QByteArray(R"({"page": "-3", "limit": "24", "total": "100"})")
                                         << qint64(1) << qint64(24) << qint64(100);
        QTest::newRow("not an object") << QByteArray("[1, 2]") << qint64(1) << qint64(20) << qint64(0);
    }
    void pagePosition() {
        QFETCH(QByteArray, json);
        QFETCH(qint64, page);
        QFETCH(qint64, limit);
        QFETCH(qint64, total);
        const Paged<QString> read = pageOf(json.constData());
        QCOMPARE(read.page, page);
        QCOMPARE(read.limit, limit);
        QCOMPARE(read.total, total);
    }

    void itemsSkipWhatIsNotAnObject() {
        const Paged<QString> read = pageOf(R"({"items": [{"name": "a"}, 1, "b", {"name": "c"}]})");
        QCOMPARE(read.items, QStringList({"a", "c"}));
        // The total is absent, so it counts the two items kept and not the four entries received.
        QCOMPARE(read.total, qint64(2));
    }

    void stateCopiesAndEmptiness() {
        // A new state is already loading, so a view does not show "nothing here" before the first
        // answer. Page 0 means that no page has arrived.
        const PagedState<QString> initial;
        QVERIFY(initial.loading);
        QVERIFY(!initial.isEmpty());
        QCOMPARE(initial.page, qint64(0));

        PagedState<QString> loaded{{"a"}, 2, 20, 41, false, false, nullptr};
        const auto failure = std::make_exception_ptr(std::runtime_error("x"));
        const PagedState<QString> failed = loaded.copyWith({.loadingMore = false, .error = failure});
        QCOMPARE(failed.error, failure);
        QCOMPARE(failed.page, qint64(2));
        QCOMPARE(failed.limit, qint64(20));
        QCOMPARE(failed.items, QStringList({"a"}));
        // An error stays until it is cleared explicitly: a copy that does not mention it keeps it.
        // clearError wins even over an error given in the same call.
        QCOMPARE(failed.copyWith({.loading = true}).error, failure);
        QVERIFY(!failed.copyWith({.error = failure, .clearError = true}).error);
        // A given 0 is applied and not taken for a field left out.
        QCOMPARE(loaded.copyWith({.items = QStringList{}, .total = 0}).total, qint64(0));

        QVERIFY(!failed.copyWith({.items = QStringList{}}).isEmpty());  // a failure is not empty
        // Being empty takes three things: no items, no error and no load under way. The lines
        // around this one break one condition each.
        QVERIFY(loaded.copyWith({.items = QStringList{}}).isEmpty());
        QVERIFY(!loaded.copyWith({.items = QStringList{}, .loading = true}).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPaged)
#include "tst_paged.moc"

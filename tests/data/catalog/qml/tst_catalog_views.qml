import QtQuick
import QtTest
import Tavirelo

// What views read of the catalogue through Watch items: records as values, paged lists as models.
TestCase {
    id: root
    name: "CatalogViews"
    width: 400
    height: 600
    when: windowShown

    Watch { id: home; provider: "homeProvider" }
    Watch { id: detail; provider: "movieDetailProvider"; arg: "pham-nhan-tu-tien" }
    Watch { id: ranking; provider: "rankingProvider"; arg: "day" }
    Watch { id: results; provider: "searchResultsProvider"; arg: "tiên" }
    PagedListModel { id: resultsModel; notifier: results.notifier }

    ListView {
        id: resultsList
        width: 400
        height: 600
        model: resultsModel
        delegate: Text { width: 400; height: 40; text: model.item.title }
    }

    function test_homeListsAndWhereTheyCameFrom() {
        tryVerify(() => home.hasValue, 10000)
        compare(home.value.fromCache, false)
        verify(home.value.data.hot.length > 0)
        compare(home.value.data.popular[0].title, "Đảo Hải Tặc")
        verify(home.value.data.popular[0].updatedAt instanceof Date)
    }

    function test_titlePageRecords() {
        tryVerify(() => detail.hasValue, 10000)
        const page = detail.value
        compare(page.card.title, "Phàm Nhân Tu Tiên")
        compare(page.liked, null)
        compare(page.episodes.length, 130)
        const last = page.episodes[page.episodes.length - 1]
        compare(last.session, "Loạn Tinh Hải")
        compare(last.highFrameRateLabel, "60 FPS")
        compare(last.sources[1].video.resolutionLabel, "1080p")
        compare(last.sources[1].audio[0].title, "Lồng tiếng")
    }

    function test_rankingByItsRangeText() {
        tryVerify(() => ranking.hasValue, 10000)
        compare(ranking.value.items[0].rank, 1)
        verify(ranking.value.items[0].movie.title !== "")
    }

    function test_searchResultsAsAModel() {
        tryVerify(() => resultsModel.count > 0 && !resultsModel.loading, 10000)
        compare(resultsModel.page, 1)
        compare(resultsModel.error, "")
        verify(!resultsModel.isEmpty)
        tryVerify(() => resultsList.count === resultsModel.count)
        verify(resultsList.itemAtIndex(0).text !== "")
    }
}

// Reading catalogue answers into records, beside decoding the same bytes with QJsonDocument alone.
// A title page of 2,000 episodes with 4 sources each, and a home feed of 4 lists of 50 cards.

#include "../support/median_time.h"
#include "../support/title_card.h"
#include "data/catalog/home_data.h"
#include "data/catalog/movie_detail.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <cstdio>
#include <functional>

using namespace tavirelo;

namespace {

// Builds two JSON documents in memory and times reading each. titlePage and homeFeed assemble them
// from card and source and return compact bytes; report then takes the median of decoding alone
// and of decoding followed by the given reader. Both timed steps start from the same bytes, so the
// difference between the medians is the cost of the records. The sizes they return go into sink.
constexpr int kRuns = 15;

QJsonObject card(int n) { return bench::titleCard(n); }

// variant indexes heights and must be 0 to 3. Variant 3 is the odd one out: 2160p, mkv, 60 fps and
// HDR10, where the others are hls, 24 fps and SDR.
QJsonObject source(int episode, int variant) {
    static const int heights[] = {480, 720, 1080, 2160};
    const int height = heights[variant];
    // The size is computed as qint64 because 2160 * 1200000 = 2,592,000,000 doesn't fit a 32-bit
    // int. The width uses integer division, so 480 gives 7680 / 9 = 853.
    return QJsonObject{
        {"id", QStringLiteral("s%1-%2").arg(episode).arg(variant)},
        {"kind", variant == 3 ? QStringLiteral("mkv") : QStringLiteral("hls")},
        {"variant", QStringLiteral("%1p").arg(height)},
        {"fps", variant == 3 ? 60 : 24},
        {"sizeBytes", qint64(height) * 1200000 + episode},
        {"durationSec", 1420.5 + episode % 60},
        {"bitrateAvgKbps", height * 5},
        {"video", QJsonObject{{"codec", "hevc"}, {"width", height * 16 / 9}, {"height", height}, {"fps", 23.976},
                              {"range", variant == 3 ? "HDR10" : "SDR"}, {"dvProfile", ""}}},
        {"audio", QJsonArray{QJsonObject{{"lang", "vi"}, {"codec", "aac"}, {"channels", 2}, {"atmos", false},
                                         {"title", QStringLiteral("Lồng tiếng")}},
                             QJsonObject{{"lang", "zh"}, {"codec", "eac3"}, {"channels", 6}, {"atmos", variant == 3},
                                         {"title", QStringLiteral("Tiếng gốc")}}}},
        {"hasSubtitle", true},
    };
}

QByteArray titlePage() {
    // The page is a card with the detail fields added on top.
    QJsonObject page = card(1);
    page.insert("banner", "https://img.example.vn/banner/1.webp");
    page.insert("gallery", QJsonArray{"https://img.example.vn/g/1.webp", "https://img.example.vn/g/2.webp"});
    page.insert("description",
                QStringLiteral("Vương Lâm, một thiếu niên bình thường, bước lên con đường tu tiên."));
    page.insert("likeCount", 5120);
    page.insert("commentCount", 431);
    page.insert("liked", false);
    QJsonArray episodes;
    for (int e = 1; e <= 2000; ++e) {
        QJsonArray sources;
        for (int v = 0; v < 4; ++v) sources.append(source(e, v));
        // The session number rises every 500 episodes: episode 500 gives (499 / 500) + 1 = 1,
        // episode 501 gives 2, and episode 2000 gives 4.
        episodes.append(QJsonObject{{"id", QStringLiteral("e%1").arg(e)},
                                    {"title", QStringLiteral("Tập %1").arg(e)},
                                    {"alias", QStringLiteral("tap-%1").arg(e)},
                                    {"thumb", QStringLiteral("https://img.example.vn/thumb/%1.webp").arg(e)},
                                    {"skipIntroSec", 85},
                                    {"session", QStringLiteral("Phần %1").arg((e - 1) / 500 + 1)},
                                    {"sources", sources}});
    }
    page.insert("episodes", episodes);
    page.insert("story", QJsonObject{{"slug", "tien-nghich"}, {"title", QStringLiteral("Tiên Nghịch")}});
    return QJsonDocument(page).toJson(QJsonDocument::Compact);
}

QByteArray homeFeed() {
    QJsonObject feed;
    // Runs on across the lists, so hot gets cards 1 to 50, latest 51 to 100 and airing 151 to 200,
    // with no number used twice.
    int n = 0;
    for (const char* list : {"hot", "latest", "popular", "airing"}) {
        QJsonArray cards;
        for (int i = 0; i < 50; ++i) cards.append(card(++n));
        feed.insert(QLatin1String(list), cards);
    }
    return QJsonDocument(feed).toJson(QJsonDocument::Compact);
}

volatile qsizetype sink = 0;  // keeps the work from being optimised away

// read turns the decoded object into records and returns a count taken from them, which makes the
// result needed.
void report(const char* name, const QByteArray& bytes, const std::function<qsizetype(const QJsonObject&)>& read) {
    // Megabytes of 10^6 bytes. The rates divide by seconds: 10 MB in 50 ms is 10 / 0.05 = 200
    // MB/s.
    const double mb = bytes.size() / 1e6;
    const double decodeMs =
        bench::medianMs(kRuns, [&] { sink = sink + QJsonDocument::fromJson(bytes).object().size(); });
    // Decodes again in each run, so this time includes the one above and the two can be
    // subtracted.
    const double recordsMs =
        bench::medianMs(kRuns, [&] { sink = sink + read(QJsonDocument::fromJson(bytes).object()); });
    std::printf("%s, %.2f MB\n", name, mb);
    std::printf("  QJsonDocument::fromJson alone   %8.2f ms  %8.1f MB/s\n", decodeMs, mb / (decodeMs / 1e3));
    std::printf("  decode and read the records     %8.2f ms  %8.1f MB/s\n", recordsMs, mb / (recordsMs / 1e3));
    // A difference of two separate medians, not a timing of its own, so noise in either shows up
    // here and can even make a small value negative.
    std::printf("  records alone (difference)      %8.2f ms\n", recordsMs - decodeMs);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::printf("Catalogue parsing, median of %d runs\n", kRuns);
    // The documents are built before report is entered, so making them is not timed.
    report("Title page: 2,000 episodes x 4 sources", titlePage(),
           [](const QJsonObject& json) { return MovieDetail::fromJson(json).episodes.size(); });
    report("Home feed: 4 lists x 50 cards", homeFeed(),
           [](const QJsonObject& json) { return HomeData::fromJson(json).hot.size(); });
    return 0;
}

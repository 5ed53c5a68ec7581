// The title page's view data of a long title, built and put in the layouts' map as on every change of the
// page, beside reading the same title from its JSON (decode and records): 2,000 episodes with 3 sources each,
// in sessions of 500, three quarters of them watched.

#include "../support/median_time.h"
#include "../support/title_card.h"
#include "data/catalog/movie_detail.h"
#include "features/movie/title_view_data.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <cstdio>

using namespace tavirelo;
using namespace tavirelo::movie;

namespace {

constexpr int kRuns = 15;
// Used by titlePage(), by the share of watched episodes in inputsFor() and by the printed heading,
// so the three stay in step when it changes.
constexpr int kEpisodes = 2000;

// The variant indexes the table of heights, so it must be 0, 1 or 2. Variant 2 stands apart as the
// mkv, HDR source at 60 fps; the other two are HLS and named by their height, such as "720p".
QJsonObject source(int episode, int variant) {
    static const int heights[] = {720, 1080, 2160};
    const int height = heights[variant];
    // The height is widened to qint64 before the size is multiplied out, because 2160 * 1200000 =
    // 2,592,000,000 does not fit a 32-bit int. The width multiplies before it divides, so 720,
    // 1080 and 2160 give exactly 1280, 1920 and 3840.
    return QJsonObject{
        {"id", QStringLiteral("s%1-%2").arg(episode).arg(variant)},
        {"kind", variant == 2 ? QStringLiteral("mkv") : QStringLiteral("hls")},
        {"variant", variant == 2 ? QStringLiteral("hdr") : QStringLiteral("%1p").arg(height)},
        {"fps", variant == 2 ? 60 : 24},
        {"sizeBytes", qint64(height) * 1200000 + episode},
        {"durationSec", 1420.5 + episode % 60},
        {"bitrateAvgKbps", height * 5},
        {"video", QJsonObject{{"codec", "hevc"}, {"width", height * 16 / 9}, {"height", height}, {"fps", 23.976},
                              {"range", variant == 2 ? "HDR10" : "SDR"}}},
        {"audio", QJsonArray{QJsonObject{{"lang", "vi"}, {"codec", "aac"}, {"channels", 2}, {"title", QStringLiteral("Lồng tiếng")}},
                             QJsonObject{{"lang", "zh"}, {"codec", "eac3"}, {"channels", 6}, {"title", QStringLiteral("Tiếng gốc")}}}},
        {"hasSubtitle", true},
    };
}

QByteArray titlePage() {
    QJsonObject page = bench::titleCard(1);
    page.insert("banner", "https://img.example.vn/banner/1.webp");
    page.insert("gallery", QJsonArray{"https://img.example.vn/g/1.webp", "https://img.example.vn/g/2.webp"});
    page.insert("description", QStringLiteral("Vương Lâm, một thiếu niên bình thường, bước lên con đường tu tiên."));
    page.insert("likeCount", 5120);
    page.insert("commentCount", 431);
    page.insert("liked", false);
    QJsonArray episodes;
    // Counts from 1, so the ids run from "e1" to "e2000"; inputsFor() builds the same ids for the
    // watched episodes. The integer division puts episodes 1 to 500 in session 1, 501 in session 2
    // and 2000 in session 4.
    for (int e = 1; e <= kEpisodes; ++e) {
        QJsonArray sources;
        for (int v = 0; v < 3; ++v) sources.append(source(e, v));
        episodes.append(QJsonObject{{"id", QStringLiteral("e%1").arg(e)},
                                    {"title", QStringLiteral("Tập %1").arg(e)},
                                    {"alias", QStringLiteral("tap-%1").arg(e)},
                                    {"thumb", QStringLiteral("https://img.example.vn/thumb/%1.webp").arg(e)},
                                    {"session", QStringLiteral("Phần %1").arg((e - 1) / 500 + 1)},
                                    {"sources", sources}});
    }
    page.insert("episodes", episodes);
    page.insert("story", QJsonObject{{"slug", "tien-nghich"}});
    return QJsonDocument(page).toJson(QJsonDocument::Compact);
}

// Fills the inputs once, outside the timed work, with a signed-in VIP viewer and the offline and
// comments features on.
MovieDetailInputs inputsFor(const MovieDetail& detail) {
    MovieDetailInputs inputs;
    inputs.detail = detail;
    inputs.alias = detail.card.alias;
    auth::SignedIn viewer;
    viewer.user.id = QStringLiteral("u1");
    viewer.vip.isVip = true;
    inputs.viewer = viewer;
    inputs.features.offline = true;
    inputs.features.comments = true;
    // 2000 * 3 / 4 gives progress for episodes 1 to 1500; the last 500 have no entry at all.
    for (int e = 1; e <= kEpisodes * 3 / 4; ++e) {
        ProgressItem item;
        item.episodeId = QStringLiteral("e%1").arg(e);
        item.positionSec = 1400;
        item.durationSec = 1420;
        // Each tenth episode stays unfinished, so 1350 of the 1500 are completed and 150 are not,
        // and both cases occur all along the list.
        item.completed = e % 10 != 0;
        // The times rise by a second per episode, which makes episode 1500 the most recently
        // watched.
        item.updatedAt = QDateTime::fromSecsSinceEpoch(1700000000 + e, Qt::UTC);
        inputs.progress.insert(item.episodeId, item);
    }
    inputs.player = player::SharedPlayerState{inputs.alias, QStringLiteral("e1234"), 1, false};
    return inputs;
}

volatile qsizetype sink = 0;  // keeps the work from being optimised away

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QByteArray bytes = titlePage();
    // Decoded once up front, so the two build measurements below start from finished records and
    // carry no JSON cost.
    const MovieDetail detail = MovieDetail::fromJson(QJsonDocument::fromJson(bytes).object());
    const MovieDetailInputs inputs = inputsFor(detail);

    // Decodes from the bytes again in each run. Adding the episode count to the volatile sink
    // makes the result count as used.
    const double readMs = bench::medianMs(kRuns, [&] {
        sink = sink + MovieDetail::fromJson(QJsonDocument::fromJson(bytes).object()).episodes.size();
    });
    const double buildMs = bench::medianMs(kRuns, [&] { sink = sink + buildMovieDetailViewData(inputs).ranges.size(); });
    // Builds the view data again before making the map, so this time includes the build; the map's
    // own share is roughly this median less the one above.
    const double viewMs = bench::medianMs(kRuns, [&] { sink = sink + buildMovieDetailViewData(inputs).toVariant().size(); });

    std::printf("Title page view data, median of %d runs\n", kRuns);
    std::printf("Title: %d episodes x 3 sources, %.2f MB of JSON\n", kEpisodes, bytes.size() / 1e6);
    std::printf("  read the title (decode and records)   %8.2f ms\n", readMs);
    std::printf("  build the view data                   %8.2f ms\n", buildMs);
    // The percentage compares build plus map with the whole read: 2 ms beside 40 ms would print
    // 5.0 %.
    std::printf("  build it and make the layouts' map    %8.2f ms  %5.1f %% of reading the title\n", viewMs,
                100.0 * viewMs / readMs);
    return 0;
}

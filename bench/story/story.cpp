// splitParagraphs on a 300 KB chapter beside QString::split at "\n\n" alone (which misses CRLF and blank
// lines holding spaces), and a favourite toggle over 500 stored marks through the database beside the bare
// get and set of the same list text and beside decoding and encoding it with QJsonDocument.

#include "core/db/app_database.h"
#include "data/story/story_chapter.h"
#include "data/story/story_library.h"
#include "task_wait.h"

#include "../support/median_time.h"

#include <QCoro/QCoroTask>
#include <QtCore/QCoreApplication>
#include <QtCore/QJsonDocument>
#include <QtCore/QTemporaryDir>

#include <cstdio>
#include <functional>

using namespace tavirelo;
using tavirelo::test::waitForTask;

namespace {

constexpr int kRuns = 31;
constexpr qsizetype kChapterBytes = 300 * 1024;

const QStringList kParagraphs{
    QStringLiteral("Sương còn phủ kín mặt sông khi Tí chống sào đẩy con đò ra khỏi bến. Nước Hương Giang lặng như tờ, "
                   "chỉ có tiếng mái chèo khua nhẹ và tiếng gà gáy vọng lại từ làng Vĩ Dạ."),
    QStringLiteral("\"Thổi đi con,\" ông nói. \"Đừng nghĩ đến nốt nhạc.\"\nTí đặt sáo lên môi. Tiếng sáo run run, lạc "
                   "nhịp, rồi dần dần tìm được hơi thở của dòng sông."),
    QStringLiteral("Bên kia bờ, chuông chùa Thiên Mụ ngân lên từng tiếng. Mấy người đi chợ sớm trên đò quay lại nhìn "
                   "thằng bé, có người mỉm cười, có người lắc đầu."),
};
const QStringList kSeparators{QStringLiteral("\n\n"), QStringLiteral("\r\n\r\n"), QStringLiteral("\n \t\n\n")};

// About 300 KB of UTF-8 in paragraphs, with the line ends of real uploads mixed.
QString chapter() {
    QString text;
    qsizetype bytes = 0;
    for (int i = 0; bytes < kChapterBytes; ++i) {
        const QString piece = (i > 0 ? kSeparators[i % kSeparators.size()] : QString()) + kParagraphs[i % kParagraphs.size()];
        text += piece;
        bytes += piece.toUtf8().size();
    }
    return text;
}

StoryMark mark(int i) {
    return StoryMark{QStringLiteral("truyen-so-%1").arg(i), QStringLiteral("Truyện số %1: Tiếng Sáo Bên Sông").arg(i),
                     QStringLiteral("Lam Phong"), 120 + i, i % 3 == 0, 0, QString(),
                     QDateTime::fromMSecsSinceEpoch(1700000000000 + i * 60000)};
}

// The median of kRuns timed runs, in milliseconds, after one warm-up.
double medianMs(const std::function<void()>& run) {
    run();
    return bench::medianMs(kRuns, run);
}

volatile qsizetype sink = 0;  // keeps the work from being optimised away

void paragraphs() {
    const QString text = chapter();
    const QString unix = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const double splitMs = medianMs([&] { sink = sink + splitParagraphs(text).size(); });
    const double plainMs = medianMs([&] { sink = sink + unix.split(QStringLiteral("\n\n")).size(); });
    std::printf("splitParagraphs, %.0f KB chapter, %lld paragraphs, median of %d runs\n", text.toUtf8().size() / 1024.0,
                static_cast<long long>(splitParagraphs(text).size()), kRuns);
    std::printf("  splitParagraphs                           %8.3f ms\n", splitMs);
    std::printf("  QString::split at \"\\n\\n\" (reference)      %8.3f ms\n", plainMs);
}

void favourites() {
    QTemporaryDir dir;
    db::AppDatabase database([&dir] { return dir.filePath(QStringLiteral("bench.sqlite")); });
    DbStoryPrefs prefs(database);
    StoryLibraryX library(prefs);
    QByteArray stored("[");
    for (int i = 1; i < 500; ++i) stored += (i > 1 ? "," : "") + mark(i).toJson();
    const QString without = QString::fromUtf8(stored + ']');  // the list after the first toggle
    const QString list = QString::fromUtf8("[" + mark(0).toJson() + "," + stored.mid(1) + ']');
    waitForTask(database.setValue(StoryLibraryX::kFavoritesKey, list));

    // Each run takes the newest favourite out and puts it back: two toggles over 499 to 500 marks.
    const StoryMark newest = mark(0);
    const double toggleMs = medianMs([&] {
                                waitForTask([&]() -> QCoro::Task<> {
                                    co_await library.toggleFavorite(newest);
                                    co_await library.toggleFavorite(newest);
                                }());
                            }) / 2;
    // The same reads and writes of the same two texts, without decoding or encoding them.
    const double ioMs = medianMs([&] {
                            waitForTask([&]() -> QCoro::Task<> {
                                for (const QString& next : {without, list}) {
                                    const std::optional<QString> text = co_await database.getValue(StoryLibraryX::kFavoritesKey);
                                    sink = sink + text->size();
                                    co_await database.setValue(StoryLibraryX::kFavoritesKey, next);
                                }
                            }());
                        }) / 2;
    const double codecMs = medianMs([&] {
        sink = sink + QJsonDocument::fromJson(list.toUtf8()).toJson(QJsonDocument::Compact).size();
    });
    std::printf("Favourite toggle over 500 marks (%.0f KB stored), median of %d runs\n", list.toUtf8().size() / 1024.0,
                kRuns);
    std::printf("  toggleFavorite (read, decode, change, encode, write)    %8.3f ms\n", toggleMs);
    std::printf("  getValue + setValue of the same texts (reference)       %8.3f ms\n", ioMs);
    std::printf("  QJsonDocument decode + compact encode (reference)       %8.3f ms\n", codecMs);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    paragraphs();
    favourites();
    return 0;
}

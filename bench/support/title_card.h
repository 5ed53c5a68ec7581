// A title card as the service's lists carry it, the n-th of a made-up catalogue, for the parsing benchmarks.
#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QString>

namespace tavirelo::bench {

// Everything that varies derives from n alone, so the same n gives the same card. The remainders
// cycle the values: n = 60 gives year 2020, status 0, type 0, score 8.7, 127220 views, "9/52" with
// an episodeCount of 9, and hot true. Count n from 0, since a negative one would give negative
// remainders.
inline QJsonObject titleCard(int n) {
    return QJsonObject{
        {"id", QStringLiteral("m%1").arg(n)},
        {"alias", QStringLiteral("tien-nghich-phan-%1").arg(n)},
        {"title", QStringLiteral("Tiên Nghịch phần %1").arg(n)},
        {"titleEn", QStringLiteral("Renegade Immortal %1").arg(n)},
        {"titleCn", QStringLiteral("仙逆 %1").arg(n)},
        {"poster", QStringLiteral("https://img.example.vn/poster/%1.webp").arg(n)},
        {"year", 2020 + n % 5},
        {"status", n % 3},
        {"type", n % 2},
        {"score", 8.1 + (n % 9) / 10.0},
        {"views", 125000 + n * 37},
        {"totalEpisodes", QStringLiteral("%1/52").arg(n % 52 + 1)},
        {"episodeCount", n % 52 + 1},
        {"episodeText", QString()},
        {"hot", n % 4 == 0},
        {"schedule", QStringLiteral("Thứ 3, Thứ 7")},
        {"country", QStringLiteral("Trung Quốc")},
        {"updatedAt", QStringLiteral("2024-05-01T10:00:00+07:00")},
    };
}

}  // namespace tavirelo::bench

/*
 * Holds the licence texts of the bundled libraries and fonts and hands them to LicenseRegistry.
 * registerAccountLicenses adds one collector; the texts are put together when
 * accountLicenseEntries is first called, normally when the licence page asks, and are kept until
 * the program ends. An empty line in a text is a paragraph break for LicenseEntry::paragraphs, so
 * the constants and the joins between them must keep their double line feeds.
 */
#include "features/account/licenses/account_licenses.h"

#include <QtCore/QFile>

namespace tavirelo::account {

using namespace Qt::StringLiterals;

namespace {

// Shared by libmpv and libqrencode. FFmpeg's entry spells out its own copy because that wording
// names FFmpeg instead of "This library". The pieces are one literal: the u prefix and the _s
// suffix apply to the whole run.
const QString kLgpl21Notice =
    u"This library is free software; you can redistribute it and/or modify it under the terms of the GNU Lesser "
    "General Public License as published by the Free Software Foundation; either version 2.1 of the License, or (at "
    "your option) any later version.\n\n"
    "This library is distributed in the hope that it will be useful, but WITHOUT ANY WARRANTY; without even the "
    "implied warranty of MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE. See the GNU Lesser General Public "
    "License for more details."_s;

const QString kIsc =
    u"Permission to use, copy, modify, and distribute this software for any purpose with or without fee is hereby "
    "granted, provided that the above copyright notice and this permission notice appear in all copies.\n\n"
    "THE SOFTWARE IS PROVIDED \"AS IS\" AND THE AUTHOR DISCLAIMS ALL WARRANTIES WITH REGARD TO THIS SOFTWARE "
    "INCLUDING ALL IMPLIED WARRANTIES OF MERCHANTABILITY AND FITNESS. IN NO EVENT SHALL THE AUTHOR BE LIABLE FOR ANY "
    "SPECIAL, DIRECT, INDIRECT, OR CONSEQUENTIAL DAMAGES OR ANY DAMAGES WHATSOEVER RESULTING FROM LOSS OF USE, DATA "
    "OR PROFITS, WHETHER IN AN ACTION OF CONTRACT, NEGLIGENCE OR OTHER TORTIOUS ACTION, ARISING OUT OF OR IN "
    "CONNECTION WITH THE USE OR PERFORMANCE OF THIS SOFTWARE."_s;

// The single line feed before the address keeps it in the same paragraph as the sentence that
// introduces it.
const QString kApache20Notice =
    u"Licensed under the Apache License, Version 2.0 (the \"License\"); you may not use this file except in "
    "compliance with the License. You may obtain a copy of the License at\n"
    "https://www.apache.org/licenses/LICENSE-2.0\n\n"
    "Unless required by applicable law or agreed to in writing, software distributed under the License is "
    "distributed on an \"AS IS\" BASIS, WITHOUT WARRANTIES OR CONDITIONS OF ANY KIND, either express or implied. "
    "See the License for the specific language governing permissions and limitations under the License."_s;

const QString kMit =
    u"Permission is hereby granted, free of charge, to any person obtaining a copy of this software and associated "
    "documentation files (the \"Software\"), to deal in the Software without restriction, including without "
    "limitation the rights to use, copy, modify, merge, publish, distribute, sublicense, and/or sell copies of the "
    "Software, and to permit persons to whom the Software is furnished to do so, subject to the following "
    "conditions:\n\n"
    "The above copyright notice and this permission notice shall be included in all copies or substantial portions "
    "of the Software.\n\n"
    "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, INCLUDING BUT NOT LIMITED "
    "TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL "
    "THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF "
    "CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER "
    "DEALINGS IN THE SOFTWARE."_s;

// A font's own licence file, embedded with the font: the authors' line, the statement and the full
// SIL Open Font License 1.1. Its lines are joined into paragraphs.
QString fontLicense(const QString& path) {
    QFile file(path);
    // A resource that cannot be opened gives an empty text; the font then still appears on the
    // page by name, with no paragraphs.
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList paragraphs;
    // Paragraphs end at two line feeds in a row, and the lines within one are joined by spaces:
    // "A\nB\n\nC" becomes "A B", an empty line, then "C". This lets the page wrap the text to its
    // own width instead of the file's.
    for (const QString& block : QString::fromUtf8(file.readAll()).split(u"\n\n"_s)) {
        const QString joined = block.trimmed().split(u'\n').join(u' ').simplified();
        // Four line feeds in a row leave an empty block between two paragraphs, which is dropped
        // here.
        if (!joined.isEmpty()) paragraphs.append(joined);
    }
    return paragraphs.join(u"\n\n"_s);
}

QList<LicenseEntry> buildEntries() {
    // The build must define this macro as a quoted string, since QStringLiteral accepts a literal
    // and not a variable. The same holds for the other address macros below.
    const QString lgpl21Text = QStringLiteral(TAVIRELO_LICENSE_LGPL21_URL);
    // The order here is the order in which this collector's packages reach the page. An entry is a
    // list of package names and a text; a name repeated in a second entry would add that text to
    // the same package rather than make a new row.
    return {
        {{u"Qt 6"_s},
         u"Qt 6, bộ công cụ giao diện và nền tảng của ứng dụng (Qt Core, Qt Gui, Qt Network, Qt Qml, Qt Quick, "
         "Qt Quick Controls).\n\nCopyright (C) The Qt Company Ltd. and other contributors.\n\n"
         "Giấy phép: GNU Lesser General Public License phiên bản 3 (LGPL-3.0); thư viện Qt được liên kết động và có "
         "thể thay bằng bản khác.\n\nToàn văn giấy phép: https://www.gnu.org/licenses/lgpl-3.0.html"_s},
        {{u"libmpv"_s},
         u"libmpv, lõi trình phát video của ứng dụng trên máy tính.\n\nCopyright (C) mpv developers.\n\n"_s +
             kLgpl21Notice + u"\n\nToàn văn giấy phép: "_s + lgpl21Text + u"\nTrang dự án mpv: https://mpv.io"_s},
        {{u"FFmpeg"_s},
         u"FFmpeg, thư viện giải mã âm thanh và hình ảnh mà libmpv dùng để phát phim.\n\n"
         "Giấy phép: GNU Lesser General Public License phiên bản 2.1 (LGPL-2.1). Bản dựng không bật thành phần GPL "
         "hay nonfree (--disable-gpl --disable-nonfree --disable-version3).\n\n"_s +
             u"FFmpeg is free software; you can redistribute it and/or modify it under the terms of the GNU Lesser "
             "General Public License as published by the Free Software Foundation; either version 2.1 of the "
             "License, or (at your option) any later version.\n\n"
             "FFmpeg is distributed in the hope that it will be useful, but WITHOUT ANY WARRANTY; without even the "
             "implied warranty of MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE. See the GNU Lesser General "
             "Public License for more details.\n\n"_s +
             u"Toàn văn giấy phép: "_s + lgpl21Text +
             u"\nMã nguồn FFmpeg đúng bản dùng trong app (kèm cách dựng): "_s + QStringLiteral(TAVIRELO_FFMPEG_SOURCE_URL) +
             u"\nTrang dự án FFmpeg: "_s + QStringLiteral(TAVIRELO_FFMPEG_PROJECT_URL)},
        {{u"libass"_s},
         u"libass, thư viện vẽ phụ đề ASS/SSA.\n\nCopyright (C) 2006-2016 libass contributors\n\n"_s + kIsc +
             u"\n\nGiấy phép: ISC. Mã nguồn: "_s + QStringLiteral(TAVIRELO_LIBASS_SOURCE_URL)},
        {{u"SQLite"_s},
         u"SQLite, cơ sở dữ liệu lưu cài đặt và dữ liệu trên máy.\n\n"
         "The author disclaims copyright to this source code. In place of a legal notice, here is a blessing:\n"
         "May you do good and not evil.\nMay you find forgiveness for yourself and forgive others.\n"
         "May you share freely, never taking more than you give."_s},
        {{u"OpenSSL 3"_s},
         u"OpenSSL 3, thư viện mã hóa của các kết nối an toàn.\n\nCopyright (c) 1998-2024 The OpenSSL Project Authors.\n\n"_s +
             kApache20Notice},
        {{u"QCoro"_s}, u"QCoro, coroutine C++20 cho Qt.\n\nCopyright (c) 2021 Daniel Vrátil\n\n"_s + kMit},
        {{u"libqrencode"_s},
         u"libqrencode, thư viện tạo mã QR.\n\nCopyright (C) 2006-2017 Kentaro Fukuchi\n\n"_s + kLgpl21Notice +
             u"\n\nToàn văn giấy phép: "_s + lgpl21Text},
        {{u"Be Vietnam Pro"_s}, fontLicense(u":/fonts/OFL.txt"_s)},
        {{u"Noto Serif"_s}, fontLicense(u":/fonts/serif/OFL.txt"_s)},
    };
}

// A plain flag without a lock, so registration has to stay on one thread, as the registry's own
// list does.
bool registered = false;

}  // namespace

const QList<LicenseEntry>& accountLicenseEntries() {
    // Built on first use rather than at program start, which keeps the font files unread until
    // then. The returned reference stays valid for the rest of the run.
    static const QList<LicenseEntry> entries = buildEntries();
    return entries;
}

void registerAccountLicenses() {
    if (registered) return;
    // A second collector would return the same entries again, and every package would list its
    // licence twice.
    registered = true;
    // The lambda returns the list by value. QList shares its data implicitly, so asking again on a
    // later opening of the page copies no texts.
    LicenseRegistry::addCollector([] { return accountLicenseEntries(); });
}

}  // namespace tavirelo::account

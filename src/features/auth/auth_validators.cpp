/*
 * Checks form input and returns the message of the first rule that fails, so the order of the
 * tests decides what the user reads: emptiness comes first, then the limits and the form. Logins,
 * e-mails, names and questions are judged on a trimmed copy, passwords exactly as typed. Answers
 * are measured through normalizeAnswer, which folds letters with the table in baseLetters.
 */
#include "features/auth/auth_validators.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>

namespace tavirelo::auth {

using namespace Qt::StringLiterals;

namespace {

// Each precomposed Vietnamese letter and the base letter it stands for.
const QHash<char32_t, char32_t>& baseLetters() {
    // Built once, on the first call, and then shared. The rows are split into whole code points,
    // so that each accented letter becomes its own key: "ế" gives "e".
    static const QHash<char32_t, char32_t> table = [] {
        const std::pair<char32_t, QString> rows[] = {
            {U'a', u"àáảãạăằắẳẵặâầấẩẫậ"_s}, {U'A', u"ÀÁẢÃẠĂẰẮẲẴẶÂẦẤẨẪẬ"_s}, {U'e', u"èéẻẽẹêềếểễệ"_s},
            {U'E', u"ÈÉẺẼẸÊỀẾỂỄỆ"_s},       {U'i', u"ìíỉĩị"_s},               {U'I', u"ÌÍỈĨỊ"_s},
            {U'o', u"òóỏõọôồốổỗộơờớởỡợ"_s}, {U'O', u"ÒÓỎÕỌÔỒỐỔỖỘƠỜỚỞỠỢ"_s}, {U'u', u"ùúủũụưừứửữự"_s},
            {U'U', u"ÙÚỦŨỤƯỪỨỬỮỰ"_s},       {U'y', u"ỳýỷỹỵ"_s},               {U'Y', u"ỲÝỶỸỴ"_s},
            {U'd', u"đ"_s},                  {U'D', u"Đ"_s}};
        QHash<char32_t, char32_t> letters;
        for (const auto& [base, variants] : rows) {
            for (const char32_t letter : variants.toUcs4()) letters.insert(letter, base);
        }
        return letters;
    }();
    return table;
}

}  // namespace

std::optional<QString> AuthValidators::login(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return u"Vui lòng nhập email hoặc tên đăng nhập."_s;
    if (trimmed.size() > kMaxLogin) return u"Email hoặc tên đăng nhập quá dài."_s;
    return std::nullopt;
}

std::optional<QString> AuthValidators::email(const QString& text) {
    static const QRegularExpression pattern(
        uR"(^(?:[A-Za-z0-9_'+\-]+\.)*[A-Za-z0-9_'+\-]*[A-Za-z0-9_+-]@(?:[A-Za-z0-9][A-Za-z0-9\-]*\.)+[A-Za-z]{2,}$)"_s);
    const QString address = text.trimmed().toLower();
    if (address.isEmpty()) return u"Vui lòng nhập email."_s;
    if (address.size() > kMaxLogin || !pattern.match(address).hasMatch()) return u"Email không hợp lệ."_s;
    return std::nullopt;
}

std::optional<QString> AuthValidators::name(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return u"Vui lòng nhập tên."_s;
    if (trimmed.size() > kMaxName) return u"Tên tối đa 50 ký tự."_s;
    return std::nullopt;
}

std::optional<QString> AuthValidators::newPassword(const QString& text) {
    if (text.isEmpty()) return u"Vui lòng nhập mật khẩu."_s;
    if (text.size() < kMinPassword) return u"Mật khẩu cần ít nhất 8 ký tự."_s;
    if (text.size() > kMaxPassword) return u"Mật khẩu tối đa 200 ký tự."_s;
    // The byte limit can fail a text that the character limits accept: 30 times "ế" is 30
    // characters but 90 bytes in UTF-8.
    if (text.toUtf8().size() > kMaxPasswordBytes) return u"Mật khẩu quá dài (tối đa 72 byte; chữ có dấu tính 2 đến 3 byte)."_s;
    return std::nullopt;
}

std::optional<QString> AuthValidators::currentPassword(const QString& text) {
    // The minimum length and the byte limit of newPassword are not applied to a password already
    // in use.
    if (text.isEmpty()) return u"Vui lòng nhập mật khẩu hiện tại."_s;
    if (text.size() > kMaxPassword) return u"Mật khẩu tối đa 200 ký tự."_s;
    return std::nullopt;
}

std::optional<QString> AuthValidators::confirmPassword(const QString& password, const QString& confirmation) {
    // An empty confirmation gets its own message before the comparison, which is exact in case and
    // white space.
    if (confirmation.isEmpty()) return u"Vui lòng nhập lại mật khẩu."_s;
    if (confirmation != password) return u"Mật khẩu nhập lại không khớp."_s;
    return std::nullopt;
}

std::optional<QString> AuthValidators::question(const QString& text) {
    const qsizetype length = text.trimmed().size();
    if (length == 0) return u"Vui lòng chọn hoặc nhập câu hỏi bí mật."_s;
    if (length < kMinQuestion) return u"Câu hỏi cần ít nhất 5 ký tự."_s;
    if (length > kMaxQuestion) return u"Câu hỏi tối đa 200 ký tự."_s;
    return std::nullopt;
}

std::optional<QString> AuthValidators::answer(const QString& text) {
    if (text.trimmed().isEmpty()) return u"Vui lòng nhập câu trả lời."_s;
    // The upper limit measures the text as typed, because that is what gets sent, while the lower
    // limit below measures the normalised form: "  à  " has five characters but counts as one.
    if (text.size() > kMaxAnswer) return u"Câu trả lời tối đa 200 ký tự."_s;
    if (normalizeAnswer(text).size() < kMinAnswer) return u"Câu trả lời cần ít nhất 3 ký tự."_s;
    return std::nullopt;
}

QString AuthValidators::normalizeAnswer(const QString& text) {
    QList<char32_t> folded;
    for (const char32_t point : text.toUcs4()) {
        // Dropping combining marks makes both spellings of a letter equal: "e" followed by U+0301
        // loses the mark here, and the single letter "é" is mapped to "e" by the table. Other
        // characters stay as they are.
        if (point >= 0x0300 && point <= 0x036F) continue;
        folded.append(baseLetters().value(point, point));
    }
    return QString::fromUcs4(folded.constData(), folded.size()).toLower().simplified();
}

}  // namespace tavirelo::auth

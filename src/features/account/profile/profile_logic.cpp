/*
 * Turns raw profile input and failures into what the page shows: cleaned names, name checks, error
 * texts and avatar letters. The name check and the initials both start from cleanDisplayName, so
 * they see the same spacing whatever was typed. The failure texts follow one pattern: the
 * exception is read as an API refusal, its code picks a sentence, and a failure without a match
 * goes to the shared auth text. The functions keep no state between calls.
 */
#include "features/account/profile/profile_logic.h"

#include "core/network/api_exception.h"
#include "features/auth/auth_error_text.h"

#include <QtCore/QStringList>
#include <QtCore/QTextBoundaryFinder>

namespace tavirelo::account::profile {

using namespace Qt::StringLiterals;

namespace {

// The categories are listed because QChar::isSpace does not cover them all: a zero-width space
// (U+200B) is Other_Format and would otherwise stay in a name unseen.
bool becomesSpace(char32_t codePoint) {
    switch (QChar::category(codePoint)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return QChar::isSpace(codePoint);
    }
}

QString firstGrapheme(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // toNextBoundary gives -1 when no boundary follows, as in an empty text; the whole text is
    // then returned.
    const qsizetype end = finder.toNextBoundary();
    return text.left(end < 0 ? text.size() : end);
}

// The text of a refusal that says when to try again.
QString rateLimitText(const network::ApiException& refusal, const QString& lead, const QString& later) {
    if (const std::optional<int> wait = refusal.retryAfterSec()) return lead + u" Thử lại sau "_s + auth::formatWait(*wait) + u"."_s;
    return lead + u" "_s + later;
}

}  // namespace

QString cleanDisplayName(const QString& text) {
    QString cleaned;
    cleaned.reserve(text.size());
    bool pendingSpace = false;
    for (const char32_t codePoint : text.toUcs4()) {
        if (becomesSpace(codePoint)) {
            // A space is only noted here and written before the next kept character, so leading
            // and trailing ones vanish: "  An \t Bình " becomes "An Bình".
            pendingSpace = !cleaned.isEmpty();
            continue;
        }
        if (pendingSpace) cleaned.append(u' ');
        pendingSpace = false;
        cleaned.append(QString::fromUcs4(&codePoint, 1));
    }
    return cleaned;
}

qsizetype displayNameLength(const QString& text) {
    qsizetype length = 0;
    for (const char32_t codePoint : text.toUcs4()) {
        // Counting code points instead of UTF-16 units means an emoji stored as a surrogate pair
        // adds 1, not 2.
        if (codePoint < 0x300 || codePoint > 0x36F) ++length;
    }
    return length;
}

std::optional<QString> validateDisplayName(const QString& text) {
    const QString name = cleanDisplayName(text);
    if (name.isEmpty()) return u"Vui lòng nhập tên hiển thị."_s;
    const qsizetype length = displayNameLength(name);
    // Both limits are inclusive and apply to the cleaned name: " A " shrinks to one character and
    // is refused.
    if (length < 2 || length > 40) return u"Tên cần từ 2 đến 40 ký tự."_s;
    if (name.contains(u'@') || name.contains(u'<') || name.contains(u'>')) return u"Tên không được chứa ký tự @, <, >."_s;
    return std::nullopt;
}

QString nameErrorText(const std::exception_ptr& error) {
    const std::optional<network::ApiException> refusal = network::ApiException::of(error);
    const QString code = refusal ? refusal->code() : QString();
    if (code == u"INVALID_NAME") {
        // The code can only match when refusal holds a value, so it may be dereferenced here. The
        // service's own words win over the built-in sentence and get a full stop if they lack one.
        const QString message = refusal->message().trimmed();
        if (message.isEmpty()) return u"Tên cần từ 2 đến 40 ký tự, không chứa @, <, >."_s;
        return message.endsWith(u'.') ? message : message + u'.';
    }
    if (code == u"NAME_NOT_ALLOWED") return u"Tên có từ không phù hợp, hãy chọn tên khác."_s;
    if (code == u"RATE_LIMITED") return rateLimitText(*refusal, u"Bạn đổi tên quá nhiều lần."_s, u"Vui lòng thử lại sau."_s);
    return auth::authErrorText(error);
}

QString avatarErrorText(const std::exception_ptr& error) {
    const std::optional<network::ApiException> refusal = network::ApiException::of(error);
    const QString code = refusal ? refusal->code() : QString();
    if (code == u"FILE_TOO_LARGE") return u"Ảnh quá lớn, tối đa 2 MB."_s;
    if (code == u"UNSUPPORTED_IMAGE" || code == u"UNSUPPORTED_MEDIA_TYPE") return u"Chỉ nhận ảnh JPEG, PNG hoặc WebP."_s;
    if (code == u"NO_FILE") return u"Chưa chọn ảnh."_s;
    if (code == u"NOT_CONFIGURED") return u"Tính năng đổi ảnh đại diện chưa sẵn sàng, vui lòng thử lại sau."_s;
    if (code == u"UPLOAD_FAILED") return u"Không tải được ảnh lên, vui lòng thử lại sau."_s;
    if (code == u"RATE_LIMITED") {
        return rateLimitText(*refusal, u"Bạn đổi ảnh quá nhiều lần (tối đa 5 lần mỗi giờ)."_s, u"Vui lòng thử lại sau."_s);
    }
    return auth::authErrorText(error);
}

QString avatarInitials(const QString& name, const QString& email) {
    const QStringList words = cleanDisplayName(name).split(u' ', Qt::SkipEmptyParts);
    // Middle words are skipped: "Nguyễn Văn An" gives "NA".
    if (words.size() >= 2) return firstGrapheme(words.first()).toUpper() + firstGrapheme(words.last()).toUpper();
    if (words.size() == 1) return firstGrapheme(words.first()).toUpper();
    return firstGrapheme(email.trimmed()).toUpper();
}

AppUser userFromProfile(const AppUser& profile, const AppUser& current, const QString& name) {
    if (!profile.id.isEmpty()) return profile;
    return current.copyWith({.name = name});
}

}  // namespace tavirelo::account::profile

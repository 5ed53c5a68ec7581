/*
 * Opens a stream address in VLC or PotPlayer. externalOpenPlan() first decides, from system and
 * player alone, which way applies; ExternalPlayerLauncher::open() then carries that plan out
 * through the functions in routines_ and reports the outcome as an ExternalOpenResult, which
 * externalOpenMessage() turns into the text for the user. The launcher reaches the system through
 * these replaceable functions, so its decisions do not depend on the real machine.
 */
#include "core/external/external_player.h"

#include "core/external/external_link.h"
#include "platform/detached_process.h"
#include "platform/shell_open.h"

#include <exception>

namespace tavirelo::external {

namespace {

// Used to ask which kind of plan a player gets; it is not handed to a player.
const QString kPlaceholderAddress = QStringLiteral("https://example.invalid/a.mkv");

// Blanks, quotes and control characters would let the address end the scheme URL early or add an argument.
bool safeInsideUrl(const QString& address) {
    for (const QChar c : address) {
        if (c.isSpace() || c == u'"' || c == u'\'' || c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
        // The category test adds what the line above lets through, such as the invisible
        // zero-width space U+200B, a format character that isSpace() does not report.
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) return false;
    }
    return true;
}

}  // namespace

QString externalPlayerLabel(ExternalPlayer player) {
    return player == ExternalPlayer::vlc ? QStringLiteral("VLC") : QStringLiteral("PotPlayer");
}

// Touches no file and starts nothing, so externalPlayerSupported() can call it just to look at the
// kind of plan.
OpenPlan externalOpenPlan(TargetPlatform platform, ExternalPlayer player, const QString& address) {
    if (player == ExternalPlayer::vlc) {
        if (platform == TargetPlatform::windows) return ExecutablePlan{address};
        return SearchPathPlan{address};
    }
    if (platform == TargetPlatform::windows) return UrlSchemePlan{QStringLiteral("potplayer://") + address};
    return UnsupportedPlan{};
}

bool externalPlayerSupported(TargetPlatform platform, ExternalPlayer player) {
    return !std::holds_alternative<UnsupportedPlan>(externalOpenPlan(platform, player, kPlaceholderAddress));
}

bool externalPlayerSupported(ExternalPlayer player) { return externalPlayerSupported(currentPlatform(), player); }

QString externalOpenMessage(ExternalPlayer player, ExternalOpenResult result) {
    const QString label = externalPlayerLabel(player);
    switch (result) {
    case ExternalOpenResult::opened:
        return QStringLiteral("Đã mở bằng ") + label;
    case ExternalOpenResult::notInstalled:
        // One arg() call fills both places marked %1.
        return QStringLiteral("Máy chưa cài %1. Cài %1 rồi thử lại, hoặc sao chép link.").arg(label);
    case ExternalOpenResult::unsupported:
        return label + QStringLiteral(" không hỗ trợ trên thiết bị này");
    case ExternalOpenResult::failed:
        break;
    }
    // Serves the failed result, which leaves the switch by its break.
    return QStringLiteral("Không mở được %1. Hãy sao chép link rồi dán vào player.").arg(label);
}

QStringList vlcCandidates(const EnvironmentReader& environment) {
    QStringList candidates;
    // The order is the order of preference. In a 32-bit process "ProgramFiles" names the x86
    // folder and "ProgramW6432" the 64-bit one; where two variables name the same folder, the
    // candidate is listed twice, which costs one more file check.
    for (const char* name : {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432", "LOCALAPPDATA"}) {
        const QString folder = environment(QString::fromLatin1(name));
        if (!folder.isEmpty())
            candidates.append(joinPath(TargetPlatform::windows, folder, QStringLiteral("VideoLAN\\VLC\\vlc.exe")));
    }
    return candidates;
}

// The values follow the field order of Routines: platform, startDetached, launchUri, fileExists,
// environment.
ExternalPlayerLauncher::ExternalPlayerLauncher()
    : routines_{currentPlatform(),
                [](const QString& program, const QStringList& arguments) {
                    std::vector<std::string> list;
                    for (const QString& argument : arguments) list.push_back(argument.toStdString());
                    return platform::startDetachedProcess(program.toStdString(), list, {}).started;
                },
                [](const QString& uri) { return platform::openWithRegisteredHandler(uri.toStdString()); }, systemFileExists(),
                systemEnvironment()} {}

// Expects one of the two VLC plans, since open() has dealt with the others before the call. Any
// plan but SearchPathPlan goes through the Windows candidates.
std::optional<QString> ExternalPlayerLauncher::findVlc(const OpenPlan& plan) const {
    if (std::holds_alternative<SearchPathPlan>(plan))
        return findOnSearchPath(routines_.platform, QStringLiteral("vlc"), routines_.environment, routines_.fileExists);
    for (const QString& candidate : vlcCandidates(routines_.environment))
        if (routines_.fileExists(candidate)) return candidate;
    return std::nullopt;
}

ExternalOpenResult ExternalPlayerLauncher::open(ExternalPlayer player, const QString& address) const {
    try {
        // Only the service's stream addresses are handed on: never a local file or an option-like text.
        if (!isHttpsAddress(address)) return ExternalOpenResult::failed;
        const OpenPlan plan = externalOpenPlan(routines_.platform, player, address);
        if (std::holds_alternative<UnsupportedPlan>(plan)) return ExternalOpenResult::unsupported;
        if (const auto* scheme = std::get_if<UrlSchemePlan>(&plan)) {
            // Needed for this plan because the address becomes part of a longer URL; VLC gets it
            // as a separate element of the argument list.
            if (!safeInsideUrl(address)) return ExternalOpenResult::failed;
            // A refusal is read as no application being registered for the scheme. For VLC the two
            // cases stay apart: no program found is notInstalled, a found one that does not start
            // is failed.
            return routines_.launchUri(scheme->url) ? ExternalOpenResult::opened
                                                                              : ExternalOpenResult::notInstalled;
        }
        const std::optional<QString> vlc = findVlc(plan);
        if (!vlc) return ExternalOpenResult::notInstalled;
        return routines_.startDetached(*vlc, {address}) ? ExternalOpenResult::opened : ExternalOpenResult::failed;
    } catch (const std::exception&) {
        // Also takes std::bad_function_call, thrown when a Routines field was left empty.
        return ExternalOpenResult::failed;
    }
}

}  // namespace tavirelo::external

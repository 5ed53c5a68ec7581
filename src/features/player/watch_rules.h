#pragma once

// The rules of the watch screen: which of an episode's sources can be played, the request the player screen
// shows, the quality menu and its labels, which source to fall back to after a decoder, network or playback
// error, the next episode, the preferred audio track, and the titles of failures. Pure functions: they never
// fail, and empty lists give none, the empty choice or the "auto" entry alone.
//
//     const QList<PlaySource> sources = playSourcesOf(episode);
//     const VariantSelection selection = selectVariant(caps, deviceKind, sources, preferences);
//     if (const auto fallback = decodeFallbackSource(*selection.selected, selection)) switchTo(*fallback);

#include "core/player/play_grant.h"
#include "core/player/variant_selection.h"
#include "core/settings/app_settings.h"
#include "data/catalog/movie_detail.h"

namespace tavirelo::player {

// The episode's sources of kind exactly "mkv" or "hls" with an id, in order.
QList<PlaySource> playSourcesOf(const Episode& episode);
// The HLS sources, in order: what viewers without VIP may watch.
QList<PlaySource> freeWatchSources(const QList<PlaySource>& sources);

// "auto" first ("Tự động", or "Tự động · " and the first recommended option's label), then every option
// that is not unsupported.
QList<PlayerVariantOption> playerVariantOptions(const VariantSelection& selection);
// "HDR · 4K · 60 FPS · 2,35 GB · Màn hình chỉ hỗ trợ 50 Hz", "HLS · 1080p · phụ đề chỉnh được".
QString variantOptionLabel(const VariantOption& option);
// The remembered choice for a menu entry; the empty choice for "auto" or an unknown id. The frame rate is
// part of the choice only when the list offers a high frame rate (48 or more).
VariantChoice choiceForOption(const QString& id, const QList<PlaySource>& sources);
// Whether picking that entry means the viewer prefers high frame rates; none when the pick says nothing
// about it ("auto", no high-frame-rate source, unknown id).
std::optional<bool> highFrameRatePreferenceAfter(const QString& id, const QList<PlaySource>& sources);

// How hard a source is to decode: pixels × frame rate (24 when unknown, within 12..240), × 1.15 for HEVC,
// × 1.3 beyond SDR; without dimensions its average bit rate in kbps × 100.
double decodeDifficulty(const PlaySource& source);
// The hardest supported source that is strictly easier than the failing one; the earlier on a tie.
std::optional<PlaySource> decodeFallbackSource(const PlaySource& failing, const VariantSelection& selection);
// The smallest supported source with a known size below this one's; none when this one's size is unknown.
std::optional<PlaySource> lighterSourceThan(const PlaySource& source, const VariantSelection& selection);
// Lighter, else easier to decode, else the first other supported source.
std::optional<PlaySource> errorFallbackSource(const PlaySource& failing, const VariantSelection& selection);
// The service should pick the source itself: nothing selected, or Dolby Vision without a known profile,
// unless the selection is the viewer's remembered pick.
bool needsServerPick(const VariantSelection& selection);

// The episode after that one in the title's order; none for the last or an unknown id.
std::optional<Episode> nextEpisodeOf(const MovieDetail& detail, const QString& episodeId);
// With dub preferred, the best voice-over track (the earliest on equal score); none otherwise.
std::optional<AudioTrackInfo> preferredAudioTrackFor(const QList<AudioTrackInfo>& tracks,
                                                     settings::PreferredAudio preferred);
// The frame-rate matching the engine is told: none when the setting leaves it to the device.
std::optional<bool> matchFrameRateArg(const settings::AppSettings& settings, bool deviceDefault);

QString mirrorSwitchedMessage(const PlayMirror& mirror);
// The title over a failure to start, by its code.
QString playFailedTitle(const QString& code);
// "NETWORK" and "TIMEOUT".
bool isNetworkCode(const std::optional<QString>& code);
// The detail under a VIP refusal: the message, then " VIP hết hạn ngày dd/MM/yyyy." (local time) when the
// refusal names the expiry.
QString vipRequiredDetail(const QString& message, const std::optional<QDateTime>& expiry);

}  // namespace tavirelo::player

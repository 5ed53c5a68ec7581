#pragma once

// The guards every address and subtitle file passes before an engine opens it.

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tavirelo::player {

// An https address (any host and port), or a plain-http address of a loopback server on 127.0.0.1 with an
// explicit port other than 80 and an absolute path. Refuses whitespace, backslashes, control characters,
// user information and every other scheme or host.
bool isAllowedPlaybackUrl(const QString& text);

// libavformat's protocol whitelist for a stream that starts at `firstUrl` ("protocol_whitelist=[...]"): the
// secure protocols given, and plain http only when the stream itself starts on plain http (which the guard
// above allows only for this machine's loopback server), so that nothing it names reads from the network in
// the clear.
QString mediaProtocolWhitelist(const QString& firstUrl, const QString& secureProtocols);

// The folder where the subtitle pipeline writes the files it makes: "tavirelo-sub" in the system's
// temporary folder.
QString appSubtitleFolder();

// The shape of a file name the subtitle pipeline gives: an absolute drive or root path whose last two parts
// are "tavirelo-sub" and "sub-<digits>-<digits>.ass", without "." or ".." parts.
bool hasAppSubtitleFileShape(const QString& path);

// A subtitle file the app wrote itself: the shape above, and its folder, once links are resolved, is one of
// the app's own subtitle folders (a folder elsewhere that only carries the same name does not count).
bool isAppSubtitleFile(const QString& path, const QStringList& appFolders = {appSubtitleFolder()});

}  // namespace tavirelo::player

#pragma once

// The parts of the Windows toasts that the win tests check on their own: the toast document, and the
// Start-menu shortcut that carries the app id (Windows shows a desktop program's toasts only for an app id
// that a shortcut of the Start menu carries).

#include <optional>
#include <string>

namespace tavirelo::platform {

// The toast's XML: the title and the body as text (escaped), the click's launch argument, the default sound.
std::wstring ToastDocument(const std::wstring& title, const std::wstring& body, const std::wstring& launch);

// Makes "<folder>\<appId>.lnk" to target carrying appId unless one carrying it is there; "" or the error.
std::string EnsureAppShortcut(const std::wstring& folder, const std::wstring& target, const std::wstring& appId);

// The app id that the shortcut carries; none when it cannot be read or carries none.
std::optional<std::wstring> ShortcutAppId(const std::wstring& shortcut);

}  // namespace tavirelo::platform

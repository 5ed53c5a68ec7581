#pragma once

// The Win32 pieces of the host's start-up that tests call directly.

#include <string>
#include <vector>

namespace tavirelo::platform {

// UTF-16 before the first NUL (at most 32,767 units) as UTF-8; empty for null, for an empty text and for
// text that is not valid UTF-16 (an unpaired surrogate, or a pair cut at the limit).
std::string Utf8FromUtf16(const wchar_t* text);

// GetCommandLineW split like the C runtime does, without the program name; empty when the split fails.
std::vector<std::string> GetCommandLineArguments();

// A new console with standard output and standard error on it; nothing when none can be allocated.
void CreateAndAttachConsole();

}  // namespace tavirelo::platform

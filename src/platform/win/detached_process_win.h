#pragma once

// The Win32 pieces of the detached start that tests call directly.

#include <string>
#include <vector>

namespace tavirelo::platform {

// UTF-16 of UTF-8 text; empty when the text is not valid UTF-8.
std::wstring Utf16FromUtf8(const std::string& text);

// The command line CreateProcessW is given: the program and each argument quoted so that
// CommandLineToArgvW (and the C runtime) split it back into exactly these texts.
std::wstring BuildCommandLine(const std::wstring& program, const std::vector<std::wstring>& arguments);

}  // namespace tavirelo::platform

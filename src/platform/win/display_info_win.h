#pragma once

#include "platform/display_info.h"

#include <windows.h>

#include <string>

namespace tavirelo::platform {

// The DXGI description of the output that shows the window's monitor.
DisplayInfo QueryDisplayInfo(HWND window);

// UTF-16 as UTF-8, without validation; empty when nothing converts.
std::string WideToUtf8(const std::wstring& text);

}  // namespace tavirelo::platform

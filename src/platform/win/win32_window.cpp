// The host's top-level window: class registration shared by every window object, DPI-scaled creation,
// the dark title bar, and the child content that fills the client area.

#include "platform/win/win32_window.h"

#include "platform/single_instance.h"

#include <dwmapi.h>
#include <shellscalingapi.h>

namespace tavirelo::platform {
namespace {

constexpr int kProgramIcon = 101;
constexpr wchar_t kThemeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr wchar_t kLightThemeValue[] = L"AppsUseLightTheme";
// Older SDK headers lack the name; the value is the one Windows 10 20H1 and later read.
constexpr DWORD kUseImmersiveDarkMode = 20;
constexpr double kBaseDpi = 96.0;

// Counts Win32Window objects, whether or not they have a window at the moment.
int liveWindows = 0;

// Registers the main window class once, and unregisters it when the last window object goes.
class WindowClassRegistrar {
public:
    static WindowClassRegistrar& instance() {
        static WindowClassRegistrar registrar;
        return registrar;
    }

    const wchar_t* windowClass() {
        if (!registered_) {
            WNDCLASSW windowClass{};
            windowClass.style = CS_HREDRAW | CS_VREDRAW;
            windowClass.lpfnWndProc = Win32Window::WndProc;
            windowClass.hInstance = GetModuleHandleW(nullptr);
            windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(kProgramIcon));
            windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            windowClass.lpszClassName = kMainWindowClassName;
            // A failure shows as a failed CreateWindowExW.
            RegisterClassW(&windowClass);
            registered_ = true;
        }
        return kMainWindowClassName;
    }

    void unregister() {
        UnregisterClassW(kMainWindowClassName, nullptr);
        // Cleared so that a later Create registers the class again.
        registered_ = false;
    }

private:
    bool registered_ = false;
};

double dpiScaleAt(Win32Window::Point origin) {
    HMONITOR monitor = MonitorFromPoint(POINT{origin.x, origin.y}, MONITOR_DEFAULTTONEAREST);
    UINT dpiX = 0;
    UINT dpiY = 0;
    if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY)) || dpiX == 0) return 1.0;
    return dpiX / kBaseDpi;
}

void enableNonClientDpiScaling(HWND window) {
    HMODULE user32 = LoadLibraryW(L"User32.dll");
    if (!user32) return;
    using EnableNonClientDpiScalingFunction = BOOL(WINAPI*)(HWND);
    // Looked up at run time, because Windows before 10 version 1607 lacks the function; there the
    // step is skipped.
    if (auto enable = reinterpret_cast<EnableNonClientDpiScalingFunction>(
            reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling")))) {
        enable(window);
    }
    FreeLibrary(user32);
}

}  // namespace

Win32Window::Win32Window() {
    ++liveWindows;
}

Win32Window::~Win32Window() {
    // Counted down before Destroy, which unregisters the class only when it finds zero. The
    // overrides of a subclass are already gone here, so OnDestroy and MessageHandler run in their
    // base versions.
    --liveWindows;
    Destroy();
}

bool Win32Window::Create(const std::wstring& title, Point origin, Size size) {
    // A second Create replaces the earlier window. OnDestroy runs here too, even when there was no
    // window.
    Destroy();
    const wchar_t* windowClass = WindowClassRegistrar::instance().windowClass();
    const double scale = dpiScaleAt(origin);
    // Position and size are both scaled: at 144 DPI, origin 10,10 and size 1280 by 720 become
    // 15,15 and 1920 by 1080. The last argument carries this object to WM_NCCREATE, which stores
    // the handle in window_ before the call returns.
    HWND window = CreateWindowExW(0, windowClass, title.c_str(), WS_OVERLAPPEDWINDOW, static_cast<int>(origin.x * scale),
                                  static_cast<int>(origin.y * scale), static_cast<int>(size.width * scale),
                                  static_cast<int>(size.height * scale), nullptr, nullptr, GetModuleHandleW(nullptr),
                                  this);
    if (!window) return false;
    UpdateTheme(window);
    return OnCreate();
}

bool Win32Window::Show() {
    return ShowWindow(window_, SW_SHOWNORMAL);
}

// DestroyWindow sends WM_DESTROY before it returns, and its handler calls Destroy again. An
// OnDestroy override therefore runs more than once for one window and must bear that.
void Win32Window::Destroy() {
    OnDestroy();
    if (window_) {
        DestroyWindow(window_);
        window_ = nullptr;
    }
    if (liveWindows == 0) WindowClassRegistrar::instance().unregister();
}

void Win32Window::SetChildContent(HWND content) {
    // Remembered so that WM_SIZE can keep it over the client area and WM_ACTIVATE can give it the
    // focus.
    childContent_ = content;
    SetParent(content, window_);
    const RECT area = GetClientArea();
    MoveWindow(content, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
    SetFocus(content);
}

RECT Win32Window::GetClientArea() const {
    RECT area{};
    GetClientRect(window_, &area);
    return area;
}

LRESULT CALLBACK Win32Window::WndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // The first message that carries the object's pointer. Earlier ones, such as WM_GETMINMAXINFO,
    // find no pointer in the user data and get the default handling below. Non-client scaling must
    // be switched on during this message to take effect.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
        auto* self = static_cast<Win32Window*>(create->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        enableNonClientDpiScaling(window);
        // Set before creation goes on, since the messages that follow reach MessageHandler, which
        // uses window_ for the client area.
        self->window_ = window;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    if (auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
        return self->MessageHandler(window, message, wparam, lparam);
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::MessageHandler(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_DESTROY:
        // The window is already going, so the handle is cleared first; Destroy then runs the hook
        // without calling DestroyWindow a second time.
        window_ = nullptr;
        Destroy();
        if (quitOnClose_) PostQuitMessage(0);
        return 0;
    case WM_DPICHANGED: {
        // Windows suggests a rectangle already scaled for the new DPI; taking it keeps the
        // window's apparent size when it moves between monitors.
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SIZE:
        // The first WM_SIZE messages can arrive during creation, before any content is set.
        if (childContent_) {
            const RECT area = GetClientArea();
            MoveWindow(childContent_, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
        }
        return 0;
    case WM_ACTIVATE:
        // The frame would otherwise hold the keyboard focus itself, and keys would not reach the
        // content.
        if (childContent_) SetFocus(childContent_);
        return 0;
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        UpdateTheme(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

std::optional<bool> AppsUseDarkTheme() {
    DWORD light = 0;
    DWORD size = sizeof(light);
    // The flag accepts only a DWORD, so a missing value and one of another type both give nothing.
    // The stored value says "light", hence the comparison with 0 for dark.
    if (RegGetValueW(HKEY_CURRENT_USER, kThemeKey, kLightThemeValue, RRF_RT_REG_DWORD, nullptr, &light, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return light == 0;
}

void UpdateTheme(HWND window) {
    const std::optional<bool> dark = AppsUseDarkTheme();
    if (!dark) return;
    // The attribute is read as a four-byte BOOL, so a one-byte bool would not do.
    const BOOL useDarkMode = *dark ? TRUE : FALSE;
    DwmSetWindowAttribute(window, kUseImmersiveDarkMode, &useDarkMode, sizeof(useDarkMode));
}

void BringForward(HWND window) {
    if (IsIconic(window)) {
        ShowWindow(window, SW_RESTORE);
    } else if (IsWindowVisible(window)) {
        ShowWindow(window, SW_SHOW);
    }
    // Windows may refuse this to a process that does not hold the foreground, and the result is
    // not checked.
    SetForegroundWindow(window);
}

}  // namespace tavirelo::platform

/*
 * Drives the base window class through creation, showing, resizing, closing and destruction, and
 * checks the theme setting and the resources built into the program. A recording subclass writes
 * its creation and destruction to a log, which shows that the hooks run in order and once per
 * window. The window class is shared by the window objects and is expected to be registered from
 * the first window until the last object is gone, so a test must not leave an object behind.
 */
#include "platform/single_instance.h"
#include "platform/win/win32_window.h"
#include "win_test.h"

#include <windows.h>

#include <string>
#include <vector>

using tavirelo::platform::AppsUseDarkTheme;
using tavirelo::platform::Win32Window;

namespace {

constexpr wchar_t kThemeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

// Writes the current user's own setting, where 0 stands for dark and 1 for light.
void setLightTheme(DWORD value) {
    RegSetKeyValueW(HKEY_CURRENT_USER, kThemeKey, L"AppsUseLightTheme", REG_DWORD, &value, sizeof(value));
}

void clearTheme() {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kThemeKey, L"AppsUseLightTheme");
}

bool classRegistered() {
    WNDCLASSW info{};
    return GetClassInfoW(GetModuleHandleW(nullptr), tavirelo::platform::kMainWindowClassName, &info) != 0;
}

// Owns something from OnCreate to OnDestroy, like the host's view, and records both; it can refuse creation
// like a view that failed to start.
class RecordingWindow : public Win32Window {
public:
    // The log is kept by reference, so it has to be declared before the window and outlive it.
    explicit RecordingWindow(std::vector<std::string>& log, bool createSucceeds = true)
        : log_(log), createSucceeds_(createSucceeds) {}
    // Destroy has to be called here and not left to the base destructor: by then this part of the
    // object is gone and a virtual call would no longer reach the OnDestroy below.
    ~RecordingWindow() override { Destroy(); }

protected:
    bool OnCreate() override {
        log_.push_back("create");
        // Set even when creation is then refused, so that what was taken is still given back in
        // OnDestroy.
        owns_ = true;
        return createSucceeds_;
    }
    void OnDestroy() override {
        // Makes a repeated call harmless: closing a window and later deleting its object logs one
        // destroy, not two.
        if (!owns_) return;
        owns_ = false;
        log_.push_back("destroy");
    }

private:
    std::vector<std::string>& log_;
    bool createSucceeds_;
    bool owns_ = false;
};

// Runs the messages already queued; true when one of them was WM_QUIT.
bool pumpSawQuit() {
    MSG message;
    bool quit = false;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // Notes the quit and carries on, so the queue is empty afterwards and nothing is left for
        // the next test.
        if (message.message == WM_QUIT) quit = true;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return quit;
}

}  // namespace

WIN_TEST(title_bar_theme_follows_apps_use_light_theme) {
    setLightTheme(0);
    WIN_CHECK(AppsUseDarkTheme() == true);
    setLightTheme(1);
    WIN_CHECK(AppsUseDarkTheme() == false);
    // With the value gone the answer has to be none, which is different from light. It also leaves
    // the setting absent for the tests that follow.
    clearTheme();
    WIN_CHECK(!AppsUseDarkTheme().has_value());
}

WIN_TEST(main_window_is_created_hidden_at_its_place_with_the_class_the_activation_finds) {
    std::vector<std::string> log;
    {
        RecordingWindow window(log);
        WIN_CHECK(window.Create(L"TAVIRELO", {10, 10}, {1280, 720}));
        HWND handle = window.GetHandle();
        WIN_CHECK(handle != nullptr);
        WIN_CHECK(!IsWindowVisible(handle));
        WIN_CHECK(FindWindowW(tavirelo::platform::kMainWindowClassName, nullptr) == handle);
        RECT outer{};
        GetWindowRect(handle, &outer);
        // The test prefix runs at 96 DPI: logical units are pixels, and the size is the outer size.
        WIN_CHECK(outer.left == 10 && outer.top == 10);
        WIN_CHECK(outer.right - outer.left == 1280 && outer.bottom - outer.top == 720);
        wchar_t title[32] = {};
        GetWindowTextW(handle, title, 32);
        WIN_CHECK(std::wstring(title) == L"TAVIRELO");
        // The result is not a sign of success: it is false for this hidden window, although the
        // next check finds it visible.
        WIN_CHECK(!window.Show());
        WIN_CHECK(IsWindowVisible(handle));
    }
    // The extra parentheses keep the macro from taking the comma inside the braces as the end of
    // its argument.
    WIN_CHECK((log == std::vector<std::string>{"create", "destroy"}));
    WIN_CHECK(!classRegistered());
}

WIN_TEST(failed_on_create_fails_create) {
    std::vector<std::string> log;
    // The false makes OnCreate refuse after it has run, and Create has to pass that on.
    RecordingWindow window(log, false);
    WIN_CHECK(!window.Create(L"TAVIRELO", {10, 10}, {640, 360}));
}

WIN_TEST(child_content_fills_the_client_area_and_follows_resizes) {
    std::vector<std::string> log;
    RecordingWindow window(log);
    WIN_CHECK(window.Create(L"TAVIRELO", {10, 10}, {800, 600}));
    // Starts as a window of its own without a parent, so being inside the frame afterwards is the
    // work of SetChildContent.
    HWND content = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    window.SetChildContent(content);
    // GA_PARENT gives the real parent, whereas GetParent gives the owner for a window with the
    // popup style.
    WIN_CHECK(GetAncestor(content, GA_PARENT) == window.GetHandle());
    auto contentFillsClientArea = [&] {
        RECT client = window.GetClientArea();
        RECT inner{};
        GetClientRect(content, &inner);
        // Client rectangles start at 0, 0, so right and bottom are already the width and height.
        return inner.right == client.right && inner.bottom == client.bottom;
    };
    WIN_CHECK(contentFillsClientArea());
    SetWindowPos(window.GetHandle(), nullptr, 0, 0, 1000, 700, SWP_NOZORDER | SWP_NOMOVE);
    WIN_CHECK(contentFillsClientArea());
}

WIN_TEST(closing_with_quit_on_close_destroys_once_posts_quit_and_the_last_object_unregisters_the_class) {
    std::vector<std::string> log;
    // Created with new so that the test decides when each object goes, apart from when its window
    // closes.
    auto* first = new RecordingWindow(log);
    auto* second = new RecordingWindow(log);
    WIN_CHECK(first->Create(L"TAVIRELO", {10, 10}, {640, 360}));
    WIN_CHECK(second->Create(L"TAVIRELO", {20, 20}, {640, 360}));
    first->SetQuitOnClose(true);
    // Empties the queue first, so that a quit seen later can only come from the close.
    pumpSawQuit();

    // SendMessageW returns after the close has been handled, so the handle can be checked at once;
    // the quit is a queued message and needs the pump.
    SendMessageW(first->GetHandle(), WM_CLOSE, 0, 0);
    WIN_CHECK(first->GetHandle() == nullptr);
    WIN_CHECK(pumpSawQuit());
    WIN_CHECK(classRegistered());  // the second window still uses it
    delete first;
    WIN_CHECK(classRegistered());
    delete second;
    WIN_CHECK(!classRegistered());
    // Four entries although the first window was both closed and deleted: the deletion added no
    // second destroy.
    WIN_CHECK((log == std::vector<std::string>{"create", "create", "destroy", "destroy"}));
}

WIN_TEST(program_resources_carry_the_version_and_the_class_icon) {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
    WIN_CHECK(size > 0);
    std::vector<char> data(size);
    WIN_CHECK(GetFileVersionInfoW(path, 0, size, data.data()));
    wchar_t* version = nullptr;
    UINT length = 0;
    // On success version points into data and is not a copy, so data has to stay alive while it is
    // read.
    WIN_CHECK(VerQueryValueW(data.data(), L"\\StringFileInfo\\040904e4\\ProductVersion",
                             reinterpret_cast<void**>(&version), &length));
    // The pointer is tested first because a string cannot be built from null when the lookup
    // failed.
    WIN_CHECK(version && std::wstring(version) == L"1.0.59+60");
    WIN_CHECK(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101)) != nullptr);
    WIN_CHECK(FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)) != nullptr);  // the manifest
}

WIN_TEST_MAIN()

// Windows toasts under wine: the toast document stays well-formed XML holding the service's text as it is,
// the Start-menu shortcut carries the app id, a system without a toast factory fails to prepare every time
// it is asked (it is asked again), and bringing the main window forward.

#include "platform/single_instance.h"
#include "platform/system_toasts.h"
#include "platform/win/system_toasts_win.h"
#include "win_temp_folder.h"
#include "win_test.h"

#include <windows.h>

#include <msxml2.h>
#include <objbase.h>
#include <shobjidl.h>

#include <filesystem>

using namespace tavirelo::platform;

namespace {

struct ComApartment {
    ComApartment() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~ComApartment() { CoUninitialize(); }
};

// The text of the index-th node (from 0) that the pattern selects, or none when the XML is not well-formed
// or has no such node; read by the system's own XML parser.
std::optional<std::wstring> SelectText(const std::wstring& xml, const wchar_t* pattern, long index = 0) {
    CLSID parserClass;
    if (FAILED(CLSIDFromProgID(L"Msxml2.DOMDocument.3.0", &parserClass))) return std::nullopt;
    IXMLDOMDocument* document = nullptr;
    if (FAILED(CoCreateInstance(parserClass, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                                reinterpret_cast<void**>(&document))))
        return std::nullopt;
    std::optional<std::wstring> text;
    BSTR source = SysAllocString(xml.c_str());
    VARIANT_BOOL loaded = VARIANT_FALSE;
    if (SUCCEEDED(document->loadXML(source, &loaded)) && loaded == VARIANT_TRUE) {
        BSTR query = SysAllocString(pattern);
        IXMLDOMNodeList* nodes = nullptr;
        if (document->selectNodes(query, &nodes) == S_OK && nodes) {
            IXMLDOMNode* node = nullptr;
            if (nodes->get_item(index, &node) == S_OK && node) {
                BSTR value = nullptr;
                if (SUCCEEDED(node->get_text(&value))) text = std::wstring(value, SysStringLen(value));
                SysFreeString(value);
                node->Release();
            }
            nodes->Release();
        }
        SysFreeString(query);
    }
    SysFreeString(source);
    document->Release();
    return text;
}

LRESULT CALLBACK PlainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

WIN_TEST(the_toast_document_is_well_formed_and_holds_the_text) {
    ComApartment com;
    const std::wstring body = L"Tập <12> của \"Kiếm Lai\" & 'Phàm Nhân' đã ra";
    const std::wstring document = ToastDocument(L"TAVIRELO", body, L"open:notifications");
    WIN_CHECK(SelectText(document, L"/toast/visual/binding/text", 0) == std::wstring(L"TAVIRELO"));
    WIN_CHECK(SelectText(document, L"/toast/visual/binding/text", 1) == body);
    WIN_CHECK(SelectText(document, L"/toast/@launch") == std::wstring(L"open:notifications"));
    // The parser does refuse what is not well-formed.
    WIN_CHECK(!SelectText(L"<toast><text>a < b & c</text></toast>", L"/toast/text"));
}

// Wine's shell link keeps no properties (its property store is a stub), so there the app id cannot be read
// back; the shortcut and its target are.
bool RunsUnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

std::wstring ShortcutTarget(const std::wstring& shortcut) {
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link))))
        return {};
    std::wstring target;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        wchar_t path[MAX_PATH] = {};
        if (SUCCEEDED(file->Load(shortcut.c_str(), STGM_READ)) && SUCCEEDED(link->GetPath(path, MAX_PATH, nullptr, 0)))
            target = path;
        file->Release();
    }
    link->Release();
    return target;
}

WIN_TEST(the_shortcut_is_written_and_read_back_with_its_app_id) {
    ComApartment com;
    const std::filesystem::path folder = wintest::freshTempFolder(L"tavirelo-shortcut-test");
    std::filesystem::create_directories(folder);
    const std::wstring shortcut = (folder / L"TAVIRELO.lnk").wstring();
    WIN_CHECK(!ShortcutAppId(shortcut));
    WIN_CHECK(EnsureAppShortcut(folder.wstring(), L"C:\\windows\\notepad.exe", L"TAVIRELO").empty());
    WIN_CHECK(_wcsicmp(ShortcutTarget(shortcut).c_str(), L"C:\\windows\\notepad.exe") == 0);
    if (RunsUnderWine()) std::printf("  wine: the app id is not kept by the shell link\n");
    else WIN_CHECK(ShortcutAppId(shortcut) == std::wstring(L"TAVIRELO"));
    // Made again when it is there without the id, kept when it carries it.
    WIN_CHECK(EnsureAppShortcut(folder.wstring(), L"C:\\windows\\notepad.exe", L"TAVIRELO").empty());
    WIN_CHECK(std::filesystem::exists(shortcut));
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

WIN_TEST(without_a_toast_factory_preparing_fails_each_time_it_is_asked) {
    ComApartment com;
    const std::unique_ptr<SystemToasts> toasts = createSystemToasts();
    const std::string first = toasts->prepare();
    const std::string second = toasts->prepare();
    std::printf("  prepare: %s\n", first.c_str());
    WIN_CHECK(!first.empty());
    WIN_CHECK(second == first);
    WIN_CHECK(!toasts->show("n-1", "x", [] {}).empty());
}

WIN_TEST(bringing_the_main_window_forward_restores_it) {
    WIN_CHECK(!bringWindowsAppToFront(nullptr));
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = PlainWindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kMainWindowClassName;
    WIN_CHECK(RegisterClassW(&windowClass) != 0);
    HWND window = CreateWindowW(kMainWindowClassName, L"TAVIRELO", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    WIN_CHECK(window != nullptr);
    ShowWindow(window, SW_SHOWMINIMIZED);
    WIN_CHECK(IsIconic(window));
    WIN_CHECK(bringWindowsAppToFront(nullptr));
    WIN_CHECK(!IsIconic(window));
    WIN_CHECK(IsWindowVisible(window));
    DestroyWindow(window);
    UnregisterClassW(kMainWindowClassName, GetModuleHandleW(nullptr));
}

WIN_TEST_MAIN()

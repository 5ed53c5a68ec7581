// Windows toasts for a desktop program: the process takes the app id "TAVIRELO", a Start-menu shortcut
// carries it (made when missing), and toasts go to the notifier of that id through WinRT (roapi, winstring),
// each an XML document built here. A click runs the toast's handler on a thread of WinRT's pool.

#include "platform/single_instance.h"
#include "platform/system_toasts.h"
#include "platform/win/detached_process_win.h"
#include "platform/win/system_toasts_win.h"
#include "platform/win/toast_interfaces.h"
#include "platform/win/win32_window.h"

#include <windows.h>

#include <knownfolders.h>
#include <objbase.h>
#include <propkey.h>
#include <propvarutil.h>
#include <roapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <atomic>
#include <cstdio>
#include <utility>

namespace tavirelo::platform {
namespace {

// Releases a COM pointer when it goes.
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() { reset(); }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    // The source is left null, so the reference is still released exactly once.
    ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        // Moving onto itself would otherwise release the pointer before taking it over.
        if (this != &other) {
            reset();
            p_ = std::exchange(other.p_, nullptr);
        }
        return *this;
    }
    void reset() {
        if (p_) p_->Release();
        p_ = nullptr;
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    // For out-parameters: the callee overwrites the slot with a reference it has already counted,
    // so the one held before must be released first.
    T** put() {
        reset();
        return &p_;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

// An HSTRING of a text, deleted when it goes.
class HString {
public:
    explicit HString(const std::wstring& text) {
        // On failure the value stays null, which WinRT reads as the empty string, so get() can be
        // passed on either way.
        if (FAILED(WindowsCreateString(text.c_str(), UINT32(text.size()), &value_))) value_ = nullptr;
    }
    ~HString() { WindowsDeleteString(value_); }
    HString(const HString&) = delete;
    HString& operator=(const HString&) = delete;
    HSTRING get() const { return value_; }

private:
    HSTRING value_ = nullptr;
};

// Names the failed step with its code in eight hex digits: step "Show" with E_FAIL gives "Show
// (0x80004005)". Text beyond 159 bytes is cut.
std::string Failure(const char* step, HRESULT result) {
    char text[160];
    std::snprintf(text, sizeof(text), "%s (0x%08lX)", step, static_cast<unsigned long>(result));
    return text;
}

// Goes over the source once, so the ampersands it inserts are not escaped again: a<b becomes
// a&lt;b. Quotes are covered because ToastDocument also puts text inside an attribute.
std::wstring XmlEscaped(const std::wstring& text) {
    std::wstring escaped;
    escaped.reserve(text.size());
    for (const wchar_t c : text) {
        switch (c) {
        case L'&': escaped += L"&amp;"; break;
        case L'<': escaped += L"&lt;"; break;
        case L'>': escaped += L"&gt;"; break;
        case L'"': escaped += L"&quot;"; break;
        case L'\'': escaped += L"&apos;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

// The Activated event's handler: runs the click once per click, from any thread (agile, so WinRT calls it
// directly).
class ActivatedHandler final : public toast::IToastActivatedHandler, public IAgileObject {
public:
    explicit ActivatedHandler(SystemToasts::Clicked onClicked) : onClicked_(std::move(onClicked)) {}

    // The object has two COM bases, each with its own IUnknown part. The casts pick the matching
    // pointer, and IUnknown is answered through the same base each time, since COM compares that
    // pointer to tell whether two interfaces belong to one object.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (!object) return E_POINTER;
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, __uuidof(toast::IToastActivatedHandler))) {
            *object = static_cast<toast::IToastActivatedHandler*>(this);
        } else if (IsEqualIID(id, IID_IAgileObject)) {
            *object = static_cast<IAgileObject*>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        // The caller receives a counted reference and must release it.
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because the object, and references_ with it, is gone after
        // the delete.
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE Invoke(toast::IToastNotification*, IInspectable*) override {
        // An empty callback is allowed and makes the click do nothing; calling an empty
        // std::function would throw. The callback runs on WinRT's thread, so it must do its own
        // hand-over to any other thread.
        if (onClicked_) onClicked_();
        return S_OK;
    }

private:
    // Starts at one for the code that creates the handler; show gives that reference up once the
    // event has been offered the handler.
    std::atomic<ULONG> references_{1};
    SystemToasts::Clicked onClicked_;
};

// Empty when Windows cannot name the module.
std::wstring ProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0) return {};
        // A path that does not fit is cut and reported with the full buffer size, so only a
        // smaller length proves it is complete. The buffer grows from 260 to 520, 1040 and so on
        // until then.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// KF_FLAG_CREATE makes the folder if it is missing; an empty result means the shell gave none.
std::wstring StartMenuPrograms() {
    PWSTR folder = nullptr;
    std::wstring path;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Programs, KF_FLAG_CREATE, nullptr, &folder))) path = folder;
    CoTaskMemFree(folder);
    return path;
}

// prepare must succeed before show, and a held notifier_ is the sign that it did. Both return an
// empty string for success, otherwise a text naming the step that failed.
class WindowsSystemToasts final : public SystemToasts {
public:
    std::string prepare() override {
        // Repeated calls are free after a success; after a failure the steps run again from the
        // start.
        if (notifier_) return {};
        // This one id goes to the process, the shortcut and the notifier. Windows uses it to tie
        // the toasts to the program, so the three must stay equal.
        const std::wstring appId = Utf16FromUtf8(kToastAppId);
        HRESULT result = SetCurrentProcessExplicitAppUserModelID(appId.c_str());
        if (FAILED(result)) return Failure("SetCurrentProcessExplicitAppUserModelID", result);
        const std::wstring programs = StartMenuPrograms();
        if (programs.empty()) return "Không tìm thấy thư mục Start menu";
        // Comes before the notifier, so that the id is already registered through the shortcut
        // when a toast is shown.
        if (std::string error = EnsureAppShortcut(programs, ProgramPath(), appId); !error.empty()) return error;
        const HString managerClass(L"Windows.UI.Notifications.ToastNotificationManager");
        ComPtr<toast::IToastNotificationManagerStatics> manager;
        result = RoGetActivationFactory(managerClass.get(), __uuidof(toast::IToastNotificationManagerStatics),
                                        manager.putVoid());
        if (FAILED(result)) return Failure("Windows không có ToastNotificationManager", result);
        const HString id(appId);
        result = manager->CreateToastNotifierWithId(id.get(), notifier_.put());
        if (FAILED(result)) return Failure("CreateToastNotifierWithId", result);
        return {};
    }

    // Builds the toast in stages: an XML document is filled, a notification is made from it, tag
    // and click handler are attached, and only then is it shown. Any failure but that of the tag
    // stops the sequence before anything appears.
    std::string show(const std::string& tag, const std::string& body, Clicked onClicked) override {
        if (!notifier_) return "Thông báo Windows chưa được chuẩn bị";
        ComPtr<IInspectable> instance;
        const HString documentClass(L"Windows.Data.Xml.Dom.XmlDocument");
        HRESULT result = RoActivateInstance(documentClass.get(), instance.put());
        if (FAILED(result)) return Failure("XmlDocument", result);
        ComPtr<toast::IXmlDocumentIO> input;
        // The same document object is asked for two interfaces: IXmlDocumentIO to parse the text,
        // then IXmlDocument, the form the notification factory takes.
        result = instance->QueryInterface(__uuidof(toast::IXmlDocumentIO), input.putVoid());
        if (FAILED(result)) return Failure("IXmlDocumentIO", result);
        const HString xml(ToastDocument(Utf16FromUtf8(kToastAppId), Utf16FromUtf8(body), L"open:notifications"));
        result = input->LoadXml(xml.get());
        if (FAILED(result)) return Failure("LoadXml", result);
        ComPtr<toast::IXmlDocument> document;
        result = instance->QueryInterface(__uuidof(toast::IXmlDocument), document.putVoid());
        if (FAILED(result)) return Failure("IXmlDocument", result);

        const HString toastClass(L"Windows.UI.Notifications.ToastNotification");
        ComPtr<toast::IToastNotificationFactory> factory;
        result = RoGetActivationFactory(toastClass.get(), __uuidof(toast::IToastNotificationFactory), factory.putVoid());
        if (FAILED(result)) return Failure("ToastNotification", result);
        ComPtr<toast::IToastNotification> notification;
        result = factory->CreateToastNotification(document.get(), notification.put());
        if (FAILED(result)) return Failure("CreateToastNotification", result);
        ComPtr<toast::IToastNotification2> tagged;
        // The tag is optional: without IToastNotification2, or if setting it fails, the toast is
        // still shown. Windows replaces an earlier toast of the program that has the same tag.
        if (SUCCEEDED(notification->QueryInterface(__uuidof(toast::IToastNotification2), tagged.putVoid()))) {
            const HString tagText(Utf16FromUtf8(tag));
            tagged->put_Tag(tagText.get());
        }
        auto* handler = new ActivatedHandler(std::move(onClicked));
        EventRegistrationToken token{};
        // Registered before Show, so that even an immediate click finds its handler.
        result = notification->add_Activated(handler, &token);
        // Drops the creator's reference on success and failure alike. If the event took the
        // handler it lives on with the notification; if not, this call deletes it.
        handler->Release();
        if (FAILED(result)) return Failure("add_Activated", result);
        result = notifier_->Show(notification.get());
        if (FAILED(result)) return Failure("Show", result);
        return {};
    }

private:
    ComPtr<toast::IToastNotifier> notifier_;
};

}  // namespace

// Takes plain text and escapes all three parts itself, so callers must not escape beforehand. The
// title is the first text element and the body the second.
std::wstring ToastDocument(const std::wstring& title, const std::wstring& body, const std::wstring& launch) {
    return L"<toast launch=\"" + XmlEscaped(launch) + L"\"><visual><binding template=\"ToastGeneric\"><text>" +
           XmlEscaped(title) + L"</text><text>" + XmlEscaped(body) + L"</text></binding></visual></toast>";
}

// Leaves a shortcut alone when it already carries the id; only the id is compared, not the target.
// A missing or unreadable shortcut gives nullopt, which equals no id, so it is written anew. COM
// must already be initialised on the calling thread, here and in ShortcutAppId.
std::string EnsureAppShortcut(const std::wstring& folder, const std::wstring& target, const std::wstring& appId) {
    const std::wstring shortcut = folder + L"\\" + appId + L".lnk";
    if (ShortcutAppId(shortcut) == appId) return {};
    ComPtr<IShellLinkW> link;
    HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.putVoid());
    if (FAILED(result)) return Failure("ShellLink", result);
    link->SetPath(target.c_str());
    ComPtr<IPropertyStore> properties;
    result = link->QueryInterface(IID_IPropertyStore, properties.putVoid());
    if (FAILED(result)) return Failure("IPropertyStore", result);
    PROPVARIANT value;
    result = InitPropVariantFromString(appId.c_str(), &value);
    if (FAILED(result)) return Failure("InitPropVariantFromString", result);
    // The id is a property of the link object in memory, so it must be set and committed before
    // Save writes the link to disk.
    result = properties->SetValue(PKEY_AppUserModel_ID, value);
    // Cleared before the result is looked at, so the copied string is freed on failure too.
    PropVariantClear(&value);
    if (SUCCEEDED(result)) result = properties->Commit();
    if (FAILED(result)) return Failure("PKEY_AppUserModel_ID", result);
    ComPtr<IPersistFile> file;
    result = link->QueryInterface(IID_IPersistFile, file.putVoid());
    if (SUCCEEDED(result)) result = file->Save(shortcut.c_str(), TRUE);
    if (FAILED(result)) return Failure("Không ghi được lối tắt Start menu", result);
    return {};
}

// Reads the id back from the link file. Nullopt stands for a missing file, a link that cannot be
// loaded and a link without a text id.
std::optional<std::wstring> ShortcutAppId(const std::wstring& shortcut) {
    if (GetFileAttributesW(shortcut.c_str()) == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    ComPtr<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.putVoid())))
        return std::nullopt;
    ComPtr<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, file.putVoid())) || FAILED(file->Load(shortcut.c_str(), STGM_READ)))
        return std::nullopt;
    ComPtr<IPropertyStore> properties;
    if (FAILED(link->QueryInterface(IID_IPropertyStore, properties.putVoid()))) return std::nullopt;
    PROPVARIANT value;
    // Leaves the value empty but valid, so that clearing it below also works when GetValue fails.
    PropVariantInit(&value);
    std::optional<std::wstring> appId;
    // GetValue also succeeds for a property that is not set and then returns an empty variant, so
    // the type must be checked before the string is read.
    if (SUCCEEDED(properties->GetValue(PKEY_AppUserModel_ID, &value)) && value.vt == VT_LPWSTR && value.pwszVal)
        appId = value.pwszVal;
    PropVariantClear(&value);
    return appId;
}

// The object comes back unprepared; show refuses until prepare has succeeded.
std::unique_ptr<SystemToasts> createSystemToasts() { return std::make_unique<WindowsSystemToasts>(); }

// Finds the window by its class name rather than through the argument, and returns false when no
// such window exists.
bool bringWindowsAppToFront(QWindow*) {
    HWND window = FindWindowW(kMainWindowClassName, nullptr);
    if (!window) return false;
    BringForward(window);
    return true;
}

}  // namespace tavirelo::platform

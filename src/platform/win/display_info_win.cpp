// Display information from DXGI: the output whose monitor shows the window, and its HDR description.

#include "platform/win/display_info_win.h"

#include <dxgi1_6.h>

namespace tavirelo::platform {
namespace {

// DXGI_COLOR_SPACE_RGB_FULL_G2084_NONE_P2020: Windows HDR is on for the output.
constexpr int kHdr10ColorSpace = 12;

// Owns one reference to a COM object and releases it at scope end, so the early returns below need
// no cleanup. It can't be copied, because two holders of a single reference would release it
// twice.
template <typename T>
class ComRef {
public:
    ComRef() = default;
    ~ComRef() {
        if (pointer_) pointer_->Release();
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;

    T* get() const { return pointer_; }
    T* operator->() const { return pointer_; }
    // For calls that store an already counted pointer. Dropping the old one first lets a loop
    // refill the same ComRef without leaking.
    T** put() {
        if (pointer_) pointer_->Release();
        pointer_ = nullptr;
        return &pointer_;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }

private:
    T* pointer_ = nullptr;
};

// The first output, adapters first and then outputs in index order, whose monitor is the given one.
bool findOutput(IDXGIFactory1* factory, HMONITOR monitor, ComRef<IDXGIOutput>& match, DXGI_OUTPUT_DESC& description) {
    ComRef<IDXGIAdapter1> adapter;
    for (UINT a = 0; factory->EnumAdapters1(a, adapter.put()) != DXGI_ERROR_NOT_FOUND; ++a) {
        if (!adapter.get()) continue;
        ComRef<IDXGIOutput> output;
        for (UINT o = 0; adapter->EnumOutputs(o, output.put()) != DXGI_ERROR_NOT_FOUND; ++o) {
            if (!output.get()) continue;
            DXGI_OUTPUT_DESC candidate{};
            if (SUCCEEDED(output->GetDesc(&candidate)) && candidate.Monitor == monitor) {
                description = candidate;
                // output and match each release the pointer when they end, so it needs a second
                // reference; without it, match would dangle once this function returns.
                output->AddRef();
                *match.put() = output.get();
                return true;
            }
        }
    }
    return false;
}

}  // namespace

// The length is passed explicitly, so no terminator is counted or written. The first call measures
// and the second fills: "é" is one UTF-16 unit and becomes 2 bytes.
std::string WideToUtf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return {};
    std::string utf8(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}

DisplayInfo QueryDisplayInfo(HWND window) {
    DisplayInfo info;
    // A window outside all displays still gets the nearest monitor.
    HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
    if (!monitor) {
        info.error = "MonitorFromWindow failed";
        return info;
    }
    ComRef<IDXGIFactory1> factory;
    if (FAILED(CreateDXGIFactory1(__uuidof(IDXGIFactory1), factory.putVoid()))) {
        info.error = "CreateDXGIFactory1 failed";
        return info;
    }
    ComRef<IDXGIOutput> output;
    DXGI_OUTPUT_DESC description{};
    if (!findOutput(factory.get(), monitor, output, description)) {
        info.error = "no DXGI output for window monitor";
        return info;
    }
    // Stored before the IDXGIOutput6 steps, so a failure there still tells which display was
    // matched.
    info.deviceName = WideToUtf8(description.DeviceName);
    ComRef<IDXGIOutput6> output6;
    if (FAILED(output->QueryInterface(__uuidof(IDXGIOutput6), output6.putVoid()))) {
        info.error = "IDXGIOutput6 not available";
        return info;
    }
    DXGI_OUTPUT_DESC1 extended{};
    if (FAILED(output6->GetDesc1(&extended))) {
        info.error = "GetDesc1 failed";
        return info;
    }
    // Set only after every step succeeded; the earlier returns give their reason in error instead.
    info.found = true;
    // A display that supports HDR but has it turned off reports another color space, so this is
    // the current state, not the capability.
    info.hdrActive = extended.ColorSpace == kHdr10ColorSpace;
    info.bitsPerColor = static_cast<std::int32_t>(extended.BitsPerColor);
    info.maxLuminance = extended.MaxLuminance;
    info.minLuminance = extended.MinLuminance;
    info.maxFullFrameLuminance = extended.MaxFullFrameLuminance;
    return info;
}

// Goes up to the top-level window first, so the monitor is chosen by the whole window's position
// and not by that of a child view.
DisplayInfo queryDisplayInfo(std::uintptr_t window) {
    HWND view = reinterpret_cast<HWND>(window);
    HWND root = GetAncestor(view, GA_ROOT);
    return QueryDisplayInfo(root ? root : view);
}

}  // namespace tavirelo::platform

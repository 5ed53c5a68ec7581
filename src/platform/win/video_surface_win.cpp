// Win32 video surfaces: a disabled clip child of the view window and a host child inside it, both of classes
// registered once per process, black, never activated and transparent to hit tests.

#include "platform/video_surface.h"

#include <windows.h>

namespace tavirelo::platform {
namespace {

constexpr wchar_t kClipClass[] = L"TAVIRELO_HDR_VIDEO_CLIP";
constexpr wchar_t kHostClass[] = L"TAVIRELO_HDR_VIDEO_HOST";
// Longest class name read back, without the terminator; both names above have 23 characters.
constexpr int kClassNameLength = 64;

bool classesRegistered = false;

struct HostChildren {
    HWND host;
    RECT area;
};

// libmpv's windows inside the host may belong to another thread: the resize is posted, not waited for.
BOOL CALLBACK ResizeHostChildren(HWND child, LPARAM context) {
    const auto* children = reinterpret_cast<const HostChildren*>(context);
    // EnumChildWindows also walks grandchildren, so only direct children of the host are stretched
    // to its size; deeper windows are left to their own parents.
    if (GetParent(child) == children->host) {
        SetWindowPos(child, nullptr, 0, 0, children->area.right - children->area.left,
                     children->area.bottom - children->area.top, SWP_ASYNCWINDOWPOS | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    return TRUE;
}

LRESULT CALLBACK VideoSurfaceWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_SIZE: {
        wchar_t className[kClassNameLength + 1] = {};
        GetClassNameW(window, className, kClassNameLength + 1);
        // Both classes share this procedure, and only the host passes its size on. The clip must
        // not, or it would resize the host, which setGeometry places on its own and which may be
        // larger than the clip.
        if (lstrcmpW(className, kHostClass) == 0) {
            HostChildren children{window, {}};
            GetClientRect(window, &children.area);
            // The enumeration ends before this call returns, so a pointer to the local struct is
            // enough.
            EnumChildWindows(window, ResizeHostChildren, reinterpret_cast<LPARAM>(&children));
        }
        return 0;
    }
    case WM_ERASEBKGND: {
        RECT area{};
        GetClientRect(window, &area);
        FillRect(reinterpret_cast<HDC>(wparam), &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        // Nonzero tells Windows that the background is already erased.
        return 1;
    }
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    // Sends the hit test on to the windows of the same thread that lie beneath, so the view under
    // the video keeps the mouse.
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

bool registerClass(const wchar_t* name) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = VideoSurfaceWndProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = name;
    // A class that already exists counts as success. When the clip class was registered but the
    // host class failed, the retry meets the clip class again and must get past it.
    return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// A failed registration leaves the flag clear so that the next surface tries again.
bool ensureClasses() {
    if (classesRegistered) return true;
    if (!registerClass(kClipClass) || !registerClass(kHostClass)) return false;
    classesRegistered = true;
    return true;
}

class Win32VideoSurface final : public VideoSurface {
public:
    explicit Win32VideoSurface(HWND parent) : parent_(parent) {}
    ~Win32VideoSurface() override { destroy(); }

    bool create() override {
        if (host_) return true;
        if (!parent_ || !ensureClasses()) return false;
        HINSTANCE instance = GetModuleHandleW(nullptr);
        // Created without WS_VISIBLE and one pixel in size: nothing shows until setGeometry. The
        // host has WS_VISIBLE, but appears only together with the clip. Disabling the clip also
        // keeps input from the windows inside it.
        clip_ = CreateWindowExW(WS_EX_NOPARENTNOTIFY, kClipClass, L"",
                                WS_CHILD | WS_DISABLED | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 1, 1, parent_,
                                nullptr, instance, nullptr);
        if (!clip_) return false;
        host_ = CreateWindowExW(WS_EX_NOPARENTNOTIFY, kHostClass, L"",
                                WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 1, 1, clip_, nullptr,
                                instance, nullptr);
        // Undone so that both handles are set or both are null; setGeometry checks only the clip,
        // and a later create() starts afresh.
        if (!host_) {
            DestroyWindow(clip_);
            clip_ = nullptr;
            return false;
        }
        return true;
    }

    // Both rectangles are in the parent's client coordinates. The clip window covers their
    // intersection, and the host keeps the full video size, shifted inside it. With video 0,0 to
    // 1920,1080 and clip 100,50 to 1000,800, the clip window is 900 by 750 at 100,50 and the host
    // 1920 by 1080 at -100,-50.
    void setGeometry(const SurfaceRect& video, const SurfaceRect& clip, bool visible) override {
        if (!clip_) return;
        const RECT videoRect{video.left, video.top, video.right, video.bottom};
        const RECT clipRect{clip.left, clip.top, clip.right, clip.bottom};
        RECT shown{};
        // IntersectRect also gives zero when a rectangle is empty or the two merely touch, which
        // hides the video as well.
        if (!visible || !IntersectRect(&shown, &videoRect, &clipRect)) {
            ShowWindow(clip_, SW_HIDE);
            return;
        }
        // The host moves first, so that the clip does not appear with the video at its old place.
        SetWindowPos(host_, nullptr, video.left - shown.left, video.top - shown.top, video.right - video.left,
                     video.bottom - video.top, SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(clip_, HWND_TOP, shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top,
                     SWP_SHOWWINDOW | SWP_NOACTIVATE);
    }

    std::uintptr_t hostWindow() const override { return reinterpret_cast<std::uintptr_t>(host_); }

private:
    // Destroying the clip window takes the host window and everything inside it along.
    void destroy() {
        // DestroyWindow works only on the thread that created the window, so the surface must be
        // destroyed there.
        if (clip_) DestroyWindow(clip_);
        clip_ = nullptr;
        host_ = nullptr;
    }

    HWND parent_;
    HWND clip_ = nullptr;
    HWND host_ = nullptr;
};

}  // namespace

std::unique_ptr<VideoSurface> createVideoSurface(std::uintptr_t parent) {
    // Makes no window yet: create() does, and it returns false for a zero parent.
    return std::make_unique<Win32VideoSurface>(reinterpret_cast<HWND>(parent));
}

}  // namespace tavirelo::platform

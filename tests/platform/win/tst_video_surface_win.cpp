/*
 * Checks the pair of native windows behind a video surface: an outer clip window that shows the
 * visible part and a host window inside it that has the size of the whole video. The tests reach
 * the clip as the host's parent and compare both places in their parents' client coordinates. The
 * view is declared before its surfaces, so they are destroyed while their parent window still
 * exists.
 */
#include "platform/video_surface.h"
#include "win_test.h"

#include <windows.h>

#include <memory>

using tavirelo::platform::SurfaceRect;
using tavirelo::platform::VideoSurface;

namespace {

HWND asWindow(std::uintptr_t handle) {
    return reinterpret_cast<HWND>(handle);
}

// The view window the surfaces live in.
class View {
public:
    View() {
        window_ = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 1280, 720, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~View() { DestroyWindow(window_); }
    HWND handle() const { return window_; }
    // Gives null when the windows could not be created, so a surface returned from here has a host
    // window.
    std::unique_ptr<VideoSurface> surface() const {
        auto surface = tavirelo::platform::createVideoSurface(reinterpret_cast<std::uintptr_t>(window_));
        return surface->create() ? std::move(surface) : nullptr;
    }

private:
    HWND window_;
};

// A window's rectangle in its parent's client coordinates.
RECT placeInParent(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    // A RECT is two points in a row, so mapping 2 points from the screen (null) converts both
    // corners at once.
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Shown itself, whatever its (hidden) top-level window is.
bool shown(HWND window) {
    // IsWindowVisible would also ask the ancestors, and the view is never shown, so it would be
    // false for every surface; the style bit tells the window's own state.
    return (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

bool placedAt(HWND window, int x, int y, int width, int height) {
    const RECT rect = placeInParent(window);
    return rect.left == x && rect.top == y && rect.right - rect.left == width && rect.bottom - rect.top == height;
}

}  // namespace

WIN_TEST(a_new_surface_is_a_hidden_disabled_clip_window_around_a_host_window) {
    View view;
    auto surface = view.surface();
    WIN_CHECK(surface != nullptr);
    HWND host = asWindow(surface->hostWindow());
    HWND clip = GetParent(host);
    WIN_CHECK(GetParent(clip) == view.handle());
    WIN_CHECK(!shown(clip));
    WIN_CHECK(!IsWindowEnabled(clip));
    // HTTRANSPARENT passes the mouse on to the window of the same thread below, so the video does
    // not swallow input meant for the view.
    WIN_CHECK(SendMessageW(host, WM_NCHITTEST, 0, 0) == HTTRANSPARENT);
    WIN_CHECK(SendMessageW(clip, WM_NCHITTEST, 0, 0) == HTTRANSPARENT);
    WIN_CHECK(SendMessageW(host, WM_MOUSEACTIVATE, 0, 0) == MA_NOACTIVATE);
    WIN_CHECK(surface->create());  // a second create keeps the windows
    WIN_CHECK(asWindow(surface->hostWindow()) == host);
}

WIN_TEST(geometry_shows_the_visible_part_and_places_the_video_inside_it) {
    View view;
    auto surface = view.surface();
    HWND host = asWindow(surface->hostWindow());
    HWND clip = GetParent(host);

    // Rectangles are given by their edges, first the video, then the clip. The overlap runs from
    // 100 to 800 and from 50 to 600, so the clip window is 700 by 550. The host moves by 0 - 100
    // and 0 - 50 to keep the video where it was in the view.
    surface->setGeometry({0, 0, 1920, 1080}, {100, 50, 800, 600}, true);
    WIN_CHECK(shown(clip));
    WIN_CHECK(placedAt(clip, 100, 50, 700, 550));
    WIN_CHECK(placedAt(host, -100, -50, 1920, 1080));

    // A clip larger than the video shows exactly the video.
    surface->setGeometry({200, 100, 840, 460}, {0, 0, 1280, 720}, true);
    // The video is 840 - 200 = 640 wide and 460 - 100 = 360 high and lies wholly inside the clip,
    // so the host needs no offset.
    WIN_CHECK(placedAt(clip, 200, 100, 640, 360));
    WIN_CHECK(placedAt(host, 0, 0, 640, 360));

    // Touching rectangles leave nothing to show; the host keeps its place.
    surface->setGeometry({0, 0, 100, 100}, {100, 0, 200, 100}, true);
    // The video ends at x 100 where the clip begins, which gives an overlap of width 0.
    WIN_CHECK(!shown(clip));
    WIN_CHECK(placedAt(host, 0, 0, 640, 360));

    surface->setGeometry({0, 0, 640, 360}, {0, 0, 640, 360}, true);
    WIN_CHECK(shown(clip));
    // The same overlapping rectangles as before: only the flag hides the surface now.
    surface->setGeometry({0, 0, 640, 360}, {0, 0, 640, 360}, false);
    WIN_CHECK(!shown(clip));
}

WIN_TEST(resizing_the_host_resizes_its_children_but_not_deeper_windows) {
    View view;
    auto surface = view.surface();
    HWND host = asWindow(surface->hostWindow());
    HINSTANCE instance = GetModuleHandleW(nullptr);
    HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, host, nullptr, instance, nullptr);
    HWND grandchild =
        CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, child, nullptr, instance, nullptr);

    surface->setGeometry({0, 0, 800, 450}, {0, 0, 800, 450}, true);
    // The direct child grows from 10 by 10 to the size of the host; the grandchild below must keep
    // its 5 by 5, as its layout belongs to the child.
    WIN_CHECK(placedAt(child, 0, 0, 800, 450));
    WIN_CHECK(placedAt(grandchild, 0, 0, 5, 5));
}

WIN_TEST(surfaces_share_the_classes_and_destruction_removes_their_windows) {
    View view;
    auto first = view.surface();
    auto second = view.surface();
    WIN_CHECK(first && second);
    // Both handles are taken now because the surface cannot be asked for them once it is
    // destroyed.
    HWND host = asWindow(first->hostWindow());
    HWND clip = GetParent(host);
    first.reset();
    WIN_CHECK(!IsWindow(host));
    WIN_CHECK(!IsWindow(clip));
    WIN_CHECK(IsWindow(asWindow(second->hostWindow())));

    // Without a parent nothing is created, and placing it does nothing.
    auto orphan = tavirelo::platform::createVideoSurface(0);
    WIN_CHECK(!orphan->create());
    WIN_CHECK(orphan->hostWindow() == 0);
    // There is no window to look at here; the call only has to return.
    orphan->setGeometry({0, 0, 10, 10}, {0, 0, 10, 10}, true);
}

WIN_TEST_MAIN()

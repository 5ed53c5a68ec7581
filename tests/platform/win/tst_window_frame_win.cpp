// The main window's frame on Windows, with a real Qt view window inside, under wine.

#include "platform/single_instance.h"
#include "platform/window_frame.h"
#include "win_test.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>

#include <windows.h>

#include <memory>

using tavirelo::platform::createWindowFrame;
using tavirelo::platform::kMainWindowClassName;

namespace {

std::unique_ptr<QWindow> makeView() {
    auto view = std::make_unique<QWindow>();
    view->setTitle(QStringLiteral("TAVIRELO"));
    view->setGeometry(10, 10, 640, 360);
    return view;
}

// Searches all top-level windows by class name, so a frame left over from an earlier test could be
// found in place of the current one.
HWND frameWindow() {
    return FindWindowW(kMainWindowClassName, nullptr);
}

// winId creates the native window when the view has none yet, so this call can have an effect and
// not merely read a handle.
HWND handleOf(QWindow& view) {
    return reinterpret_cast<HWND>(view.winId());
}

// The view's rectangle in the frame's client coordinates, in device pixels.
RECT placeOf(HWND view, HWND frame) {
    RECT place{};
    GetWindowRect(view, &place);
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The view's own idea of its size, in device pixels.
bool viewSizeIs(QWindow& view, const RECT& area) {
    // Qt counts in logical pixels and Windows in device pixels: at a ratio of 1.5 a view 640 wide
    // covers 960.
    const QSize size = view.size() * view.devicePixelRatio();
    return size.width() == area.right - area.left && size.height() == area.bottom - area.top;
}

void settle() {
    // Handling one event can queue others, such as a resize that leads to an expose, so a single
    // round might stop too early.
    for (int round = 0; round < 5; ++round) QCoreApplication::processEvents();
}

}  // namespace

WIN_TEST(the_frame_is_the_classed_window_holding_the_view_over_its_client_area) {
    auto view = makeView();
    auto frame = createWindowFrame(*view);
    WIN_CHECK(frame != nullptr);
    HWND frameHandle = frameWindow();
    WIN_CHECK(frameHandle != nullptr);
    wchar_t title[32] = {};
    GetWindowTextW(frameHandle, title, 32);
    WIN_CHECK(lstrcmpW(title, L"TAVIRELO") == 0);
    HWND viewHandle = handleOf(*view);
    WIN_CHECK(GetAncestor(viewHandle, GA_PARENT) == frameHandle);
    WIN_CHECK(!IsWindowVisible(frameHandle));

    frame->show();
    settle();
    WIN_CHECK(IsWindowVisible(frameHandle) && IsWindowVisible(viewHandle));
    WIN_CHECK(view->isVisible());
    RECT area{};
    GetClientRect(frameHandle, &area);
    WIN_CHECK(sameRect(placeOf(viewHandle, frameHandle), area));
    WIN_CHECK(viewSizeIs(*view, area));

    // Resizes through Windows and not through Qt, so the view and its own idea of its size have to
    // follow the native frame.
    SetWindowPos(frameHandle, nullptr, 40, 30, 900, 600, SWP_NOZORDER | SWP_NOACTIVATE);
    settle();
    GetClientRect(frameHandle, &area);
    // Shows that the frame really grew past the initial 640; otherwise the two checks below could
    // pass on the old size. The client area is narrower than the 900 asked for because that
    // includes the borders.
    WIN_CHECK(area.right > 640);
    WIN_CHECK(sameRect(placeOf(viewHandle, frameHandle), area));
    WIN_CHECK(viewSizeIs(*view, area));
    view.reset();
    frame.reset();
    WIN_CHECK(frameWindow() == nullptr);
}

WIN_TEST(closing_the_frame_ends_the_loop_and_leaves_both_windows_to_their_owner) {
    auto view = makeView();
    auto frame = createWindowFrame(*view);
    frame->show();
    HWND frameHandle = frameWindow();
    HWND viewHandle = handleOf(*view);
    bool closedInTime = true;
    // Queued now but run only inside exec, so the close arrives while the loop is running.
    QTimer::singleShot(0, [frameHandle] { PostMessageW(frameHandle, WM_CLOSE, 0, 0); });
    // A limit of 10 seconds: if the close does not end the loop, this ends it with code 1, and the
    // test fails instead of hanging.
    QTimer::singleShot(10000, [&closedInTime] {
        closedInTime = false;
        QCoreApplication::exit(1);
    });
    WIN_CHECK(QGuiApplication::exec() == 0);
    WIN_CHECK(closedInTime);
    // The close may end the loop but must not destroy either window, as their owners still hold
    // them.
    WIN_CHECK(IsWindow(frameHandle) && IsWindow(viewHandle));

    view.reset();
    // Each native window goes with its own object: the view's now, the frame's only after the
    // reset below.
    WIN_CHECK(!IsWindow(viewHandle) && IsWindow(frameHandle));
    frame.reset();
    WIN_CHECK(!IsWindow(frameHandle));
}

WIN_TEST(a_minimised_frame_comes_back_for_the_host_and_for_a_second_start) {
    auto view = makeView();
    auto frame = createWindowFrame(*view);
    frame->show();
    settle();
    HWND frameHandle = frameWindow();

    ShowWindow(frameHandle, SW_MINIMIZE);
    WIN_CHECK(IsIconic(frameHandle));
    frame->bringToFront();
    WIN_CHECK(!IsIconic(frameHandle) && IsWindowVisible(frameHandle));

    ShowWindow(frameHandle, SW_MINIMIZE);
    WIN_CHECK(IsIconic(frameHandle));
    // Takes the way of a second start, which knows nothing of the frame object and has to find the
    // window by its class.
    tavirelo::platform::createSingleInstanceLock({})->activateRunningInstance();
    WIN_CHECK(!IsIconic(frameHandle));
    // Locals are destroyed in reverse order, so without this line the frame would go before the
    // view, which is the case of the next test.
    view.reset();
}

WIN_TEST(a_frame_destroyed_before_its_view_hands_the_view_back_whole) {
    auto view = makeView();
    // A QPointer turns null when its object is deleted, so it tells whether the frame took the
    // view with it.
    QPointer<QWindow> watched = view.get();
    auto frame = createWindowFrame(*view);
    frame->show();
    settle();
    frame.reset();
    WIN_CHECK(!watched.isNull());
    // The view must not keep a Qt parent that stood for the destroyed frame.
    WIN_CHECK(view->parent() == nullptr);
    WIN_CHECK(frameWindow() == nullptr);
    view.reset();
}

int wmain() {
    // QGuiApplication keeps references to argc and argv, so they are declared before it and
    // outlive it.
    int argc = 1;
    char name[] = "win_window_frame";
    char* argv[] = {name, nullptr};
    // Has to exist before a test makes a QWindow or runs the event loop, which is why the tests
    // are started from here.
    QGuiApplication application(argc, argv);
    return wintest::runAll();
}

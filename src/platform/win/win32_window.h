#pragma once

// The host's top-level window on Windows: the frame of class "TAVIRELO_MAIN_WINDOW" that the single-instance
// activation finds, with the toolkit's view window inside it as child content. Subclasses hook creation,
// destruction and messages.

#include <windows.h>

#include <optional>
#include <string>

namespace tavirelo::platform {

class Win32Window {
public:
    struct Point {
        int x = 0;
        int y = 0;
    };
    struct Size {
        int width = 0;
        int height = 0;
    };

    Win32Window();
    virtual ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Creates the window hidden, at origin and size given in 96-DPI units scaled to the DPI of the monitor
    // nearest to the origin; size is the outer size. False when the window or OnCreate failed.
    bool Create(const std::wstring& title, Point origin, Size size);
    // Shows the window normally; true when it was visible before.
    bool Show();
    void Destroy();

    // The view window: made a child of this window, kept over its whole client area and given the focus.
    void SetChildContent(HWND content);
    // Closing the window then ends the message loop.
    void SetQuitOnClose(bool quitOnClose) { quitOnClose_ = quitOnClose; }

    HWND GetHandle() const { return window_; }
    RECT GetClientArea() const;

    static LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

protected:
    virtual LRESULT MessageHandler(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    virtual bool OnCreate() { return true; }
    virtual void OnDestroy() {}

private:
    bool quitOnClose_ = false;
    HWND window_ = nullptr;
    HWND childContent_ = nullptr;
};

// The Windows app theme: true for dark, false for light, nothing when the setting cannot be read.
std::optional<bool> AppsUseDarkTheme();

// The title bar follows the Windows app theme; it keeps the system default when the theme cannot be read.
void UpdateTheme(HWND window);

// Restores the window when minimised, shows it when visible, and makes it the foreground window.
void BringForward(HWND window);

}  // namespace tavirelo::platform

#pragma once

// The top-level frame of the main window. On Windows it is a window of the program's own class, the one a
// second start looks for, with the view window inside it as child content; elsewhere the view window is
// itself the top-level window.

#include <memory>

class QWindow;

namespace tavirelo::platform {

class WindowFrame {
public:
    virtual ~WindowFrame() = default;
    // Shows the frame with the view inside.
    virtual void show() = 0;
    // Brings the frame to the front, restoring it when minimised.
    virtual void bringToFront() = 0;
};

// Frames view, not yet shown, with its title at its geometry (logical pixels). On Windows, closing the frame
// ends the event loop and leaves both windows standing, so that their owner tears down in its own order; the
// view is best destroyed first, but a frame destroyed before it hands it back whole. Nothing when the system
// would not make the frame.
std::unique_ptr<WindowFrame> createWindowFrame(QWindow& view);

}  // namespace tavirelo::platform

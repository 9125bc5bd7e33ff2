#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/platform/PointerStream.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

/// What the window reports to its host, in the order SDL delivered it.
struct WindowEvent {
    enum class Kind : std::uint8_t {
        Quit,  ///< the window was closed
        FocusLost,
        FocusGained,
        Minimized,
        Restored,
        Resized,  ///< `width` × `height`: the new drawable size in pixels
        KeyDown,  ///< `key` went down (repeats are not reported)
        KeyUp,    ///< `key` went up
        Pointer,  ///< `pointer`
        Text,     ///< `text`: UTF-8 typed on the keyboard
    };
    /// The keys the host reads; `ExtraFinger1` to `3` are the digit keys 1 to 3.
    enum class Key : std::uint8_t {
        Other,
        Escape,
        F3,
        F12,
        F1,
        Backspace,
        ExtraFinger1,
        ExtraFinger2,
        ExtraFinger3,
        Enter,
        R
    };

    Kind kind = Kind::Quit;
    Key key = Key::Other;
    int width = 0;
    int height = 0;
    PointerEvent pointer;
    std::string text;
};

/// An SDL2 window with an OpenGL context: 3.3 core where the driver offers it, else ES 3.0.
/// With `SDL_VIDEODRIVER=offscreen` the window is an EGL surface without any display, and draws
/// the same pixels.
///
/// The mouse stands in for the finger: SDL is told to turn mouse buttons into touches, and only
/// touch events are read, so mouse and touch come out as one pointer stream (see
/// `PointerStream`). Screen positions are pixels of the drawable with the origin at the
/// bottom-left.
///
/// One window per process; create, use and destroy it on the main thread.
class Window {
public:
    struct Options {
        int width = 540;
        int height = 960;
        std::string title = "cubeshot";
        bool resizable = true;
    };

    /// Starts SDL's video and opens the window; fails with SDL's reason.
    static Result<std::unique_ptr<Window>> Open(const Options& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// The drawable size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    /// "OpenGL 3.3 core" or "OpenGL ES 3.0", and whether the swap waits for the display.
    const std::string& contextDescription() const { return contextDescription_; }
    bool vsync() const { return vsync_; }
    std::uint32_t id() const;

    /// Drains SDL's queue into `events` (cleared first).
    void PollEvents(std::vector<WindowEvent>& events);
    void SwapBuffers();
    void SetTitle(const std::string& title);

private:
    Window() = default;
    void Translate(const SDL_Event& event, std::vector<WindowEvent>& events);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool vsync_ = false;
    std::string contextDescription_;
    PointerStream pointers_;
};

}  // namespace engine

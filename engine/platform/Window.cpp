#include "engine/platform/Window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <epoxy/gl.h>

namespace engine {
namespace {

struct ContextKind {
    int profile;
    int major;
    int minor;
    const char* name;
};

// Desktop 3.3 core first; ES 3.0 where only that is offered (the shaders compile as both).
constexpr ContextKind kContextKinds[] = {
    {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "OpenGL 3.3 core"},
    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"},
};

WindowEvent::Key KeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
            return WindowEvent::Key::Escape;
        case SDLK_F3:
            return WindowEvent::Key::F3;
        case SDLK_F12:
            return WindowEvent::Key::F12;
        case SDLK_F1:
            return WindowEvent::Key::F1;
        case SDLK_BACKSPACE:
            return WindowEvent::Key::Backspace;
        case SDLK_1:
            return WindowEvent::Key::ExtraFinger1;
        case SDLK_2:
            return WindowEvent::Key::ExtraFinger2;
        case SDLK_3:
            return WindowEvent::Key::ExtraFinger3;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            return WindowEvent::Key::Enter;
        case SDLK_r:
            return WindowEvent::Key::R;
        default:
            return WindowEvent::Key::Other;
    }
}

// Keeps every library loaded so far (the GL driver's among them) until the process ends. EGL
// unloads the driver at exit, before the leak checker runs: its one-off allocations then show as
// leaks of an unknown module, and the thread-local storage of an unloaded library crashes the
// checker's thread walk.
void PinLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) -> int {
            const char* name = info->dlpi_name;
            if (name != nullptr && name[0] != '\0') dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

}  // namespace

Result<std::unique_ptr<Window>> Window::Open(const Options& options) {
    using R = Result<std::unique_ptr<Window>>;
    // The mouse becomes a touch, and touches make no mouse events: one pointer stream.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return R::Fail(std::string("cannot start the video system: ") + SDL_GetError());

    std::unique_ptr<Window> window(new Window());
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    std::string lastError;
    for (const ContextKind& kind : kContextKinds) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);  // used when multisampling is not available
        window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                           SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
        if (window->window_ == nullptr) {
            lastError = SDL_GetError();
            continue;
        }
        window->context_ = SDL_GL_CreateContext(window->window_);
        if (window->context_ != nullptr) {
            window->contextDescription_ = kind.name;
            break;
        }
        lastError = SDL_GetError();
        SDL_DestroyWindow(window->window_);
        window->window_ = nullptr;
    }
    if (window->context_ == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return R::Fail("cannot open a window with an OpenGL context: " + lastError);
    }
    SDL_GL_MakeCurrent(window->window_, window->context_);
    PinLoadedLibraries();
    // Offscreen and virtual displays have no vsync; the host caps the frame rate itself then.
    window->vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    SDL_GL_GetDrawableSize(window->window_, &window->width_, &window->height_);
    return R::Ok(std::move(window));
}

Window::~Window() {
    PinLoadedLibraries();  // the driver may have loaded more while drawing
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    // The video system stays up until the process ends: shutting it down unloads the GL driver,
    // whose small one-off allocations then show as leaks of an unknown module.
}

std::uint32_t Window::id() const {
    return SDL_GetWindowID(window_);
}

void Window::PollEvents(std::vector<WindowEvent>& events) {
    events.clear();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) Translate(event, events);
}

void Window::Translate(const SDL_Event& event, std::vector<WindowEvent>& events) {
    WindowEvent out;
    switch (event.type) {
        case SDL_QUIT:
            out.kind = WindowEvent::Kind::Quit;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    out.kind = WindowEvent::Kind::FocusLost;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    out.kind = WindowEvent::Kind::FocusGained;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    out.kind = WindowEvent::Kind::Minimized;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    out.kind = WindowEvent::Kind::Restored;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    SDL_GL_GetDrawableSize(window_, &width_, &height_);
                    out.kind = WindowEvent::Kind::Resized;
                    out.width = width_;
                    out.height = height_;
                    break;
                default:
                    return;
            }
            break;
        case SDL_KEYDOWN:
            if (event.key.repeat != 0) return;
            out.kind = WindowEvent::Kind::KeyDown;
            out.key = KeyOf(event.key.keysym.sym);
            break;
        case SDL_TEXTINPUT:
            out.kind = WindowEvent::Kind::Text;
            out.text = event.text.text;
            break;
        case SDL_KEYUP:
            out.kind = WindowEvent::Kind::KeyUp;
            out.key = KeyOf(event.key.keysym.sym);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const auto phase = event.type == SDL_FINGERDOWN ? PointerEvent::Phase::Press
                               : event.type == SDL_FINGERUP ? PointerEvent::Phase::Release
                                                            : PointerEvent::Phase::Move;
            out.kind = WindowEvent::Kind::Pointer;
            if (!pointers_.Touch(phase, event.tfinger.touchId, event.tfinger.fingerId, event.tfinger.x,
                                 event.tfinger.y, width_, height_, out.pointer))
                return;
            break;
        }
        default:
            return;
    }
    events.push_back(out);
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
}

}  // namespace engine

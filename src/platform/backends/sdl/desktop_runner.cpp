#include "platform/backends/sdl/desktop_runner.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <vector>

#include "platform/backends/sdl/audio_output.h"
#include "platform/backends/sdl/frame_capture.h"
#include "platform/backends/sdl/internal/desktop_input.h"
#include "platform/backends/sdl/internal/frame_painter.h"
#include "platform/backends/sdl/internal/render_readback.h"
#include "platform/backends/sdl/internal/sdl_canvas.h"
#include "platform/core/callback_boundary.h"
#include "platform/draw/frame_recorder.h"
#include "platform/draw/letterbox.h"

namespace platform::sdl {

namespace {

// Frames run at most this fast when the game sets no target and there is no vsync.
constexpr int kDefaultFrameRate = 60;

int noDisplay(const std::string& why) {
    std::cerr
        << "ludo: no display to open the game window on (" << why
        << "); run the headless demo instead: ludo --headless --script FILE (see README.md)\n";
    return kNoDisplayStatus;
}

// Starts SDL's video on a real display. SDL falls back to its offscreen driver when no
// display works; that counts as no display unless it was asked for by name.
bool startVideo(std::string& why) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Wayland cannot connect without a runtime folder (or an absolute socket path), and
    // trying prints a library warning: then only X11 is tried.
    if (!asked && !runtime && !(wayland && wayland[0] == '/'))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool standIn =
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (standIn && !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        why = "no X11 or Wayland display found";
        return false;
    }
    return true;
}

double seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency();
}

// The window's screen capture: the frame just drawn, read back before it is presented.
class WindowCapture : public FrameCapture {
  public:
    WindowCapture(Engine& engine, SDL_Renderer* renderer, SdlCanvas& canvas, FramePainter& painter)
        : engine_(engine), renderer_(renderer), canvas_(canvas), painter_(painter) {}

    bool capturePng(const std::string& path, std::string& error) override {
        canvas_.beginFrame(engine_.clock().time);
        engine_.draw(canvas_);
        painter_.wholeNext();  // the target no longer holds the last painted frame
        return saveDrawn(path, error);
    }
    bool saveDrawn(const std::string& path, std::string& error) {
        return saveArea(renderer_, canvas_.contentRect(), path, error);
    }
    int width() const override { return canvas_.contentRect().w; }
    int height() const override { return canvas_.contentRect().h; }

  protected:
    bool captureDrawn(const std::string& path, std::string& error) override {
        return saveDrawn(path, error);
    }

  private:
    Engine& engine_;
    SDL_Renderer* renderer_;
    SdlCanvas& canvas_;
    FramePainter& painter_;
};

bool wantSoftware(const DesktopConfig& config) {
    const char* driver = std::getenv("SDL_RENDER_DRIVER");
    return config.softwareRenderer || (driver && std::strcmp(driver, "software") == 0);
}

SDL_Renderer* makeRenderer(SDL_Window* window, bool software) {
    if (!software)
        if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) return r;
    // Without this hint SDL presents software frames through the GL stack, which costs
    // memory and start-up time and gives the same pixels.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// The window's icon: the four yards of the board around a white centre, drawn here.
void setWindowIcon(SDL_Window* window) {
    constexpr int kSize = 64;
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    const struct {
        int x, y;
        Uint8 r, g, b;
    } yards[] = {
        {0, 0, 229, 57, 53}, {1, 0, 30, 136, 229}, {0, 1, 253, 216, 53}, {1, 1, 67, 160, 71}};
    SDL_FillRect(icon, nullptr, SDL_MapRGBA(icon->format, 0, 0, 0, 0));
    for (const auto& y : yards) {
        const SDL_Rect r{4 + y.x * 30, 4 + y.y * 30, 26, 26};
        SDL_FillRect(icon, &r, SDL_MapRGBA(icon->format, y.r, y.g, y.b, 255));
    }
    const SDL_Rect centre{22, 22, 20, 20};
    SDL_FillRect(icon, &centre, SDL_MapRGBA(icon->format, 255, 255, 255, 255));
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

WindowSize windowSizeFor(const DesktopConfig& config) {
    if (config.windowWidth > 0 && config.windowHeight > 0)
        return {config.windowWidth, config.windowHeight};
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        usable = {0, 0, 600, 1066};
    WindowSize size = defaultWindowSize(usable.w, usable.h);
    // Only one side given: the other follows the design's aspect.
    if (config.windowHeight > 0)
        size = {static_cast<int>(config.windowHeight * kDesignWidth / kDesignHeight),
                config.windowHeight};
    if (config.windowWidth > 0)
        size = {config.windowWidth,
                static_cast<int>(config.windowWidth * kDesignHeight / kDesignWidth)};
    return size;
}

SDL_Keycode keycodeOf(const std::string& name) {
    if (name == "escape") return SDLK_ESCAPE;
    if (name == "back") return SDLK_AC_BACK;
    if (name == "return") return SDLK_RETURN;
    if (name == "tab") return SDLK_TAB;
    if (name == "left") return SDLK_LEFT;
    if (name == "right") return SDLK_RIGHT;
    if (name == "up") return SDLK_UP;
    if (name == "down") return SDLK_DOWN;
    return SDLK_BACKSPACE;
}

// Pushes `e` as a press and then as its release; `state` is the event's own state field.
void pressAndRelease(SDL_Event& e, Uint32 down, Uint32 up, Uint8& state) {
    e.type = down;
    state = SDL_PRESSED;
    SDL_PushEvent(&e);
    e.type = up;
    state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

// Puts a scripted step into SDL's event queue, where it is read like a person's input.
void play(const TimelineStep& step, SDL_Window* window, FrameCapture& capture) {
    SDL_Event e;
    SDL_zero(e);
    const Uint32 windowId = SDL_GetWindowID(window);
    switch (step.kind) {
        case TimelineStep::Kind::Click:
            e.button.windowID = windowId;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.clicks = 1;
            e.button.x = static_cast<Sint32>(step.x);
            e.button.y = static_cast<Sint32>(step.y);
            pressAndRelease(e, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, e.button.state);
            break;
        case TimelineStep::Kind::Tap: {
            int w = 1, h = 1;
            SDL_GetWindowSize(window, &w, &h);
            e.tfinger.windowID = windowId;
            e.tfinger.touchId = 1;
            e.tfinger.fingerId = 1;
            e.tfinger.x = step.x / std::max(w, 1);
            e.tfinger.y = step.y / std::max(h, 1);
            e.tfinger.pressure = 1;
            e.type = SDL_FINGERDOWN;
            SDL_PushEvent(&e);
            e.type = SDL_FINGERUP;
            SDL_PushEvent(&e);
            break;
        }
        case TimelineStep::Kind::Key:
            e.key.windowID = windowId;
            e.key.keysym.sym = keycodeOf(step.text);
            e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
            pressAndRelease(e, SDL_KEYDOWN, SDL_KEYUP, e.key.state);
            break;
        case TimelineStep::Kind::Type:
            e.type = SDL_TEXTINPUT;
            e.text.windowID = windowId;
            SDL_strlcpy(e.text.text, step.text.c_str(), sizeof(e.text.text));
            SDL_PushEvent(&e);
            break;
        case TimelineStep::Kind::Capture:
            capture.requestCapture(step.text);
            break;
        case TimelineStep::Kind::Resize:
            SDL_SetWindowSize(window, static_cast<int>(step.x), static_cast<int>(step.y));
            break;
        case TimelineStep::Kind::Quit:
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
            break;
    }
}

// Holds the frame rate: vsync where the renderer has it, and never faster than the
// game's target (or kDefaultFrameRate when it sets none and there is no vsync).
class FramePacer {
  public:
    explicit FramePacer(SDL_Renderer* renderer) : renderer_(renderer), deadline_(seconds()) {}

    void follow(const Clock& clock) {
        if (clock.vSyncCount == appliedVSync_) return;
        appliedVSync_ = clock.vSyncCount;
        vsync_ = SDL_RenderSetVSync(renderer_, clock.vSyncCount > 0 ? 1 : 0) == 0 &&
                 clock.vSyncCount > 0;
    }

    void waitForNextFrame(const Clock& clock) {
        const double period = clock.targetFrameRate > 0 ? 1.0 / clock.targetFrameRate
                              : vsync_                  ? 0.0
                                                        : 1.0 / kDefaultFrameRate;
        const double now = seconds();
        if (period <= 0) {
            deadline_ = now;
            return;
        }
        deadline_ += period;
        if (deadline_ < now - period) {
            deadline_ = now;  // far behind (a stall): start afresh rather than race
        } else if (deadline_ > now) {
            SDL_Delay(static_cast<Uint32>((deadline_ - now) * 1000));
        }
    }

  private:
    SDL_Renderer* renderer_;
    double deadline_;
    int appliedVSync_ = -1;
    bool vsync_ = false;
};

// Watches the frames of the first seconds after the first one is on screen, when the
// sound starts and caches fill, and says in the log how long the longest took.
class StartWatch {
  public:
    // `took`: the frame's work; for the first frame, only what came after its present.
    void frameDone(bool afterFirst, double took, Log& log) {
        if (!afterFirst || done_) return;
        if (!watching_) {
            watching_ = true;
            until_ = seconds() + kWatchSeconds;
        }
        longest_ = std::max(longest_, took);
        if (seconds() < until_) return;
        done_ = true;
        log.info("longest frame in the " + std::to_string(static_cast<int>(kWatchSeconds)) +
                 " s after the first: " + std::to_string(longest_ * 1000) + " ms");
    }

  private:
    static constexpr double kWatchSeconds = 2;
    bool watching_ = false, done_ = false;
    double until_ = 0, longest_ = 0;
};

// Shows the frame just drawn. A software renderer draws into the window's surface, so
// when only some areas were drawn, only they are sent to the screen.
void presentFrame(SDL_Renderer* renderer, SDL_Window* window, const std::vector<Rect>* areas) {
    if (!areas || areas->empty()) {
        SDL_RenderPresent(renderer);
        return;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    const SDL_Rect all{0, 0, w, h};
    thread_local std::vector<SDL_Rect> rects;  // kept: presenting allocates nothing
    rects.clear();
    for (const Rect& a : *areas) {
        const int x0 = static_cast<int>(std::floor(a.x)), y0 = static_cast<int>(std::floor(a.y));
        const SDL_Rect wanted{x0, y0, static_cast<int>(std::ceil(a.x + a.w)) - x0,
                              static_cast<int>(std::ceil(a.y + a.h)) - y0};
        SDL_Rect r;
        if (SDL_IntersectRect(&all, &wanted, &r)) rects.push_back(r);
    }
    SDL_RenderFlush(renderer);
    if (rects.empty() ||
        SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size())) != 0)
        SDL_RenderPresent(renderer);
}

}  // namespace

WindowSize defaultWindowSize(int usableWidth, int usableHeight) {
    int height = static_cast<int>(usableHeight * 0.9);
    int width = static_cast<int>(height * kDesignWidth / kDesignHeight);
    if (width > usableWidth * 0.95) {
        width = static_cast<int>(usableWidth * 0.95);
        height = static_cast<int>(width * kDesignHeight / kDesignWidth);
    }
    return {std::max(width, 1), std::max(height, 1)};
}

int runDesktop(Engine& engine, const DesktopConfig& config) {
    if (std::string why; !startVideo(why)) return noDisplay(why);
    const WindowSize size = windowSizeFor(config);
    SDL_Window* window =
        SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         size.width, size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return noDisplay(why);
    }
    SDL_SetWindowMinimumSize(window, 180, 320);
    SDL_Renderer* renderer = makeRenderer(window, wantSoftware(config));
    if (!renderer) {
        std::cerr << "ludo: cannot draw in the game window: " << SDL_GetError() << "\n";
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return 1;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    setWindowIcon(window);

    int status = 0;
    bool running = true;
    bool screenshotDue = !config.screenshotPath.empty();
    const double start = engine.clock().time;
    {
        SdlCanvas canvas(renderer, engine.files(), engine.log());
        DesktopInput input(engine, window);
        SDL_StopTextInput();  // until a text input has the focus
        FramePacer pacer(renderer);

        FrameRecorder recorder;
        SDL_RendererInfo info;
        const bool software =
            SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
        if (software) canvas.drawShapesInto([window] { return SDL_GetWindowSurface(window); });
        FramePainter painter(canvas, recorder, software);
        auto capture = std::make_shared<WindowCapture>(engine, renderer, canvas, painter);
        engine.facilities().install<FrameCapture>(capture);
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(renderer, &outW, &outH);
        engine.log().info("desktop window " + std::to_string(outW) + " x " + std::to_string(outH) +
                          " pixels, " + info.name + " renderer, " + SDL_GetCurrentVideoDriver() +
                          " video");
        bool present = false;
        engine.setCanvas(&recorder);
        engine.setAfterDraw([&] {
            const bool shotNow =
                screenshotDue && engine.clock().time - start >= config.screenshotAfter;
            // A capture reads the whole frame back, so it is drawn whole.
            present = painter.paint(shotNow || capture->hasPending());
            capture->performPending(engine.log());
            if (shotNow) {
                screenshotDue = false;
                running = false;
                std::string error;
                if (!capture->saveDrawn(config.screenshotPath, error)) {
                    std::cerr << "ludo: " << error << "\n";
                    status = 1;
                }
            }
        });

        size_t nextStep = 0;
        bool soundStarted = false;
        double last = seconds();
        StartWatch startWatch;
        while (running) {
            double frameStart = seconds();
            const double elapsed = engine.clock().time - start;
            // One step a frame at most: what a step sets off (a click focusing a field)
            // has taken effect before the next step (typing into it), however slow the
            // frames are.
            if (nextStep < config.timeline.size() && config.timeline[nextStep].at <= elapsed)
                play(config.timeline[nextStep++], window, *capture);
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                if (event.type == SDL_WINDOWEVENT) painter.wholeNext();
                if (!input.handle(event)) running = false;
            }
            if (!running) break;
            input.followFocus();
            pacer.follow(engine.clock());

            const double now = seconds();
            const double dt = std::clamp(now - last, 0.0, kLongestFrame);
            last = now;
            recorder.begin();
            // Records the frame; the after-draw step paints and captures. Callbacks are
            // guarded one by one; this guard is the last line, so that a failure outside
            // them (a broken scene file, a full disk) costs one frame, not the game.
            runGuarded(engine.log(), "frame", [&] { engine.step(dt); });
            if (present) {
                presentFrame(renderer, window, software ? painter.paintedAreas() : nullptr);
                // The first picture is up: now start the sound, which may take a while.
                if (!soundStarted) {
                    engine.log().info("first frame on screen");
                    frameStart = seconds();  // what follows it delays the second frame
                    if (auto* audio = dynamic_cast<DeferredAudioDevice*>(
                            engine.facilities().find<AudioDevice>()))
                        audio->open();
                }
                soundStarted = true;
            }
            startWatch.frameDone(soundStarted, seconds() - frameStart, engine.log());
            if (engine.app().quitRequested()) running = false;
            pacer.waitForNextFrame(engine.clock());
        }
        engine.log().info("frames painted: " + std::to_string(painter.wholeFrames()) + " whole, " +
                          std::to_string(painter.partialFrames()) + " in part, " +
                          std::to_string(painter.skippedFrames()) + " unchanged");
        engine.setAfterDraw({});
        engine.setCanvas(nullptr);
        // The window goes: captures asked for from now on are refused, not left dangling.
        engine.facilities().install<FrameCapture>(std::shared_ptr<FrameCapture>());
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return status;
}

}  // namespace platform::sdl

// The sound and window libraries under SDL keep a few process-wide allocations of the
// D-Bus library until exit (SDL deliberately does not shut D-Bus down). Tell the leak
// checker of sanitizer builds that they are not ours; other builds never call this.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

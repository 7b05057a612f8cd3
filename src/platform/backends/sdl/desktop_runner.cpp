#include "platform/backends/sdl/desktop_runner.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <future>
#include <iostream>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/backends/sdl/audio_output.h"
#include "platform/backends/sdl/internal/desktop_input.h"
#include "platform/backends/sdl/internal/first_screen_texts.h"
#include "platform/backends/sdl/internal/frame_painter.h"
#include "platform/backends/sdl/internal/render_readback.h"
#include "platform/backends/sdl/internal/sdl_canvas.h"
#include "platform/backends/sdl/internal/timeline_playback.h"
#include "platform/backends/sdl/internal/video_start.h"
#include "platform/capture/frame_capture.h"
#include "platform/core/callback_boundary.h"
#include "platform/draw/frame_recorder.h"
#include "platform/draw/letterbox.h"

namespace platform::sdl {

namespace {

// Frames run at most this fast when the game sets no target and there is no vsync.
constexpr int kDefaultFrameRate = 60;

int noDisplay(const std::string& why, const std::string& advice) {
    std::cerr << "ludo: no display to open the game window on (" << why << "); "
              << (advice.empty() ? "run the game headless instead: ludo --headless --script FILE"
                                 : advice)
              << "\n";
    return kNoDisplayStatus;
}

// Starts SDL's video on a real display. SDL falls back to its offscreen driver when no
// display works; that counts as no display unless it was asked for by name.
bool startVideo(const DesktopConfig& config, std::string& why) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Wayland cannot connect without a runtime folder (or an absolute socket path), and
    // trying prints a library warning: then only X11 is tried.
    if (config.x11WithoutWayland && !asked && !runtime && !(wayland && wayland[0] == '/'))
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

// What the window manager is told once the first frame is up (each of these may wait on
// the display server): the smallest size the game's layout takes, and the icon.
void finishWindow(SDL_Window* window) {
    SDL_SetWindowMinimumSize(window, 180, 320);
    setWindowIcon(window);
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

namespace {

// One window's run: opens the renderer and everything that draws and reads input in
// it, and runs one frame at a time until the window closes or the game quits. Kept on
// the heap by a page's main loop, which calls frame() once per browser frame.
class WindowLoop {
  public:
    WindowLoop(Engine& engine, const DesktopConfig& config, SDL_Window* window,
               SDL_Renderer* renderer, PrerenderedTexts texts)
        : engine_(engine),
          config_(config),
          window_(window),
          renderer_(renderer),
          canvas_(renderer, engine.files(), engine.log(), std::move(texts.renderer)),
          keptTexts_(std::move(texts.kept)),
          input_(engine, window, config.screenKeyboard),
          pacer_(renderer),
          software_(isSoftware(renderer)),
          painter_(canvas_, recorder_, software_),
          screenshotDue_(!config.screenshotPath.empty()),
          start_(engine.clock().time) {
        SDL_StopTextInput();  // until a text input has the focus
        if (isSoftware(renderer))
            canvas_.drawShapesInto([window] { return SDL_GetWindowSurface(window); });
        capture_ = std::make_shared<WindowCapture>(engine, renderer, canvas_, painter_);
        engine.facilities().install<FrameCapture>(capture_);
        SDL_RendererInfo info;
        SDL_GetRendererInfo(renderer, &info);
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(renderer, &outW, &outH);
        engine.log().info("desktop window " + std::to_string(outW) + " x " + std::to_string(outH) +
                          " pixels, " + info.name + " renderer, " + SDL_GetCurrentVideoDriver() +
                          " video");
        engine.setCanvas(&recorder_);
        engine.setAfterDraw([this] { afterDraw(); });
        last_ = seconds();
    }
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;
    ~WindowLoop() {
        engine_.log().info("frames painted: " + std::to_string(painter_.wholeFrames()) +
                           " whole, " + std::to_string(painter_.partialFrames()) + " in part, " +
                           std::to_string(painter_.skippedFrames()) + " unchanged");
        engine_.setAfterDraw({});
        engine_.setCanvas(nullptr);
        // The window goes: captures asked for from now on are refused, not left dangling.
        engine_.facilities().install<FrameCapture>(std::shared_ptr<FrameCapture>());
    }

    // Runs one frame: scripted and real input, one engine step, the picture presented
    // when it changed. False once the run is over.
    bool frame() {
        if (!running_) return false;
        double frameStart = seconds();
        const double elapsed = engine_.clock().time - start_;
        // One step a frame at most: what a step sets off (a click focusing a field)
        // has taken effect before the next step (typing into it), however slow the
        // frames are.
        if (nextStep_ < config_.timeline.size() && config_.timeline[nextStep_].at <= elapsed)
            playStep(config_.timeline[nextStep_++], window_, *capture_);
        // The first frame is drawn before anything the display has sent is read: it is
        // drawn whole anyway, and nothing can have been pressed yet. Reading the window's
        // first events asks the display server a few questions, each a wait.
        SDL_Event event;
        while (soundStarted_ && SDL_PollEvent(&event)) {
            if (event.type == SDL_WINDOWEVENT) painter_.wholeNext();
            if (!input_.handle(event)) running_ = false;
        }
        if (!running_) return false;
        input_.followFocus();
        pacer_.follow(engine_.clock());

        const double now = seconds();
        const double dt = std::clamp(now - last_, 0.0, kLongestFrame);
        last_ = now;
        recorder_.begin();
        // Records the frame; the after-draw step paints and captures. Callbacks are
        // guarded one by one; this guard is the last line, so that a failure outside
        // them (a broken scene file, a full disk) costs one frame, not the game.
        runGuarded(engine_.log(), "frame", [&] { engine_.step(dt); });
        if (present_) {
            presentFrame(renderer_, window_, software_ ? painter_.paintedAreas() : nullptr);
            // The first picture is up: now start the sound, which may take a while.
            if (!soundStarted_) {
                // Kept before the line that says the frame is up, which a watcher may end
                // the program at: the file is written only when the texts changed.
                keepFirstScreenTexts();
                engine_.log().info("first frame on screen");
                frameStart = seconds();  // what follows it delays the second frame
                if (config_.firstFrame) config_.firstFrame();
                finishWindow(window_);
                if (auto* audio = dynamic_cast<DeferredAudioDevice*>(
                        engine_.facilities().find<AudioDevice>()))
                    audio->open();
            }
            soundStarted_ = true;
        }
        startWatch_.frameDone(soundStarted_, seconds() - frameStart, engine_.log());
        if (engine_.app().quitRequested()) running_ = false;
        return running_;
    }
    void waitForNextFrame() { pacer_.waitForNextFrame(engine_.clock()); }
    int status() const { return status_; }

  private:
    static bool isSoftware(SDL_Renderer* renderer) {
        SDL_RendererInfo info;
        return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    }
    // Keeps the first frame's texts for the next start, when they differ from those kept.
    void keepFirstScreenTexts() {
        if (config_.firstScreenTexts.empty()) return;
        std::string text = formatFirstScreenTexts(canvas_.firstFrameTexts());
        if (text == keptTexts_) return;
        std::string error;
        if (writeFirstScreenTexts(config_.firstScreenTexts, text, error))
            engine_.log().info("kept the first screen's texts for the next start");
        else
            engine_.log().info("the first screen's texts are not kept: " + error);
        keptTexts_ = std::move(text);
    }
    void afterDraw() {
        const bool shotNow =
            screenshotDue_ && engine_.clock().time - start_ >= config_.screenshotAfter;
        // A capture reads the whole frame back, so it is drawn whole.
        present_ = painter_.paint(shotNow || capture_->hasPending());
        capture_->performPending(engine_.log());
        if (shotNow) {
            screenshotDue_ = false;
            running_ = false;
            std::string error;
            if (!capture_->saveDrawn(config_.screenshotPath, error)) {
                std::cerr << "ludo: " << error << "\n";
                status_ = 1;
            }
        }
    }

    Engine& engine_;
    const DesktopConfig config_;
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SdlCanvas canvas_;
    std::string keptTexts_;  // the first screen's texts as the file holds them
    DesktopInput input_;
    FramePacer pacer_;
    FrameRecorder recorder_;
    bool software_;
    FramePainter painter_;
    StartWatch startWatch_;
    std::shared_ptr<WindowCapture> capture_;
    bool running_ = true;
    bool present_ = false;
    bool screenshotDue_;
    bool soundStarted_ = false;
    size_t nextStep_ = 0;
    int status_ = 0;
    const double start_;
    double last_ = 0;
};

}  // namespace

// What openDesktopWindow made: the window and renderer, or the failure to report.
class DesktopWindow {
  public:
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    int failedStatus = 0;  // non-zero when no window could be opened: why says why
    std::string why;
    // The first screen's texts being rendered meanwhile; told to stop when taken.
    std::atomic<bool> stopPrerender{false};
    std::future<PrerenderedTexts> prerendering;

    PrerenderedTexts takePrerendered() {
        stopPrerender = true;
        if (!prerendering.valid()) return {};
        try {
            return prerendering.get();
        } catch (const std::exception&) {
            return {};  // only a hint: the texts are rendered when drawn
        }
    }
};

void DesktopWindowDeleter::operator()(DesktopWindow* opened) const {
    if (opened) opened->takePrerendered();  // before SDL goes
    if (opened && opened->window) {
        if (opened->renderer) SDL_DestroyRenderer(opened->renderer);
        SDL_DestroyWindow(opened->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    delete opened;
}

bool videoMayBeX11(const char* askedDriver) {
    if (!askedDriver || !*askedDriver) return true;  // SDL then tries X11 first
    for (const char* at = askedDriver; *at; ++at)
        if (SDL_strncasecmp(at, "x11", 3) == 0) return true;
    return false;
}

OpenedWindow openDesktopWindow(const DesktopConfig& config,
                               const std::function<void()>& threadsMayStart) {
    OpenedWindow opened(new DesktopWindow);
    auto fail = [&](int status, std::string why) {
        opened->failedStatus = status;
        opened->why = std::move(why);
        return std::move(opened);
    };
    auto startThreads = [&] {
        if (threadsMayStart) threadsMayStart();
        if (config.firstScreenTexts.empty()) return;
        try {
            opened->prerendering =
                std::async(std::launch::async, prerenderFirstScreen, config.firstScreenTexts,
                           std::cref(opened->stopPrerender));
        } catch (const std::system_error&) {
            // no thread to be had: the texts are rendered when drawn
        }
    };
    const bool early = !videoMayBeX11(std::getenv("SDL_VIDEODRIVER"));
    if (early) startThreads();
    std::string why;
    const bool started = startVideo(config, why);
    if (!early) startThreads();
    if (!started) return fail(kNoDisplayStatus, why);
    const WindowSize size = windowSizeFor(config);
    SDL_Window* window =
        SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         size.width, size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(kNoDisplayStatus, SDL_GetError());
    }
    // From here the opened window closes all it holds.
    opened->window = window;
    opened->renderer = makeRenderer(window, wantSoftware(config));
    if (!opened->renderer)
        return fail(1, std::string("cannot draw in the game window: ") + SDL_GetError());
    SDL_SetRenderDrawBlendMode(opened->renderer, SDL_BLENDMODE_BLEND);
    return opened;
}

int runDesktop(Engine& engine, const DesktopConfig& config) {
    return runDesktop(engine, config, openDesktopWindow(config));
}

int runDesktop(Engine& engine, const DesktopConfig& config, OpenedWindow opened) {
    if (opened->failedStatus == kNoDisplayStatus)
        return noDisplay(opened->why, config.noDisplayAdvice);
    if (opened->failedStatus != 0) {
        std::cerr << "ludo: " << opened->why << "\n";
        return opened->failedStatus;
    }
    // The window with the loop drawing in it; the loop goes first (the later member).
    struct WindowRun {
        OpenedWindow opened;
        std::unique_ptr<WindowLoop> loop;
    };
    auto run = std::make_shared<WindowRun>();
    run->opened = std::move(opened);
    run->loop = std::make_unique<WindowLoop>(engine, config, run->opened->window,
                                             run->opened->renderer, run->opened->takePrerendered());
    if (config.driveFrames) {
        // The page calls each frame; the run ends (and closes) when a frame says so.
        config.driveFrames([run]() mutable {
            if (run && run->loop->frame()) return true;
            run.reset();
            return false;
        });
        return 0;
    }
    while (run->loop->frame()) run->loop->waitForNextFrame();
    return run->loop->status();
}

}  // namespace platform::sdl

// The sound and window libraries under SDL keep a few process-wide allocations of the
// D-Bus library until exit (SDL deliberately does not shut D-Bus down). Tell the leak
// checker of sanitizer builds that they are not ours; other builds never call this.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

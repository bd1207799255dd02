#include "WindowRun.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iostream>

#include "AdScreenPainter.h"
#include "CommandLine.h"
#include "DevOverlay.h"
#include "Session.h"
#include "platform/app/Window.h"
#include "platform/audio/GameAudio.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiFonts.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiPainter.h"

namespace kolibri {

namespace {
constexpr double MAX_FRAME_TIME = 0.1;  // a long stall is not replayed as one huge step

class DesktopApp : public AppServices {
  public:
    void OpenUrl(const std::string& url) override {
        if (SDL_OpenURL(url.c_str()) != 0)
            std::cerr << "kolibri: cannot open " << url << ": " << SDL_GetError() << "\n";
    }
    void Quit() override { quit = true; }
    bool quit = false;
};

// Figures of a scripted windowed run, printed at its end: time to the first presented frame, frame rate,
// CPU per frame, draw calls, peak memory.
struct FrameStats {
    std::chrono::steady_clock::time_point firstAt;
    double firstMs = 0.0;
    long presented = 0;
    int drawCalls = 0;
    double cpuAtFirst = 0.0;

    static double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }
    void Presented(std::chrono::steady_clock::time_point started, int calls) {
        if (presented++ == 0) {
            firstAt = std::chrono::steady_clock::now();
            firstMs = std::chrono::duration<double, std::milli>(firstAt - started).count();
            cpuAtFirst = CpuSeconds();
        }
        drawCalls = calls;
    }
    void Print(std::ostream& out) const {
        if (presented < 2) return;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - firstAt).count();
        const double frames = static_cast<double>(presented - 1);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        out << "kolibri: first frame after " << firstMs << " ms; " << frames / wall << " frames/s; "
            << (CpuSeconds() - cpuAtFirst) * 1000.0 / frames << " ms CPU per frame; " << drawCalls
            << " draw calls; peak RSS " << usage.ru_maxrss << " KiB\n";
    }
};

// RAII for the Dear ImGui context and its two backends.
class ImGuiLayer {
  public:
    ImGuiLayer(const app::Window& window, UiFonts& fonts) {
        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr;
        ImGui::StyleColorsDark();
        // The game's font goes into the atlas before the renderer uploads it.
        if (!fonts.Load(*ImGui::GetIO().Fonts))
            std::cerr << "kolibri: the UI font is missing; using a plain one\n";
        ImGui_ImplSDL2_InitForOpenGL(window.SdlWindow(), window.GlContext());
        ImGui_ImplOpenGL3_Init("#version 330 core");
    }
    ~ImGuiLayer() {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;
};

// The UI is laid out in game pixels; its vertices are then moved into the letterboxed viewport, in the
// window points ImGui draws in.
// The ad sandbox's screen goes over the game's UI, as another app's screen would.
void PaintUi(const Scene& scene, UiLayout& layout, const UiPainter& painter, const AdScreenPainter& ads,
             const adsdk::AdSandbox& sandbox, const app::Window& window) {
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    const int firstVertex = list.VtxBuffer.Size;
    const int firstCommand = list.CmdBuffer.Size;
    layout.Rebuild(scene, DESIGN_SIZE);
    painter.Paint(layout, list);
    ads.Paint(sandbox, DESIGN_SIZE, list);
    const render::Letterbox box = render::FitLetterbox(window.Size(), window.DrawableSize(), DESIGN_SIZE);
    for (int i = firstVertex; i < list.VtxBuffer.Size; ++i) {
        ImVec2& p = list.VtxBuffer[i].pos;
        const glm::vec2 q = box.ToWindow({p.x, p.y});
        p = ImVec2(q.x, q.y);
    }
    for (int i = std::max(0, firstCommand - 1); i < list.CmdBuffer.Size; ++i) {
        ImVec4& r = list.CmdBuffer[i].ClipRect;
        const glm::vec2 low = box.ToWindow({r.x, r.y});
        const glm::vec2 high = box.ToWindow({r.z, r.w});
        r = ImVec4(low.x, low.y, high.x, high.y);
    }
}

// Window coordinates to the game's portrait pixels, through the letterboxed viewport.
glm::vec2 ToGame(const app::Window& window, glm::vec2 at) {
    return render::FitLetterbox(window.Size(), window.DrawableSize(), DESIGN_SIZE).ToGame(at);
}

void Translate(const SDL_Event& e, const app::Window& window, Engine& engine, DevOverlay& overlay,
               bool& quit) {
    Input& input = engine.GetInput();
    UiEventSystem* ui = engine.GetScene().FindComponent<UiEventSystem>();
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
            input.SetFingers(SDL_GetNumTouchFingers(e.tfinger.touchId));
            break;
        case SDL_TEXTINPUT:
            if (ui) ui->TypeText(e.text.text);
            break;
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT)
                input.Queue({PointerEvent::Kind::Down, ToGame(window, {e.button.x, e.button.y})});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                input.Queue({PointerEvent::Kind::Up, ToGame(window, {e.button.x, e.button.y})});
            break;
        case SDL_MOUSEMOTION:
            input.Queue({PointerEvent::Kind::Move, ToGame(window, {e.motion.x, e.motion.y})});
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                input.Queue({PointerEvent::Kind::Back, {}});
            if (e.key.keysym.sym == SDLK_F1) overlay.Toggle();
            if (ui && ui->WantsText() && e.key.keysym.sym == SDLK_BACKSPACE) ui->Backspace();
            if (ui && ui->WantsText() && e.key.keysym.sym == SDLK_RETURN) ui->Submit();
            break;
        default:
            break;
    }
}
}  // namespace

int RunWindow(const CommandLine& options, std::chrono::steady_clock::time_point started) {
    std::unique_ptr<app::Window> window;
    try {
        app::WindowDesc desc;
        desc.vsync = !options.frames && !options.seconds;
        window = std::make_unique<app::Window>(desc);
    } catch (const app::WindowError& e) {
        std::cerr << "kolibri: cannot open the game window: " << e.what()
                  << "\n(use --headless to run without a display)\n";
        return 1;
    }
    DesktopApp desktop;
    Session session(options, &desktop);
    Engine& engine = session.GetEngine();
    engine.GetInput().SetScreenSize(DESIGN_SIZE);

    GameAudio audio(AssetDir(options) / "sounds" / "clips.json");
    engine.SetAudio(&audio);

    render::Renderer renderer;
    render::SceneRenderer sceneRenderer(renderer);
    UiFonts fonts;
    const ImGuiLayer imgui(*window, fonts);
    const UiPainter painter(fonts);
    const AdScreenPainter adPainter(fonts);
    UiLayout layout;
    DevOverlay overlay;

    // Scripted runs (a frame count, a duration, a screenshot) step fixed 1/60 s frames like headless ones.
    const bool fixedStep = options.frames || options.seconds || options.screenshot;
    // A player closes full-screen ads; scripted runs leave it to the ad policy, as headless ones do.
    session.Ads().SetInteractive(!fixedStep);
    const long frames = options.frames    ? *options.frames
                        : options.seconds ? static_cast<long>(*options.seconds / STEP_SECONDS + 0.5)
                                          : -1;
    session.Begin();
    auto last = std::chrono::steady_clock::now();
    double frameMs = 0.0;
    FrameStats stats;
    bool quit = false;
    for (long frame = 0; !quit && !desktop.quit && !session.Quit() && (frames < 0 || frame < frames);
         ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            ImGui_ImplSDL2_ProcessEvent(&e);
            Translate(e, *window, engine, overlay, quit);
        }
        // The on-screen keyboard (and SDL's text events) only while a text field has the focus.
        const UiEventSystem* ui = engine.GetScene().FindComponent<UiEventSystem>();
        const bool wantsText = ui && ui->WantsText();
        if (wantsText != static_cast<bool>(SDL_IsTextInputActive()))
            wantsText ? SDL_StartTextInput() : SDL_StopTextInput();
        const auto now = std::chrono::steady_clock::now();
        const double elapsed = std::chrono::duration<double>(now - last).count();
        last = now;
        const bool lastFrame = frames >= 0 && frame + 1 == frames;
        session.Frame(fixedStep ? STEP_SECONDS : std::min(elapsed, MAX_FRAME_TIME), [&] {
            const auto begin = std::chrono::steady_clock::now();
            const render::Viewport viewport = window->GameViewport(DESIGN_SIZE.x / DESIGN_SIZE.y);
            renderer.SetBackbuffer(window->DrawableSize(), viewport);
            sceneRenderer.Render(engine.GetScene(), DESIGN_SIZE.x / DESIGN_SIZE.y);
            ImGui_ImplOpenGL3_NewFrame();
            ImGui_ImplSDL2_NewFrame();
            ImGui::NewFrame();
            PaintUi(engine.GetScene(), layout, painter, adPainter, session.Ads(), *window);
            overlay.Draw(engine, frameMs, renderer.Stats().drawCalls);
            ImGui::Render();
            ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
            frameMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
            if (lastFrame && options.screenshot) {
                const glm::ivec2 size = window->DrawableSize();
                const auto pixels = render::ReadFramebufferPixels(0, size);
                if (!render::WritePng(*options.screenshot, size.x, size.y, pixels))
                    std::cerr << "kolibri: cannot write " << *options.screenshot << "\n";
            }
            window->Swap();
            stats.Presented(started, renderer.Stats().drawCalls);
        });
    }
    if (frames >= 0) stats.Print(std::cerr);
    engine.SetAudio(nullptr);
    return 0;
}

}  // namespace kolibri

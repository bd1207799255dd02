#include "platform/host/GameScreen.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <iostream>

#include "platform/app/AppPause.h"
#include "platform/core/Engine.h"
#include "platform/host/render/Renderer.h"
#include "platform/host/render/SceneRenderer.h"
#include "platform/host/render/Screenshot.h"
#include "platform/host/ui/AdScreenPainter.h"
#include "platform/host/ui/DevOverlay.h"
#include "platform/host/ui/UiFonts.h"
#include "platform/host/ui/UiPainter.h"
#include "platform/host/window/WindowNative.h"
#include "platform/render/Viewport.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiLayout.h"

namespace kolibri {

namespace {

// RAII for the Dear ImGui context and its two backends.
class ImGuiLayer {
  public:
    ImGuiLayer(const app::Window& window, UiFonts& fonts) {
        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr;
        ImGui::StyleColorsDark();
        // The game's font goes into the atlas before the renderer uploads it.
        if (const std::string file = UiFonts::DefaultFile(); !fonts.Load(*ImGui::GetIO().Fonts, file))
            std::cerr << "kolibri: the UI font " << file << " is missing; using a plain one\n";
        ImGui_ImplSDL2_InitForOpenGL(window.GetNative().window.get(), window.GetNative().context.get());
        ImGui_ImplOpenGL3_Init(window.GlslVersion());
    }
    ~ImGuiLayer() {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;
};

}  // namespace

struct GameScreen::Parts {
    Parts(const app::WindowDesc& desc, glm::vec2 gameSize)
        : gameSize(gameSize),
          window(desc),
          sceneRenderer(renderer),
          imgui(window, fonts),
          painter(fonts),
          adPainter(fonts) {}

    // Window coordinates to the game's portrait pixels, through the letterboxed viewport.
    glm::vec2 ToGame(glm::vec2 at) const {
        return render::FitLetterbox(window.Size(), window.DrawableSize(), gameSize).ToGame(at);
    }
    void Translate(const SDL_Event& e, Engine& engine, bool& closed);
    // The UI is laid out in game pixels; its vertices are then moved into the letterboxed viewport, in the
    // window points ImGui draws in. The ad sandbox's screen goes over the game's UI, as another app's
    // screen would.
    void PaintUi(const Scene& scene, const adsdk::AdSandbox& sandbox);

    glm::vec2 gameSize;
    app::Window window;
    render::Renderer renderer;
    render::SceneRenderer sceneRenderer;
    UiFonts fonts;
    ImGuiLayer imgui;
    UiPainter painter;
    AdScreenPainter adPainter;
    UiLayout layout;
    DevOverlay overlay;
    double frameMs = 0.0;
};

void GameScreen::Parts::Translate(const SDL_Event& e, Engine& engine, bool& closed) {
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
            closed = true;
            break;
        case SDL_WINDOWEVENT:
            if (AppPause* pause = engine.Service<AppPause>()) {
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) pause->Set(true);
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) pause->Set(false);
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            if (AppPause* pause = engine.Service<AppPause>())
                pause->Set(e.type == SDL_APP_WILLENTERBACKGROUND);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT)
                input.Queue({PointerEvent::Kind::Down, ToGame({e.button.x, e.button.y})});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                input.Queue({PointerEvent::Kind::Up, ToGame({e.button.x, e.button.y})});
            break;
        case SDL_MOUSEMOTION:
            input.Queue({PointerEvent::Kind::Move, ToGame({e.motion.x, e.motion.y})});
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

void GameScreen::Parts::PaintUi(const Scene& scene, const adsdk::AdSandbox& sandbox) {
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    const int firstVertex = list.VtxBuffer.Size;
    const int firstCommand = list.CmdBuffer.Size;
    layout.Rebuild(scene, gameSize);
    painter.Paint(layout, list);
    adPainter.Paint(sandbox, gameSize, list);
    const render::Letterbox box = render::FitLetterbox(window.Size(), window.DrawableSize(), gameSize);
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

GameScreen::GameScreen(const app::WindowDesc& desc, glm::vec2 gameSize)
    : parts(std::make_unique<Parts>(desc, gameSize)) {}

GameScreen::~GameScreen() = default;

bool GameScreen::PumpEvents(Engine& engine) {
    bool closed = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        ImGui_ImplSDL2_ProcessEvent(&e);
        parts->Translate(e, engine, closed);
    }
    // The on-screen keyboard (and SDL's text events) only while a text field has the focus.
    const UiEventSystem* ui = engine.GetScene().FindComponent<UiEventSystem>();
    const bool wantsText = ui && ui->WantsText();
    if (wantsText != static_cast<bool>(SDL_IsTextInputActive()))
        wantsText ? SDL_StartTextInput() : SDL_StopTextInput();
    return !closed;
}

void GameScreen::Draw(Engine& engine, const adsdk::AdSandbox& ads) {
    const auto begin = std::chrono::steady_clock::now();
    const glm::vec2 size = parts->gameSize;
    parts->renderer.SetBackbuffer(parts->window.DrawableSize(), parts->window.GameViewport(size.x / size.y));
    parts->sceneRenderer.Render(engine.GetScene(), size.x / size.y);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    parts->PaintUi(engine.GetScene(), ads);
    parts->overlay.Draw(engine, parts->frameMs, DrawCalls());
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    parts->frameMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
}

bool GameScreen::SaveScreenshot(const std::string& path) const {
    const glm::ivec2 size = parts->window.DrawableSize();
    const auto pixels = render::ReadFramebufferPixels(0, size);
    return render::WritePng(path, size.x, size.y, pixels);
}

void GameScreen::Present() {
    parts->window.Swap();
}

int GameScreen::DrawCalls() const {
    return parts->renderer.Stats().drawCalls;
}

}  // namespace kolibri

#include "platform/host/GameScreen.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <iostream>

#include "platform/core/Engine.h"
#include "platform/host/render/AntiAliasPass.h"
#include "platform/host/render/ProgramCache.h"
#include "platform/host/render/Renderer.h"
#include "platform/host/render/SceneRenderer.h"
#include "platform/host/render/Screenshot.h"
#include "platform/host/ui/AdScreenPainter.h"
#include "platform/host/ui/DevOverlay.h"
#include "platform/host/ui/ImGuiValues.h"
#include "platform/host/ui/UiCanvas.h"
#include "platform/host/ui/UiFonts.h"
#include "platform/host/ui/UiPainter.h"
#include "platform/host/window/WindowNative.h"
#include "platform/render/Camera.h"
#include "platform/render/Viewport.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiLayout.h"

namespace kolibri {

namespace {

// RAII for the Dear ImGui context and its two backends. The UI's shapes sample ImGui's font atlas, so that
// goes up at once; the GL backend's shader program serves only the developer overlay and is compiled when
// the overlay is first shown (a first GLSL compile costs a software rasteriser megabytes for the run).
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
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    // Each frame before ImGui's own begins.
    void BeginFrame(bool overlayShown) {
        if (!overlayShown || drawing) return;
        // The backend makes its own atlas texture with its program; the one made above goes first.
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_NewFrame();
        drawing = true;
    }
    void Render() const {
        if (drawing) ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }
    ~ImGuiLayer() {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  private:
    bool drawing = false;  // the backend's program exists and draws ImGui's own windows
};

// The frame is smoothed offscreen by the anti-aliasing pass; samples of the window's own would only slow
// the copy to it and the UI's composition, which the software rasterisers feel most.
app::WindowDesc SingleSampled(app::WindowDesc desc) {
    desc.msaaSamples = 0;
    return desc;
}

}  // namespace

struct GameScreen::Parts {
    Parts(const app::WindowDesc& desc, glm::vec2 gameSize, std::filesystem::path programCache)
        : gameSize(gameSize),
          window(SingleSampled(desc)),
          programs(std::move(programCache)),
          renderer({}, &programs),
          sceneRenderer(renderer),
          antiAlias(render::AntiAliasPass::SamplesWorthIt(desc.msaaSamples), &programs),
          imgui(window, fonts),
          painter(fonts),
          adPainter(fonts),
          uiList(ImGui::GetDrawListSharedData()),
          canvas(&programs) {
        canvas.UseFonts(fonts);
    }

    // Window coordinates to the game's portrait pixels, through the letterboxed viewport, and back.
    render::Letterbox Box() const {
        return render::FitLetterbox(window.Size(), window.DrawableSize(), gameSize);
    }
    glm::vec2 ToGame(glm::vec2 at) const { return Box().ToGame(at); }
    void Translate(const SDL_Event& e, std::vector<InputEvent>& out, bool& closed);
    void Key(const SDL_KeyboardEvent& key, std::vector<InputEvent>& out);
    void SetPaused(bool paused, std::vector<InputEvent>& out);
    // The UI is laid out and painted in game pixels, drawn into the canvas where it changed and composed
    // into the letterboxed viewport. The ad sandbox's screen goes over the game's UI, as another app's
    // screen would.
    void PaintUi(const Scene& scene, const adsdk::AdSandbox& sandbox);

    glm::vec2 gameSize;
    app::Window window;
    render::ProgramCache programs;
    render::Renderer renderer;
    render::SceneRenderer sceneRenderer;
    // The 3D frame's smooth edges; the UI draws its own.
    render::AntiAliasPass antiAlias;
    UiFonts fonts;
    ImGuiLayer imgui;
    UiPainter painter;
    AdScreenPainter adPainter;
    ImDrawList uiList;
    std::vector<UiSpan> uiSpans;
    UiCanvas canvas;
    UiLayout layout;
    DevOverlay overlay;
    double frameMs = 0.0;
    bool paused = false;  // a pause went out and no resume yet: minimising and the phone's events overlap
    bool scriptedAppState = false;
    // Pushed focus and background changes: `user.code` is the input event's kind.
    Uint32 appStateEvent = RegisteredEvent();

    static Uint32 RegisteredEvent() {
        const Uint32 type = SDL_RegisterEvents(1);
        if (type == static_cast<Uint32>(-1))
            throw app::WindowError("no SDL event type left for the game's own");
        return type;
    }
    void AppState(InputEvent::Kind kind, std::vector<InputEvent>& out);
};

void GameScreen::Parts::AppState(InputEvent::Kind kind, std::vector<InputEvent>& out) {
    using Kind = InputEvent::Kind;
    if (kind == Kind::Pause || kind == Kind::Resume)
        SetPaused(kind == Kind::Pause, out);
    else
        out.push_back({kind});
}

void GameScreen::Parts::Translate(const SDL_Event& e, std::vector<InputEvent>& out, bool& closed) {
    using Kind = InputEvent::Kind;
    if (e.type == appStateEvent) {
        AppState(static_cast<Kind>(e.user.code), out);
        return;
    }
    const bool hostAppState = !scriptedAppState;
    switch (e.type) {
        case SDL_QUIT:
            closed = true;
            break;
        // The mouse SDL makes up from a touch is left out: the fingers themselves drive the pointer.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                out.push_back({e.type == SDL_MOUSEBUTTONDOWN ? Kind::Down : Kind::Up,
                               ToGame({e.button.x, e.button.y})});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                out.push_back({Kind::Move, ToGame({e.motion.x, e.motion.y})});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse as a made-up touch
            const Kind kind = e.type == SDL_FINGERDOWN ? Kind::FingerDown
                              : e.type == SDL_FINGERUP ? Kind::FingerUp
                                                       : Kind::FingerMove;
            // Finger positions are fractions of the window.
            const glm::vec2 at = glm::vec2(e.tfinger.x, e.tfinger.y) * glm::vec2(window.Size());
            out.push_back({kind, ToGame(at), static_cast<std::int64_t>(e.tfinger.fingerId)});
            break;
        }
        case SDL_TEXTINPUT:
            out.push_back({Kind::Text, {}, 0, e.text.text});
            break;
        case SDL_KEYDOWN:
            Key(e.key, out);
            break;
        case SDL_WINDOWEVENT:
            if (!hostAppState) break;
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) AppState(Kind::Pause, out);
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) AppState(Kind::Resume, out);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) AppState(Kind::FocusGained, out);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) AppState(Kind::FocusLost, out);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            if (hostAppState) AppState(Kind::Pause, out);
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            if (hostAppState) AppState(Kind::Resume, out);
            break;
        default:
            break;
    }
}

void GameScreen::Parts::Key(const SDL_KeyboardEvent& key, std::vector<InputEvent>& out) {
    using Kind = InputEvent::Kind;
    const SDL_Keycode sym = key.keysym.sym;
    const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
    if (sym == SDLK_BACKSPACE) out.push_back({Kind::Backspace});  // held, it goes on deleting
    if (key.repeat) return;
    if (sym == SDLK_F11 || (enter && (key.keysym.mod & KMOD_ALT))) {
        window.ToggleFullscreen();
        return;
    }
    if (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK) out.push_back({Kind::Back});
    if (enter) out.push_back({Kind::Submit});
    if (sym == SDLK_F1) overlay.Toggle();
}

void GameScreen::Parts::SetPaused(bool now, std::vector<InputEvent>& out) {
    if (now == paused) return;
    paused = now;
    out.push_back({now ? InputEvent::Kind::Pause : InputEvent::Kind::Resume});
}

void GameScreen::Parts::PaintUi(const Scene& scene, const adsdk::AdSandbox& sandbox) {
    ImDrawList& list = uiList;
    list._ResetForNewFrame();
    list.Flags = ImGui::GetBackgroundDrawList()->Flags;  // the anti-aliasing ImGui's own lists get
    list.PushClipRect({0.0f, 0.0f}, Im(gameSize));
    const ImTextureID atlas = ImGui::GetIO().Fonts->TexID;
    list.PushTextureID(atlas);
    if (fonts.BeginFrame()) canvas.Invalidate();
    uiSpans.clear();
    layout.Rebuild(scene, gameSize);
    painter.Paint(layout, list, uiSpans);
    uiSpans.push_back({&adPainter, list.VtxBuffer.Size, list.IdxBuffer.Size});
    adPainter.Paint(sandbox, gameSize, list);
    const render::Viewport viewport = window.GameViewport(gameSize.x / gameSize.y);
    canvas.Update(list, uiSpans, gameSize, {viewport.width, viewport.height}, {atlas, fonts.Texture()});
    canvas.Compose(viewport);
}

GameScreen::GameScreen(const app::WindowDesc& desc, glm::vec2 gameSize, std::filesystem::path programCache)
    : parts(std::make_unique<Parts>(desc, gameSize, std::move(programCache))) {}

// Defaulted here because Parts is complete only in this file, and the unique_ptr needs the full
// type to delete it.
GameScreen::~GameScreen() = default;

bool GameScreen::PumpEvents(Engine& engine, std::vector<InputEvent>& events) {
    bool closed = false;
    SDL_Event e;
    // Pumped once and then taken one by one: what a pause leaves in the queue comes first next time (the
    // polling call would stop at its own end marker, left behind when a batch ends early).
    SDL_PumpEvents();
    while ((events.empty() || events.back().kind != InputEvent::Kind::Pause) &&
           SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        ImGui_ImplSDL2_ProcessEvent(&e);
        parts->Translate(e, events, closed);
    }
    // The on-screen keyboard (and SDL's text events) only while a text field has the focus.
    const UiEventSystem* ui = engine.GetScene().FindComponent<UiEventSystem>();
    const bool wantsText = ui && ui->WantsText();
    if (wantsText != static_cast<bool>(SDL_IsTextInputActive()))
        wantsText ? SDL_StartTextInput() : SDL_StopTextInput();
    return !closed;
}

void GameScreen::SetScriptedInput(bool only) {
    // Ignored types are dropped where the display's events enter SDL's queue; pushed ones still go in.
    static constexpr Uint32 HOST_INPUT[] = {
        SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL,  SDL_FINGERDOWN,
        SDL_FINGERUP,    SDL_FINGERMOTION,    SDL_KEYDOWN,       SDL_KEYUP,       SDL_TEXTINPUT,
        SDL_TEXTEDITING, SDL_MULTIGESTURE,    SDL_DOLLARGESTURE, SDL_DOLLARRECORD};
    for (const Uint32 type : HOST_INPUT) SDL_EventState(type, only ? SDL_IGNORE : SDL_ENABLE);
}

void GameScreen::Push(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    SDL_Window* window = parts->window.GetNative().window.get();
    const Uint32 id = SDL_GetWindowID(window);
    const glm::vec2 at = parts->Box().ToWindow(event.position);
    const glm::vec2 size(parts->window.Size());
    SDL_Event e{};
    auto key = [&](SDL_Keycode sym, SDL_Scancode code) {
        e.type = SDL_KEYDOWN;
        e.key.windowID = id;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = code;
    };
    switch (event.kind) {
        case Kind::Down:
        case Kind::Up:
            e.type = event.kind == Kind::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button = {e.type,
                        0,
                        id,
                        0,
                        SDL_BUTTON_LEFT,
                        static_cast<Uint8>(event.kind == Kind::Down ? SDL_PRESSED : SDL_RELEASED),
                        1,
                        0,
                        static_cast<Sint32>(std::lround(at.x)),
                        static_cast<Sint32>(std::lround(at.y))};
            break;
        case Kind::Move:
            e.type = SDL_MOUSEMOTION;
            e.motion.windowID = id;
            e.motion.x = static_cast<Sint32>(std::lround(at.x));
            e.motion.y = static_cast<Sint32>(std::lround(at.y));
            break;
        case Kind::FingerDown:
        case Kind::FingerMove:
        case Kind::FingerUp:
            e.type = event.kind == Kind::FingerDown ? SDL_FINGERDOWN
                     : event.kind == Kind::FingerUp ? SDL_FINGERUP
                                                    : SDL_FINGERMOTION;
            e.tfinger.touchId = 1;
            e.tfinger.fingerId = event.finger;
            e.tfinger.x = at.x / size.x;
            e.tfinger.y = at.y / size.y;
            e.tfinger.pressure = 1.0f;
            e.tfinger.windowID = id;
            break;
        case Kind::Text: {
            // SDL carries typed text in short pieces; each piece ends on a whole UTF-8 character.
            constexpr std::size_t PIECE = SDL_TEXTINPUTEVENT_TEXT_SIZE - 1;
            std::size_t begin = 0;
            while (begin < event.text.size()) {
                std::size_t end = std::min(event.text.size(), begin + PIECE);
                while (end < event.text.size() && end > begin + 1 &&
                       (static_cast<unsigned char>(event.text[end]) & 0xc0) == 0x80)
                    --end;
                SDL_Event piece{};
                piece.type = SDL_TEXTINPUT;
                piece.text.windowID = id;
                event.text.copy(piece.text.text, end - begin, begin);
                SDL_PushEvent(&piece);
                begin = end;
            }
            return;
        }
        case Kind::Back:
            key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
            break;
        case Kind::Backspace:
            key(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
            break;
        case Kind::Submit:
            key(SDLK_RETURN, SDL_SCANCODE_RETURN);
            break;
        case Kind::Pause:
        case Kind::Resume:
        case Kind::FocusGained:
        case Kind::FocusLost:
            e.type = parts->appStateEvent;
            e.user.windowID = id;
            e.user.code = static_cast<Sint32>(event.kind);
            break;
    }
    SDL_PushEvent(&e);
}

void GameScreen::SetScriptedAppState(bool only) {
    parts->scriptedAppState = only;
}

void GameScreen::WaitForEvents(int milliseconds) {
    SDL_WaitEventTimeout(nullptr, milliseconds);
}

app::Window& GameScreen::GetWindow() {
    return parts->window;
}

void GameScreen::Draw(Engine& engine, const adsdk::AdSandbox& ads) {
    const auto begin = std::chrono::steady_clock::now();
    const glm::vec2 size = parts->gameSize;
    parts->renderer.SetBackbuffer(parts->window.DrawableSize(), parts->window.GameViewport(size.x / size.y));
    // A scene without a camera (the menu) draws no 3D edges to smooth: it skips the offscreen frame and the
    // full-screen copy, which cost a software rasteriser more than the whole menu.
    const Camera* camera = MainCamera(engine.GetScene());
    const bool smoothed = camera != nullptr;
    parts->renderer.SetWindowFramebuffer(smoothed ? parts->antiAlias.Target(parts->window.DrawableSize())
                                                  : 0);
    // A view that asks for it is kept smoothed offscreen and drawn and smoothed again only where it
    // changed; each frame then costs one copy of it.
    if (camera && camera->refreshRate > 0.0f) {
        if (const auto drawn =
                parts->sceneRenderer.RenderChanges(engine.GetScene(), size.x / size.y, camera->refreshRate))
            parts->antiAlias.Keep(*drawn);
        parts->antiAlias.ShowKept();
    } else {
        parts->sceneRenderer.ForgetKept();
        parts->sceneRenderer.Render(engine.GetScene(), size.x / size.y);
        if (smoothed) parts->antiAlias.Resolve();
    }
    parts->imgui.BeginFrame(parts->overlay.Shown());
    // The atlas is uploaded; ImGui's own copies of its pixels are not needed after that.
    if (ImFontAtlas& atlas = *ImGui::GetIO().Fonts; atlas.TexPixelsAlpha8 || atlas.TexPixelsRGBA32)
        atlas.ClearTexData();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    parts->PaintUi(engine.GetScene(), ads);
    parts->overlay.Draw(engine, parts->frameMs, DrawCalls());
    ImGui::Render();
    parts->imgui.Render();
    parts->frameMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
}

// Call this between Draw and Present: it reads the window's own framebuffer, whose contents are
// undefined after a swap. The image has the drawable's size in pixels, so it includes the area
// around the game.
bool GameScreen::SaveScreenshot(const std::string& path) const {
    const glm::ivec2 size = parts->window.DrawableSize();
    const auto pixels = render::ReadFramebufferPixels(0, size);
    return render::WritePng(path, size.x, size.y, pixels);
}

void GameScreen::Present() {
    parts->window.Swap();
}

GameScreen::UiRepaint GameScreen::LastUiRepaint() const {
    const UiCanvas::Stats& s = parts->canvas.LastFrame();
    return {s.repaintedRects, s.repaintedVertices, s.repaintedPixels, s.composedTiles};
}

// Counts what the scene's renderer reports; the UI is drawn by ImGui's backend and is not part of
// it.
int GameScreen::DrawCalls() const {
    return parts->renderer.Stats().drawCalls;
}

}  // namespace kolibri

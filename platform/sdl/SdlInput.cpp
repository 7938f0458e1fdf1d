/*
 * Translates SDL events into the engine's InputEvent values and, for automation, input events back
 * into SDL events. Poll first brings SDL's text input in line with the focused field, then drains
 * the queue through Handle, and Pump posts the results to the engine. Handle keeps state between
 * events: paused or not, quit already sent, and whether the mouse button or one finger is the
 * pointer, so that a second press is ignored until the first ends. PushAsTouch only queues events,
 * so what it sends shows up at a later Poll. Positions are converted with the viewport the context
 * reports at that moment.
 */
#include "platform/sdl/SdlInput.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/sdl/SdlContext.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScreenKeyboard.h"

namespace vx {

SdlInput::SdlInput(SdlContext& context) : ctx_(context) {}

// Example: in an 800 by 600 window with a 1600 by 1200 output, window point (400, 300) becomes
// pixel (800, 600) before the letterbox is taken off. The size check also keeps the divisions from
// dividing by zero; when it fails, out is left as it was.
bool SdlInput::WindowToCanvas(Vec2 p, int windowW, int windowH, const CanvasViewport& vp, Vec2& out) {
    if (windowW <= 0 || windowH <= 0 || vp.empty()) return false;
    // Window points to output pixels (they differ on a high-DPI screen), then through the letterbox.
    const Vec2 px{p.x * static_cast<float>(vp.outputWidth) / static_cast<float>(windowW),
                  p.y * static_cast<float>(vp.outputHeight) / static_cast<float>(windowH)};
    return vp.ToCanvas(px, out);
}

bool SdlInput::MapPoint(Vec2 windowPoint, Vec2& canvas) const {
    int w = 0, h = 0;
    // Window size and viewport are asked for at each point, so an event is mapped with the sizes
    // that hold when it is handled, not when it was queued.
    ctx_.WindowSize(w, h);
    return WindowToCanvas(windowPoint, w, h, ctx_.Viewport(), canvas);
}

void SdlInput::Pause(std::vector<InputEvent>& out) {
    // Minimising a window can bring both a minimised and a focus-lost event; the flag lets only
    // the first of them through as a Pause.
    if (paused_) return;
    paused_ = true;
    out.push_back(AppEvent{AppEvent::Pause});
}

void SdlInput::Resume(std::vector<InputEvent>& out) {
    // SetBackground(false) clears both flags itself, so coming back from the background adds no
    // Resume event here.
    if (!paused_ || background_) return;
    paused_ = false;
    out.push_back(AppEvent{AppEvent::Resume});
}

void SdlInput::SyncTextInput() {
    const InputField* field = InputField::Focused();
    const bool want = field != nullptr;
    if (field) {
        // The field's canvas rectangle, through the letterbox to output pixels, then to window points.
        const Rect r = field->gameObject()->rect().canvasBounds;
        const CanvasViewport vp = ctx_.Viewport();
        int ww = 0, wh = 0;
        ctx_.WindowSize(ww, wh);
        // Without an output or window area there is nothing to scale by, and SDL keeps the
        // rectangle it was last given.
        if (!vp.empty() && ww > 0 && wh > 0) {
            // The inverse of the scaling in WindowToCanvas: with 800 window points over 1600
            // pixels the factor is 0.5, so pixel 1200 is point 600.
            const float sx = static_cast<float>(ww) / static_cast<float>(vp.outputWidth);
            const float sy = static_cast<float>(wh) / static_cast<float>(vp.outputHeight);
            const Vec2 a = vp.ToOutput({r.x, r.y}), b = vp.ToOutput({r.x + r.w, r.y + r.h});
            auto point = [](float v) {
                // Converting a float beyond the range of int is undefined, hence the clamp; NaN
                // would pass through the clamp, so it is caught first and gives 0.
                return std::isfinite(v) ? static_cast<int>(std::lround(std::clamp(v, -1e6f, 1e6f))) : 0;
            };
            SDL_Rect rect{point(a.x * sx), point(a.y * sy), 0, 0};
            // The size is the difference of the rounded edges, so the right edge lands where it
            // would round by itself: edges 10.4 and 20.6 give x 10 and width 11.
            rect.w = std::max(0, point(b.x * sx) - rect.x);
            rect.h = std::max(0, point(b.y * sy) - rect.y);
            if (rect.x != textRect_.x || rect.y != textRect_.y || rect.w != textRect_.w ||
                rect.h != textRect_.h) {
                textRect_ = rect;
                SDL_SetTextInputRect(&textRect_);
            }
        }
    }
    // SDL is called only when its state differs from the wanted one. The rectangle was set above,
    // so SDL already knows where the field is when text input starts.
    if (want != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (want)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    // Must follow the start or stop above, because a simulated keyboard counts only while text
    // input is active.
    ScreenKeyboard::SetCovered(KeyboardCoversCanvas());
}

float SdlInput::KeyboardCoversCanvas() const {
    // The two heights are not added: the taller keyboard decides, and the simulated one counts as
    // 0 while no text is being typed.
    const int pixels = std::max(systemKeyboard_, SDL_IsTextInputActive() ? simulatedKeyboard_ : 0);
    const CanvasViewport vp = ctx_.Viewport();
    if (pixels <= 0 || vp.empty()) return 0;
    // The keyboard's top edge against the canvas's bottom edge (a letterbox bar below the canvas takes
    // the first pixels of a keyboard).
    const float keyboardTop = static_cast<float>(vp.outputHeight) - static_cast<float>(pixels);
    // Example: in an output 1000 pixels high, the canvas ends at 900 with scale 2. A keyboard of
    // 300 pixels has its top at 700 and covers 200 pixels, or 100 canvas units; one of 80 pixels
    // stays within the bar and the negative result is clamped to 0.
    const float canvasBottom = vp.offsetY + kCanvasHeight * vp.scale;
    return std::clamp((canvasBottom - keyboardTop) / vp.scale, 0.0f, kCanvasHeight);
}

bool SdlInput::DrawSimulatedKeyboard() {
    if (simulatedKeyboard_ <= 0 || SDL_IsTextInputActive() != SDL_TRUE) return false;
    SDL_Renderer* r = ctx_.renderer();
    const CanvasViewport vp = ctx_.Viewport();
    if (!r || vp.empty()) return false;
    // A keyboard set taller than the output is cut to it, so top is not negative.
    const int w = vp.outputWidth, h = std::min(simulatedKeyboard_, vp.outputHeight);
    const int top = vp.outputHeight - h;
    // A clip rectangle left from drawing the frame would cut the panel, which spans the whole
    // output and not just the canvas.
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 38, 40, 46, 255);
    const SDL_Rect panel{0, top, w, h};
    SDL_RenderFillRect(r, &panel);
    // Four rows of keys: ten, nine, seven between two wide ones, and the space bar.
    const int gap = std::max(2, w / 90), rowH = (h - 5 * gap) / 4;
    // Ten keys and eleven gaps fill the width: for w 900 the gap is 10 and a key is (900 - 110) /
    // 10 = 79 wide.
    const int keyW = (w - 11 * gap) / 10;
    SDL_SetRenderDrawColor(r, 92, 96, 106, 255);
    auto key = [&](int x, int y, int kw) {
        const SDL_Rect k{x, y, kw, rowH};
        SDL_RenderFillRect(r, &k);
    };
    // In a panel too small for the gaps these sizes reach zero or less; then only the plain panel
    // is drawn.
    if (rowH > 0 && keyW > 0) {
        for (int i = 0; i < 10; ++i) key(gap + i * (keyW + gap), top + gap, keyW);
        // Starting half a key further in puts the nine keys roughly in the middle: at w 900 they
        // run from 49 to 840.
        for (int i = 0; i < 9; ++i) key(gap + keyW / 2 + i * (keyW + gap), top + 2 * gap + rowH, keyW);
        const int wide = keyW + keyW / 2;
        key(gap, top + 3 * gap + 2 * rowH, wide);
        for (int i = 0; i < 7; ++i) key(2 * gap + wide + i * (keyW + gap), top + 3 * gap + 2 * rowH, keyW);
        // Placed from the right edge, so pixels lost to integer division widen the space before
        // this key and the margin stays one gap.
        key(w - gap - wide, top + 3 * gap + 2 * rowH, wide);
        // The space bar runs from the left of the third key of the top row to the right of the
        // eighth: six keys and the five gaps between them.
        key(gap + 2 * (keyW + gap), top + 4 * gap + 3 * rowH, 6 * keyW + 5 * gap);
    }
    // The renderer is left blending, with no clip rectangle and the key colour still set.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    return true;
}

bool SdlInput::PushAsTouch(const InputEvent& e, std::string& error) {
    // Events are gathered here and pushed at the end, so input that is turned down on the way puts
    // nothing on the queue.
    std::vector<SDL_Event> events;
    if (const auto* p = std::get_if<PointerEvent>(&e)) {
        if (p->kind == PointerEvent::Wheel) {
            error = "a phone has no wheel";
            return false;
        }
        const CanvasViewport vp = ctx_.Viewport();
        int ww = 0, wh = 0;
        ctx_.WindowSize(ww, wh);
        if (vp.empty() || ww <= 0 || wh <= 0) {
            error = "the window has no area to touch";
            return false;
        }
        const Vec2 px = vp.ToOutput(p->at);
        // A share of the output, as SDL reports fingers: pixel 800 of 1600 is 0.5. Handle
        // multiplies by the output size again and gets the same pixel.
        const Vec2 at{px.x / static_cast<float>(vp.outputWidth), px.y / static_cast<float>(vp.outputHeight)};
        const Uint32 now = SDL_GetTicks();
        // SDL's mouse from the finger comes first, in window points, as SDL sends it.
        const int mx = static_cast<int>(std::lround(std::clamp(at.x, -4.0f, 4.0f) * static_cast<float>(ww)));
        // The clamp to four window sizes either way keeps the rounding within int for points far
        // outside; the finger event below carries the unclamped position.
        const int my = static_cast<int>(std::lround(std::clamp(at.y, -4.0f, 4.0f) * static_cast<float>(wh)));
        SDL_Event m{};
        if (p->kind == PointerEvent::Move) {
            m.type = SDL_MOUSEMOTION;
            m.motion.timestamp = now;
            // This id makes Handle skip the mouse event, so the finger event alone becomes a
            // PointerEvent.
            m.motion.which = SDL_TOUCH_MOUSEID;
            m.motion.state = SDL_BUTTON_LMASK;
            m.motion.x = mx;
            m.motion.y = my;
        } else {
            m.type = p->kind == PointerEvent::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            m.button.timestamp = now;
            m.button.which = SDL_TOUCH_MOUSEID;
            m.button.button = SDL_BUTTON_LEFT;
            m.button.state = p->kind == PointerEvent::Down ? SDL_PRESSED : SDL_RELEASED;
            m.button.clicks = 1;
            m.button.x = mx;
            m.button.y = my;
        }
        events.push_back(m);
        SDL_Event f{};
        // Wheel was turned down above, so what is neither Down nor Up here is taken as motion.
        f.type = p->kind == PointerEvent::Down ? SDL_FINGERDOWN
                 : p->kind == PointerEvent::Up ? SDL_FINGERUP
                                               : SDL_FINGERMOTION;
        f.tfinger.timestamp = now;
        f.tfinger.touchId = 1;
        f.tfinger.fingerId = 1;
        f.tfinger.x = at.x;
        f.tfinger.y = at.y;
        // Movement since the last finger pushed; a new touch has nothing to be measured from, so
        // it reports 0.
        f.tfinger.dx = p->kind == PointerEvent::Down ? 0 : at.x - lastTouch_.x;
        f.tfinger.dy = p->kind == PointerEvent::Down ? 0 : at.y - lastTouch_.y;
        f.tfinger.pressure = p->kind == PointerEvent::Up ? 0 : 1;
        events.push_back(f);
        lastTouch_ = at;
    } else if (const auto* k = std::get_if<KeyEvent>(&e)) {
        if (k->key != "Escape" || k->kind != KeyEvent::Press) {
            error = "a phone has no " + k->key + (k->kind == KeyEvent::Press ? "" : " held") +
                    " key: touch input sends only the back key (Escape)";
            return false;
        }
        // Handle makes Escape out of the key-down and nothing out of the key-up; both are sent
        // because a real press has both.
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event key{};
            key.type = type;
            key.key.timestamp = SDL_GetTicks();
            key.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            key.key.keysym.sym = SDLK_AC_BACK;
            key.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
            events.push_back(key);
        }
    } else if (const auto* t = std::get_if<TextEvent>(&e)) {
        // The focus may have changed since the last Poll, so text input is brought up to date
        // before it is asked about.
        SyncTextInput();
        if (SDL_IsTextInputActive() != SDL_TRUE) {
            error = "no field has the focus, so a phone shows no keyboard to type on";
            return false;
        }
        // The keyboard's text in pieces that fit an SDL event, cut between UTF-8 sequences.
        constexpr std::size_t kRoom = sizeof(SDL_TextInputEvent::text) - 1;
        std::size_t at = 0;
        while (at < t->text.size()) {
            std::size_t n = std::min(kRoom, t->text.size() - at);
            // Steps back while the next piece would begin with a continuation byte (binary
            // 10xxxxxx). With room for 31 bytes and a text of three-byte characters, byte 31 is a
            // continuation, so the piece ends at 30, after ten whole characters. The last piece
            // needs no such step.
            while (n > 0 && at + n < t->text.size() &&
                   (static_cast<unsigned char>(t->text[at + n]) & 0xC0) == 0x80)
                --n;
            if (n == 0) n = std::min(kRoom, t->text.size() - at);  // no boundary in reach: cut anyway
            SDL_Event text{};
            text.type = SDL_TEXTINPUT;
            text.text.timestamp = SDL_GetTicks();
            // The event was zeroed and a piece is at least one byte shorter than the array, so the
            // text stays null-terminated.
            std::memcpy(text.text.text, t->text.data() + at, n);
            events.push_back(text);
            at += n;
        }
    } else {
        error = "the system sends no such input";
        return false;
    }
    // Only a negative result is an error: SDL returns 0 when an event filter took the event.
    for (SDL_Event& ev : events)
        if (SDL_PushEvent(&ev) < 0) {
            error = std::string("SDL refused the event: ") + SDL_GetError();
            return false;
        }
    return true;
}

std::vector<InputEvent> SdlInput::Poll() {
    std::vector<InputEvent> out;
    // Done before draining, so that Handle sees the right typing state for the keys in this batch.
    // A focus change that these events cause takes effect at the next call.
    SyncTextInput();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e, out);
    return out;
}

void SdlInput::Pump(Engine& engine) {
    for (InputEvent& e : Poll()) engine.Post(std::move(e));
}

void SdlInput::Handle(const SDL_Event& e, std::vector<InputEvent>& out) {
    switch (e.type) {
        case SDL_QUIT:
            // Closing the last window brings a close event and then SDL_QUIT; whichever comes
            // first sends the one Quit this object ever sends.
            if (!quitSent_) out.push_back(AppEvent{AppEvent::Quit});
            quitSent_ = true;
            break;
        // The second event of the pair finds the game paused and adds nothing. While an
        // SdlLifeCycle is installed, its filter handles both and they do not reach this queue.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            Pause(out);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Resume(out);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            ctx_.LoseTextures();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    Pause(out);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    Resume(out);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    ctx_.LosePixels();
                    Resume(out);
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    ctx_.LosePixels();  // the next frame is drawn whole
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    if (!quitSent_) out.push_back(AppEvent{AppEvent::Quit});
                    quitSent_ = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also makes mouse events from touches; those are left to the finger cases below,
            // or one tap would count twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            Vec2 at;
            if (!MapPoint({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, at)) break;
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                if (!CanvasViewport::OnCanvas(at) || fingerDown_)
                    break;  // a press on a letterbox bar is nothing
                mouseDown_ = true;
                lastPointer_ = at;
                out.push_back(PointerEvent{PointerEvent::Down, at});
            } else if (mouseDown_) {
                // A release counts wherever it happens, even on a letterbox bar, so a drag that
                // began on the canvas gets its Up. One without an accepted press is dropped.
                mouseDown_ = false;
                lastPointer_ = at;
                out.push_back(PointerEvent{PointerEvent::Up, at});
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID || fingerDown_) break;
            Vec2 at;
            if (!MapPoint({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, at)) break;
            // Moves are reported with or without the button held, and off the canvas too.
            lastPointer_ = at;
            out.push_back(PointerEvent{PointerEvent::Move, at});
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            float lines = e.wheel.preciseY;
            // With a flipped (natural) wheel SDL reports the opposite sign, so 1.5 becomes -1.5
            // and the direction means the same on both settings.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) lines = -lines;
            if (!std::isfinite(lines) || lines == 0) break;
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
            Vec2 at;
            // The position comes from SDL's current mouse state, not from the event; if it cannot
            // be mapped, the last pointer position stands in.
            if (!MapPoint({static_cast<float>(mx), static_cast<float>(my)}, at)) at = lastPointer_;
            out.push_back(PointerEvent{PointerEvent::Wheel, at, lines});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Normalised window coordinates: to output pixels, then through the letterbox.
            const CanvasViewport vp = ctx_.Viewport();
            Vec2 at;
            // Finger coordinates are shares of the window, so they scale straight to pixels
            // without the window size: 0.5 of 1600 is 800.
            const Vec2 px{e.tfinger.x * static_cast<float>(vp.outputWidth),
                          e.tfinger.y * static_cast<float>(vp.outputHeight)};
            if (!vp.ToCanvas(px, at)) break;
            if (e.type == SDL_FINGERDOWN) {
                if (fingerDown_ || mouseDown_ || !CanvasViewport::OnCanvas(at))
                    break;  // one pointer at a time
                fingerDown_ = true;
                // Until this finger lifts, motion and release of other fingers are ignored.
                finger_ = e.tfinger.fingerId;
                lastPointer_ = at;
                out.push_back(PointerEvent{PointerEvent::Down, at});
            } else if (fingerDown_ && e.tfinger.fingerId == finger_) {
                lastPointer_ = at;
                if (e.type == SDL_FINGERUP) {
                    fingerDown_ = false;
                    out.push_back(PointerEvent{PointerEvent::Up, at});
                } else {
                    out.push_back(PointerEvent{PointerEvent::Move, at});
                }
            }
            break;
        }
        case SDL_KEYDOWN: {
            const SDL_Keycode key = e.key.keysym.sym;
            const bool typing = SDL_IsTextInputActive() == SDL_TRUE;
            // Held keys repeat only for editing a field: deleting and moving the caret.
            const bool editing =
                key == SDLK_BACKSPACE || key == SDLK_DELETE || key == SDLK_LEFT || key == SDLK_RIGHT;
            if (e.key.repeat && !editing) break;
            switch (key) {
                case SDLK_F11:
                    ctx_.ToggleFullscreen();
                    out.push_back(KeyEvent{SDL_GetKeyName(key)});
                    break;
                case SDLK_SPACE:
                    if (!typing) {  // while typing, a space is text
                        // One press gives two events: a plain press and the start of a hold, which
                        // the key-up case ends.
                        out.push_back(KeyEvent{"Space"});
                        out.push_back(KeyEvent{"Space", KeyEvent::HoldStart});
                    }
                    break;
                case SDLK_KP_ENTER:
                case SDLK_RETURN:
                    out.push_back(KeyEvent{"Return"});
                    break;
                case SDLK_ESCAPE:
                case SDLK_BACKSPACE:
                    // Unlike the caret keys below, Backspace is passed on whether or not a field
                    // is being edited.
                    out.push_back(KeyEvent{SDL_GetKeyName(key)});
                    break;
                case SDLK_DELETE:
                case SDLK_LEFT:
                case SDLK_RIGHT:
                case SDLK_HOME:
                case SDLK_END:
                    if (typing) out.push_back(KeyEvent{SDL_GetKeyName(key)});  // caret keys of a field
                    break;
                case SDLK_AC_BACK:
                    out.push_back(KeyEvent{"Escape"});  // a phone's back key is the back key
                    break;
                default:
                    break;
            }
            break;
        }
        case SDL_KEYUP:
            // Sent without asking whether text is being typed, so a hold that began before a field
            // took the focus still ends. A receiver must therefore accept a HoldEnd with no
            // HoldStart before it.
            if (e.key.keysym.sym == SDLK_SPACE) out.push_back(KeyEvent{"Space", KeyEvent::HoldEnd});
            break;
        case SDL_TEXTINPUT: {
            // The length is bounded by the array, so reading stops at its end even if no
            // terminator is there.
            const std::size_t n = strnlen(e.text.text, sizeof e.text.text);
            if (n > 0) out.push_back(TextEvent{std::string(e.text.text, n)});
            break;
        }
        default:
            break;
    }
}

}  // namespace vx

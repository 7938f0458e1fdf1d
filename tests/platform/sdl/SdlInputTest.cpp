#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/sdl/SdlContext.h"
#include "platform/sdl/SdlInput.h"
#include "platform/services/Log.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScreenKeyboard.h"
#include "tests/platform/sdl/RenderTestSupport.h"

namespace vx {
namespace {

using namespace rendertest;

TEST(SdlInputMappingTest, WindowPointsMapToCanvasUnitsThroughTheLetterbox) {
    struct Case {
        int winW, winH, outW, outH;
        Vec2 point, canvas;
    };
    // Each row is window size in points, output size in pixels, the point, and the expected canvas
    // position. For 1000x960 the 1080x1920 canvas scales by 0.5 to 540 pixels wide, so each bar is
    // (1000 - 540) / 2 = 230 and x = 0 maps to (0 - 230) / 0.5 = -460. For 270x960 the scale is
    // 0.25, and y = 240 maps to (240 - 240) / 0.25 = 0.
    const Case cases[] = {
        {540, 960, 540, 960, {270, 480}, {540, 960}},   {540, 960, 540, 960, {0, 0}, {0, 0}},
        {540, 960, 1080, 1920, {270, 480}, {540, 960}},  // high DPI: twice the pixels of the points
        {1000, 960, 1000, 960, {230, 0}, {0, 0}},        // wide: bars of 230 on each side
        {1000, 960, 1000, 960, {0, 480}, {-460, 960}},   // on a bar: outside the canvas
        {270, 960, 270, 960, {135, 240}, {540, 0}},      // tall: bars of 240 above and below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.winW << "x" << c.winH << " at " << c.point.x << "," << c.point.y);
        Vec2 got;
        ASSERT_TRUE(
            SdlInput::WindowToCanvas(c.point, c.winW, c.winH, CanvasViewport::Fit(c.outW, c.outH), got));
        EXPECT_NEAR(got.x, c.canvas.x, 1e-3);
        EXPECT_NEAR(got.y, c.canvas.y, 1e-3);
    }
    // An output or window without area has no usable scale: the mapping reports false and leaves
    // the result argument as it was.
    Vec2 untouched{7, 7};
    EXPECT_FALSE(SdlInput::WindowToCanvas({1, 1}, 540, 960, CanvasViewport::Fit(0, 960), untouched));
    EXPECT_FALSE(SdlInput::WindowToCanvas({1, 1}, 0, 0, CanvasViewport::Fit(540, 960), untouched));
    EXPECT_EQ(untouched, (Vec2{7, 7}));
}

class SdlInputTest : public testing::Test {
protected:
    void SetUp() override {
        std::string why;
        // A skip or a fatal failure in SetUp keeps the test body from running, so the tests can
        // use ctx and input without checking them.
        if (!OffscreenDriverBuiltIn(why)) GTEST_SKIP() << why;
        ctx = MakeOffscreen(content.root(), 1000, 960, log);  // the canvas spans x 230..770
        ASSERT_NE(ctx, nullptr);
        input = std::make_unique<SdlInput>(*ctx);
    }

    // Calls Handle directly, bypassing SDL's queue, so nothing but the given events can add to the
    // result. One input object serves the whole test, and its state carries over to the next call.
    std::vector<InputEvent> Feed(const std::vector<SDL_Event>& events) {
        std::vector<InputEvent> out;
        for (const SDL_Event& e : events) input->Handle(e, out);
        return out;
    }
    // Serves both presses and releases, as SDL uses the same button structure for them. Passing
    // SDL_TOUCH_MOUSEID as which marks a mouse event that SDL synthesised from a touch.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
        return e;
    }
    static SDL_Event Motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    // x and y are fractions of the window size, not points: in the 1000x960 window, 0.5 and 0.25
    // mean the point 500,240.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    static SDL_Event Key(SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    // The name arrays are indexed by the event's kind, so their order must follow the enums.
    // Coordinates are rounded to whole units, which hides small float errors in the mapping, and
    // the wheel amount is cut to an integer.
    static std::string Describe(const InputEvent& e) {
        if (auto* p = std::get_if<PointerEvent>(&e)) {
            const char* kinds[] = {"down", "move", "up", "wheel"};
            return std::string(kinds[p->kind]) + " " +
                   std::to_string(static_cast<int>(std::lround(p->at.x))) + "," +
                   std::to_string(static_cast<int>(std::lround(p->at.y))) +
                   (p->kind == PointerEvent::Wheel ? " " + std::to_string(static_cast<int>(p->wheel)) : "");
        }
        if (auto* k = std::get_if<KeyEvent>(&e))
            return "key " + k->key +
                   (k->kind == KeyEvent::HoldStart ? " held"
                    : k->kind == KeyEvent::HoldEnd ? " released"
                                                   : "");
        if (auto* t = std::get_if<TextEvent>(&e)) return "text " + t->text;
        const char* kinds[] = {"pause", "resume", "quit"};
        return kinds[std::get<AppEvent>(e).kind];
    }
    static std::vector<std::string> Describe(const std::vector<InputEvent>& events) {
        std::vector<std::string> out;
        for (const InputEvent& e : events) out.push_back(Describe(e));
        return out;
    }

    CaptureLog log;
    TempContent content;
    std::unique_ptr<SdlContext> ctx;
    // Built from *ctx and declared after it, so it is destroyed first.
    std::unique_ptr<SdlInput> input;
};

using Events = std::vector<std::string>;

TEST_F(SdlInputTest, MouseAndFingersArriveInCanvasUnits) {
    // With a scale of 0.5 and a left bar of 230, the press at 500,480 becomes (500 - 230) / 0.5 =
    // 540 and 480 / 0.5 = 960. The release at x = 900 becomes 1340, beyond the canvas width of
    // 1080, yet it is still delivered because the press began on the canvas.
    EXPECT_EQ(Describe(Feed(
                  {Mouse(SDL_MOUSEBUTTONDOWN, 500, 480), Motion(770, 0), Mouse(SDL_MOUSEBUTTONUP, 900, 0)})),
              (Events{"down 540,960", "move 1080,0",
                      "up 1340,0"}));  // a release off the canvas still ends the press
    // A press on a letterbox bar is nothing, and so is its release; other buttons and synthetic mice too.
    EXPECT_EQ(Describe(Feed({Mouse(SDL_MOUSEBUTTONDOWN, 100, 480), Mouse(SDL_MOUSEBUTTONUP, 100, 480),
                             Mouse(SDL_MOUSEBUTTONDOWN, 500, 480, SDL_BUTTON_RIGHT),
                             Mouse(SDL_MOUSEBUTTONDOWN, 500, 480, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)})),
              Events{});
    // Fingers in normalised window coordinates; a second finger is ignored while the first is down.
    EXPECT_EQ(Describe(Feed({Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 8, 0.4f, 0.4f),
                             Finger(SDL_FINGERMOTION, 8, 0.4f, 0.4f),
                             Finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f), Finger(SDL_FINGERUP, 8, 0.4f, 0.4f),
                             Finger(SDL_FINGERUP, 7, 0.5f, 0.25f), Finger(SDL_FINGERDOWN, 9, 0.01f, 0.5f)})),
              (Events{"down 540,960", "move 540,480", "up 540,480"}));

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // The amount is read from preciseY; the integer y stays zero here. A flipped direction
    // reverses its sign, so the same 2 arrives as -2.
    wheel.wheel.preciseY = 2;
    SDL_Event flipped = wheel;
    flipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    auto events = Feed({wheel, flipped});
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(std::get<PointerEvent>(events[0]).wheel, 2);
    EXPECT_EQ(std::get<PointerEvent>(events[1]).wheel, -2);
}

TEST_F(SdlInputTest, FocusAndMinimisingPauseAndResumeOnceAndClosingQuitsOnce) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Repeated causes are not counted: focus loss, minimising and another focus loss give one
    // pause, and the single restore ends it. The focus gains that come while already running add
    // nothing. The window's close event and SDL_QUIT share one quit, and the game is still paused
    // at the end.
    EXPECT_EQ(Describe(Feed({Window(SDL_WINDOWEVENT_FOCUS_GAINED), Window(SDL_WINDOWEVENT_FOCUS_LOST),
                             Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_FOCUS_LOST),
                             Window(SDL_WINDOWEVENT_RESTORED), Window(SDL_WINDOWEVENT_FOCUS_GAINED),
                             Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_CLOSE), quit})),
              (Events{"pause", "resume", "pause", "quit"}));
    EXPECT_TRUE(input->paused());
}

TEST_F(SdlInputTest, KeysTheGameListensToArriveByName) {
    // The letter key gives no key event, and a repeated Escape is dropped while a repeated
    // Backspace passes, so holding it keeps deleting. Space gives two events, the press and the
    // start of a hold.
    EXPECT_EQ(Describe(Feed({Key(SDLK_ESCAPE), Key(SDLK_RETURN), Key(SDLK_KP_ENTER), Key(SDLK_SPACE),
                             Key(SDLK_BACKSPACE), Key(SDLK_F11), Key(SDLK_a), Key(SDLK_ESCAPE, true),
                             Key(SDLK_BACKSPACE, true)})),
              (Events{"key Escape", "key Return", "key Return", "key Space", "key Space held",
                      "key Backspace", "key F11", "key Backspace"}));
    // Space is held from its press to its release (a screen may advance while it is down).
    SDL_Event up = Key(SDLK_SPACE);
    up.type = SDL_KEYUP;
    // Relies on the space press in the earlier Feed: the hold is already running, so the repeat
    // adds nothing and the release ends it.
    EXPECT_EQ(Describe(Feed({Key(SDLK_SPACE, true), up})), (Events{"key Space released"}));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // SDL delivers typed text as UTF-8 in a fixed array inside the event; these two bytes and
    // their terminator fit.
    std::strcpy(text.text.text, "\xD0\xAF");  // Я
    EXPECT_EQ(Describe(Feed({text})), (Events{"text \xD0\xAF"}));
}

TEST_F(SdlInputTest, TextInputRunsOnlyWhileAFieldHasTheFocus) {
    Scene scene;
    InputField* field = scene.Create("field")->Add<InputField>();
    field->gameObject()->rect().canvasBounds = {100, 960, 880, 120};
    input->Poll();
    EXPECT_FALSE(SDL_IsTextInputActive());
    field->ActivateInputField();
    ASSERT_EQ(InputField::Focused(), field);
    input->Poll();
    EXPECT_TRUE(SDL_IsTextInputActive());
    // SDL is told where the field is in window points: the canvas is 540 points wide from x 230 here,
    // half a canvas unit to a point.
    const SDL_Rect r = input->textInputRect();
    EXPECT_EQ(r.x, 280);
    EXPECT_EQ(r.y, 480);
    EXPECT_EQ(r.w, 440);
    EXPECT_EQ(r.h, 60);
    // While typing, the space bar types a space instead of tapping an overlay, and the caret keys
    // (held ones repeating, but for Home and End) reach the field.
    EXPECT_EQ(Describe(Feed({Key(SDLK_SPACE), Key(SDLK_RETURN), Key(SDLK_LEFT), Key(SDLK_LEFT, true),
                             Key(SDLK_HOME, true), Key(SDLK_END), Key(SDLK_DELETE, true)})),
              (Events{"key Return", "key Left", "key Left", "key End", "key Delete"}));
    field->DeactivateInputField();
    input->Poll();
    EXPECT_FALSE(SDL_IsTextInputActive());
    EXPECT_EQ(Describe(Feed({Key(SDLK_LEFT), Key(SDLK_DELETE)})), Events{});
}

// What a script sends as a phone would goes through SDL's queue as fingers (each after the mouse event
// SDL makes from it), the keyboard's text and the back key, and comes back out once, where it was aimed.
TEST_F(SdlInputTest, InputPushedAsAPhoneSendsItComesBackOnceWhereItWasAimed) {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    std::string why;
    ASSERT_TRUE(input->PushAsTouch(PointerEvent{PointerEvent::Down, {270, 480}}, why)) << why;
    ASSERT_TRUE(input->PushAsTouch(PointerEvent{PointerEvent::Move, {540, 960}}, why)) << why;
    ASSERT_TRUE(input->PushAsTouch(PointerEvent{PointerEvent::Up, {1000, 1800}}, why)) << why;
    SDL_Event queued[16];
    const int n = SDL_PeepEvents(queued, 16, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    int fingers = 0, touchMice = 0;
    for (int i = 0; i < n; ++i) {
        fingers += queued[i].type >= SDL_FINGERDOWN && queued[i].type <= SDL_FINGERMOTION;
        touchMice += (queued[i].type == SDL_MOUSEMOTION && queued[i].motion.which == SDL_TOUCH_MOUSEID) ||
                     ((queued[i].type == SDL_MOUSEBUTTONDOWN || queued[i].type == SDL_MOUSEBUTTONUP) &&
                      queued[i].button.which == SDL_TOUCH_MOUSEID);
    }
    EXPECT_EQ(fingers, 3);
    EXPECT_EQ(touchMice, 3);
    EXPECT_EQ(Describe(input->Poll()), (Events{"down 270,480", "move 540,960", "up 1000,1800"}));

    ASSERT_TRUE(input->PushAsTouch(KeyEvent{"Escape"}, why)) << why;
    EXPECT_EQ(Describe(input->Poll()), (Events{"key Escape"}));  // the phone's back key
    EXPECT_FALSE(input->PushAsTouch(KeyEvent{"Return"}, why));
    EXPECT_NE(why.find("no Return key"), std::string::npos) << why;
    EXPECT_FALSE(input->PushAsTouch(PointerEvent{PointerEvent::Wheel, {1, 1}, 2}, why));

    // Text only while a field has the focus; a long one in pieces that never split a character.
    EXPECT_FALSE(input->PushAsTouch(TextEvent{"Ann"}, why));
    EXPECT_NE(why.find("no field has the focus"), std::string::npos) << why;
    Scene scene;
    InputField* field = scene.Create("field")->Add<InputField>();
    field->ActivateInputField();
    std::string name;
    for (int i = 0; i < 25; ++i) name += "\xD0\xAF";  // Я, two bytes each: more than one SDL event holds
    ASSERT_TRUE(input->PushAsTouch(TextEvent{name}, why)) << why;
    std::string typed;
    int pieces = 0;
    for (const InputEvent& e : input->Poll()) {
        const std::string piece = std::get<TextEvent>(e).text;
        EXPECT_EQ(piece.size() % 2, 0u) << "a character was cut in two";
        typed += piece;
        ++pieces;
    }
    EXPECT_GE(pieces, 2);
    EXPECT_EQ(typed, name);
    field->DeactivateInputField();
    input->Poll();
}

// The on-screen keyboard in canvas units: the system's word at any time, a simulated keyboard only
// while a field has the focus; the canvas here is 960 pixels high, so a pixel is two canvas units.
TEST_F(SdlInputTest, TheKeyboardCoversTheCanvasFromItsBottomEdge) {
    Scene scene;
    InputField* field = scene.Create("field")->Add<InputField>();
    input->SimulateKeyboard(240);
    input->Poll();
    EXPECT_EQ(ScreenKeyboard::Covered(), 0) << "no field, no keyboard";
    field->ActivateInputField();
    input->Poll();
    EXPECT_FLOAT_EQ(ScreenKeyboard::Covered(), 480);
    EXPECT_FLOAT_EQ(ScreenKeyboard::Top(), 1440);
    field->DeactivateInputField();
    input->Poll();
    EXPECT_EQ(ScreenKeyboard::Covered(), 0);
    input->SetKeyboardCover(100);
    input->Poll();
    EXPECT_FLOAT_EQ(ScreenKeyboard::Covered(), 200);
    input->SetKeyboardCover(5000);  // taller than the window: the whole canvas
    input->Poll();
    EXPECT_FLOAT_EQ(ScreenKeyboard::Covered(), 1920);
    input->SetKeyboardCover(-3);
    input->SimulateKeyboard(0);
    input->Poll();
    EXPECT_EQ(ScreenKeyboard::Covered(), 0);

    // A tall window: the canvas is 540x960 between bars of 70 pixels, the lower one under the keyboard.
    input.reset();
    ctx.reset();
    ctx = MakeOffscreen(content.root(), 540, 1100, log);
    ASSERT_NE(ctx, nullptr);
    input = std::make_unique<SdlInput>(*ctx);
    for (const auto& [pixels, covered] : {std::pair{50, 0.0f}, std::pair{70, 0.0f}, std::pair{170, 200.0f}}) {
        input->SetKeyboardCover(pixels);
        input->Poll();
        EXPECT_FLOAT_EQ(ScreenKeyboard::Covered(), covered) << pixels;
    }
    input->SetKeyboardCover(0);
    input->Poll();
}

TEST_F(SdlInputTest, PollTakesEventsFromSdlsQueue) {
    // Creating the context may have queued window events, which would spoil the exact comparison
    // below.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event key = Key(SDLK_ESCAPE);
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_EQ(Describe(input->Poll()), (Events{"key Escape", "quit"}));
    // The first Poll drained the queue, so no event is delivered twice.
    EXPECT_TRUE(input->Poll().empty());
}

}  // namespace
}  // namespace vx

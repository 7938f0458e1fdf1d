// The automation script: what reading refuses (before anything runs), and what each command does on
// a small scene through the engine's normal input.
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "app/script/Script.h"
#include "tests/app/AppTestSupport.h"

namespace {

using apptest::FixtureHost;
using vxapp::ParseScript;
using vxapp::RunScript;
using vxapp::ScriptCommand;

// Binary mode keeps the bytes as they are on disk, so a picture can be compared exactly. A file
// that cannot be opened reads as an empty string, not as an error.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Looks only at the folder's own entries, not into subfolders, and matches ".tmp-" anywhere in a
// name. A folder that does not exist makes the iterator throw.
bool HasTemporaryFiles(const std::filesystem::path& dir) {
    for (auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().find(".tmp-") != std::string::npos) return true;
    return false;
}

// Each message is a fragment that must appear somewhere in the error, so some rows give the whole
// text with its line number and others only the quoted value. In the rows whose second line is
// wrong, the first line is good and must still yield no command.
TEST(ScriptReading, ABadLineFailsBeforeAnythingRunsAndNamesItsLine) {
    struct Case {
        std::string script, message;
    } cases[] = {
        {"tap ok\njump around\n", "script line 2: unknown command \"jump\""},
        {"wait -1\n", "script line 1: the time to wait must be a number from 0 to 86400, not \"-1\""},
        {"wait 1.5s\n", "not \"1.5s\""},
        {"wait inf\n", "not \"inf\""},
        {"expect music volume nan\n", "a volume must be a number from 0 to 1, not \"nan\""},
        {"expect music volume 1abc\n", "not \"1abc\""},
        {"expect music volume 1.5\n", "not \"1.5\""},
        {"expect power value\n", "expect NAME value takes one value"},
        {"expect ok active now\n", "expect NAME active takes no value"},
        {"expect ok shiny\n", "cannot check \"shiny\" (checks: text, contains, active"},
        {"expect ok tint \"orange\"\n", "a tint is written \"#RRGGBB\" or \"#RRGGBBAA\", not \"orange\""},
        {"expect ok tint \"#FF80\"\n", "not \"#FF80\""},
        {"expect ok\n", "write it expect NAME CHECK [VALUE]"},
        {"key Foo\n", "unknown key \"Foo\" (keys: Escape, Return, Space"},
        {"key\n", "write it key NAME"},
        {"keydown Shift\n", "unknown key \"Shift\""},
        {"tap\n", "write it tap NAME|PATH"},
        {"tap ok cancel\n", "write it tap NAME|PATH"},
        {"hold ok\n", "write it hold NAME|PATH SECONDS"},
        {"hold ok -2\n", "the time held must be a number from 0 to 86400"},
        {"drag list 0 down\n", "DY must be a number"},
        {"type\n", "type needs the text to type"},
        {"type \"one\" \"two\"\n", "type takes one quoted text"},
        {"pause now\n", "write it pause"},
        {"dump a b\n", "write it dump [FILE]"},
        {"expect caption text \"Collect\n", "a quoted text is not closed"},
        {"expect caption text Coll\"ect\n", "a quote inside a word"},
        {"expect caption text \"Coll\"ect\n", "a quoted text must end its word"},
        {"expect caption text \"a\\nb\"\n", "a backslash is written"},
        {"quit\ntap ok\n", "script line 2: nothing can run after quit"},
        // Control bytes and bad UTF-8 are named, never echoed raw.
        {"# fine\r\n\r\nta\x01p ok\n", "script line 3: a control character (\\x01) in the line"},
        {"tap \x1b[31mok\n", "a control character (\\x1b)"},
        {"tap caf\xC3\n", "script line 1: the line is not UTF-8 text"},
    };
    for (const Case& c : cases) {
        // The list starts with a stale entry so that the emptiness check below means something:
        // ParseScript must clear what the caller passed in, not just avoid adding to it.
        std::vector<ScriptCommand> commands{{.line = 99, .verb = "stale"}};
        std::string error;
        EXPECT_FALSE(ParseScript(c.script, commands, error)) << c.script;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.script << "\n -> " << error;
        EXPECT_TRUE(commands.empty()) << c.script;
        // The cast matters where char is signed: a byte from 0x80 up, as in UTF-8 text, would be
        // negative and wrongly count as below 0x20. A newline in the error fails here too, so the
        // message has to be a single line.
        for (char ch : error) EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20) << error;
    }
}

TEST(ScriptReading, CommentsQuotesTypeAndAByteOrderMarkReadAsWritten) {
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(
        ParseScript("\xEF\xBB\xBFtap ok\r\n"
                    "  # a comment line\n"
                    "\n"
                    "expect caption text \"Say \\\"hi\\\" \\\\ bye\"   # and a comment after\n"
                    "type two  words # kept, spaces and all   \n"
                    "type \"  padded  \" # quoted keeps its ends\n"
                    "expect \"Item 0: English\" active\n"
                    "key esc\n",
                    commands, error))
        << error;
    ASSERT_EQ(commands.size(), 6u);
    EXPECT_EQ(commands[0].verb, "tap");  // the byte-order mark is not part of the verb
    EXPECT_EQ(commands[1].line, 4);
    EXPECT_EQ(commands[1].args, (std::vector<std::string>{"caption", "text", "Say \"hi\" \\ bye"}));
    // Unquoted text after type is the rest of the line as one argument: the double space and the #
    // stay, and only the spaces at the end go. Elsewhere a # after the arguments starts a comment.
    EXPECT_EQ(commands[2].args, (std::vector<std::string>{"two  words # kept, spaces and all"}));
    // Quotes are how a script types leading or trailing spaces, and after the closing quote a #
    // starts a comment again.
    EXPECT_EQ(commands[3].args, (std::vector<std::string>{"  padded  "}));
    EXPECT_EQ(commands[4].args, (std::vector<std::string>{"Item 0: English", "active"}));
    EXPECT_EQ(commands[5].line, 8);
}

TEST(ScriptReading, AnEmptyOrCommentOnlyScriptEndsAtOnce) {
    // The last text is a byte-order mark alone, which must count as empty and not as an unknown
    // command.
    for (const std::string text : {"", "\n\n", "# nothing to do\n   # still nothing\n", "\xEF\xBB\xBF"}) {
        FixtureHost host;
        auto r = host.Run(text);
        EXPECT_TRUE(r.ok) << r.message;
        // Success alone would not show that the script ended at once; zero steps shows that not
        // even one frame was run for it.
        EXPECT_EQ(host.steps, 0) << text;
    }
}

TEST(ScriptFile, OnlyASmallRegularFileIsReadAsAScript) {
    auto dir = apptest::TempFolder("scriptfile");
    std::string text, error;

    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read back.
    std::ofstream(dir / "ok.txt") << "tap ok\n";
    EXPECT_TRUE(vxapp::ReadScriptFile(dir / "ok.txt", text, error)) << error;
    EXPECT_EQ(text, "tap ok\n");

    EXPECT_FALSE(vxapp::ReadScriptFile(dir / "missing.txt", text, error));
    EXPECT_NE(error.find("cannot read the script"), std::string::npos) << error;

    EXPECT_FALSE(vxapp::ReadScriptFile(dir, text, error));
    EXPECT_NE(error.find("is not a file"), std::string::npos) << error;

    // A pipe nobody writes to is refused at once instead of waiting forever.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    EXPECT_FALSE(vxapp::ReadScriptFile(dir / "pipe", text, error));
    EXPECT_NE(error.find("is not a file"), std::string::npos) << error;

    // Growing the file fills it with zero bytes, so the limit is tested without writing megabytes
    // of text. One byte over the limit is refused, and exactly the limit, below, is accepted.
    std::filesystem::resize_file(dir / "ok.txt", vxapp::kMaxScriptBytes + 1);
    EXPECT_FALSE(vxapp::ReadScriptFile(dir / "ok.txt", text, error));
    EXPECT_NE(error.find("larger than 4 MiB"), std::string::npos) << error;
    std::filesystem::resize_file(dir / "ok.txt", vxapp::kMaxScriptBytes);
    // The file is now "tap ok" followed by zero bytes, and reading still succeeds: this step
    // judges the kind and size of a file, while control characters are refused later by
    // ParseScript.
    EXPECT_TRUE(vxapp::ReadScriptFile(dir / "ok.txt", text, error)) << error;
    std::filesystem::remove_all(dir);
}

TEST(ScriptRun, ATapReachesOnlyWhatAFingerCould) {
    FixtureHost host;
    auto& f = host.objects;
    // A tap on the button, and on its caption (the press goes to the button above it).
    EXPECT_TRUE(host.Run("tap ok\ntap caption\n").ok);
    // One click from each tap. The count is checked again after the refused taps, where it must
    // still be 2.
    EXPECT_EQ(f.clicks, 2);
    // A label that takes no taps: the tap falls through to what is beneath, which is not an error.
    EXPECT_TRUE(host.Run("tap label\n").ok);

    struct Case {
        std::string script, message;
    } cases[] = {
        {"tap ok\n", "script line 1 (tap): \"ok\" is covered by \"/window\" (a tap there lands on it)"},
        {"tap far_item\n", "\"far_item\" is scrolled out of the visible area of \"/list\""},
        {"tap nothing_here\n", "no object \"nothing_here\""},
    };
    // Showing the window puts it over the button, so the same "tap ok" that worked above is now
    // refused, with the covering object named.
    f.window->SetActive(true);
    for (const Case& c : cases) {
        // The step count is taken before each row because a refused tap must not run a single
        // frame, let alone press something else.
        const int steps = host.steps;
        auto r = host.Run(c.script);
        EXPECT_FALSE(r.ok) << c.script;
        EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
        EXPECT_EQ(host.steps, steps) << "nothing runs after a failed line";
    }
    EXPECT_EQ(f.clicks, 2);
    // With the window inactive again, a tap aimed at the window itself is refused for another
    // reason: it is not shown, which is a different message from being covered or scrolled away.
    f.window->SetActive(false);
    auto hidden = host.Run("tap window\n");
    EXPECT_NE(hidden.message.find("\"window\" is not shown"), std::string::npos) << hidden.message;
}

TEST(ScriptRun, EachExpectCheckHoldsOrSaysWhatItFound) {
    struct Case {
        std::string line, failure;  // failure empty: the check holds
    } cases[] = {
        {"expect caption text \"Collect 12 coins\"", ""},
        {"expect ok text \"Collect 12 coins\"", ""},  // the text of a child
        {"expect ok text \"Collect\"", "expected ok text \"Collect\", found \"Collect 12 coins\""},
        {"expect ok contains \"12 coins\"", ""},
        {"expect ok contains \"gems\"", "expected ok text to contain \"gems\""},
        {"expect power text \"4\"", "\"power\" has no text"},
        {"expect window inactive", ""},
        {"expect window active", "expected window active, found inactive"},
        {"expect /bg sprite \"backdrop\"", ""},
        {"expect bg sprite \"box\"", "expected bg sprite \"box\", found \"backdrop\""},
        {"expect ok tint \"#FF8000\"", ""},
        {"expect ok tint \"#ff8000ff\"", ""},
        {"expect ok tint \"#FF8001FF\"", "expected ok tint #FF8001FF, found #FF8000FF"},
        {"expect caption tint \"#FFFFFFFF\"", "\"caption\" has no image"},
        {"expect ok enabled", ""},
        {"expect ok disabled", "expected ok disabled, found enabled"},
        {"expect caption enabled", "\"caption\" has no button"},
        {"expect power noninteractive", ""},
        {"expect power interactive", "expected power interactive, found noninteractive"},
        {"expect power value 4", ""},
        {"expect power value 4.5", "expected power value 4.5, found 4"},
        {"expect music playing", ""},
        {"expect music volume 0.5", ""},
        {"expect music paused", "expected music paused"},
        {"expect music silent", "expected music silent, volume is 0.5"},
        {"expect ok playing", "\"ok\" has no audio source"},
        {"expect nobody active", "no object \"nobody\""},
    };
    // One scene serves all the rows, so they rely on expect changing nothing. The values found,
    // such as 4 for the slider and 0.5 for the volume, are those the fixture starts with.
    FixtureHost host;
    for (const Case& c : cases) {
        auto r = host.Run(c.line + "\n");
        // An empty failure text means the line must succeed; otherwise the run must fail and its
        // message must contain that text.
        EXPECT_EQ(r.ok, c.failure.empty()) << c.line << " -> " << r.message;
        if (!c.failure.empty()) {
            EXPECT_NE(r.message.find(c.failure), std::string::npos) << r.message;
        }
    }
    // The state is changed directly on the objects, so checks that failed in the table, such as
    // "ok disabled" and "power interactive", must now hold. This shows that expect reads the live
    // scene.
    host.objects.ok->interactable = false;
    host.objects.slider->interactable = true;
    // 7.25 has an exact binary form, so comparing the slider's float with the number read from the
    // script involves no rounding.
    host.objects.slider->SetValue(7.25f);
    EXPECT_TRUE(host.Run("expect ok disabled\nexpect power interactive\nexpect power value 7.25\n").ok);
}

TEST(ScriptRun, WaitHoldAndDragRunFramesThroughNormalInput) {
    FixtureHost host;
    auto& f = host.objects;
    ASSERT_TRUE(host.Run("wait 0.5\n").ok);
    // Half a second is 30 steps, so script time runs at 60 frames a second. The frame counts below
    // follow from that rate.
    EXPECT_EQ(host.steps, 30);

    // A hold keeps the finger down for its time (the button looks pressed), then lifts it: a tap.
    int pressedFrames = 0;
    // Called as frames run, this counts those in which the button looks pressed. It captures a
    // local counter by reference, so it is removed once the hold has been checked.
    host.onStep = [&] { pressedFrames += f.ok->pressed() ? 1 : 0; };
    // The wait above left 30 steps on the counter; it starts again from zero so that the next
    // figure belongs to the hold alone.
    host.steps = 0;
    ASSERT_TRUE(host.Run("hold ok 0.25\n").ok);
    EXPECT_EQ(host.steps, 17);  // the press, 15 frames held, the release
    // The press frame and the 15 held frames (0.25 s at 60 a second) show the button pressed; in
    // the release frame it is already up, so this is one less than the 17 steps.
    EXPECT_EQ(pressedFrames, 16);
    EXPECT_FALSE(f.ok->pressed());
    EXPECT_EQ(f.clicks, 1);
    host.onStep = nullptr;

    // A drag scrolls the list under the finger without clicking what it started on; the far row then
    // comes into view and takes a tap.
    auto before = host.Run("tap far_item\n");
    EXPECT_FALSE(before.ok);
    // Kept so that the list's movement can be measured as a difference, whatever position the
    // content starts from.
    const float startY = f.content->rect().anchoredPosition.y;
    // The wait puts 60 frames between the end of the drag and the tap. The tap is the same one
    // that was just refused, so its success shows that the row came into view.
    auto r = host.Run("drag list 0 -2400\nwait 1\ntap far_item\n");
    EXPECT_TRUE(r.ok) << r.message;
    // A drag by a negative DY lowers the content's y. The margin of 400 allows the list to move
    // somewhat less than the finger's 2400.
    EXPECT_LT(f.content->rect().anchoredPosition.y, startY - 2000);
    EXPECT_EQ(f.farClicks, 1);
    // Still the single click from the hold: neither the drag nor the tap on the far row added one
    // to the button.
    EXPECT_EQ(f.clicks, 1);
}

TEST(ScriptRun, KeysGoInByTheNamesTheWindowUses) {
    FixtureHost host;
    std::vector<std::string> keys;
    host.engine().events().onKey.AddListener([&](const std::string& k) { keys.push_back(k); });
    // Names are matched whatever their case, and some have short forms: "esc" arrives as Escape
    // and "ENTER" as Return. Listeners see only the window's own spelling.
    ASSERT_TRUE(host.Run("key esc\nkey ENTER\nkey space\nkey f11\n").ok);
    EXPECT_EQ(keys, (std::vector<std::string>{"Escape", "Return", "Space", "F11"}));
    EXPECT_FALSE(host.engine().events().keyHeld("Space")) << "a key press is not a hold";

    // A held key: pressed once, held through the frames between, let go by keyup.
    int heldFrames = 0;
    host.onStep = [&] { heldFrames += host.engine().events().keyHeld("Space") ? 1 : 0; };
    ASSERT_TRUE(host.Run("keydown Space\nwait 0.5\nkeyup space\nwait 0.1\n").ok);
    // Thirty of these frames come from the half-second wait and one more from the key commands
    // around it. The wait after keyup adds none, which shows that the key was let go.
    EXPECT_EQ(heldFrames, 31);
    // Four earlier presses and one from keydown: holding a key through many frames must not send
    // it again.
    EXPECT_EQ(keys.size(), 5u);
    EXPECT_EQ(keys.back(), "Space");
}

TEST(ScriptRun, NoLineRunsAfterTheGameHasQuit) {
    FixtureHost quitting;
    // Reading refuses lines after a quit command, but it cannot know that a tap will end the game.
    // That is found only while running, and it is reported against the line that could no longer
    // run.
    auto r = quitting.Run("tap quit_btn\nexpect ok active\n");
    EXPECT_FALSE(r.ok);
    // The quit flag is separate from success: it is set here on a failed run, and below on a
    // successful one that ends with the quit command.
    EXPECT_TRUE(r.quit);
    EXPECT_NE(r.message.find("script line 2 (expect): the game has already quit"), std::string::npos)
        << r.message;

    FixtureHost ending;
    auto q = ending.Run("tap ok\nquit\n");
    EXPECT_TRUE(q.ok) << q.message;
    EXPECT_TRUE(q.quit);
}

TEST(ScriptRun, ScreenshotsAndDumpsAreWrittenWholeOrNotAtAll) {
    auto dir = apptest::TempFolder("files");
    const auto shot = dir / "shot.png";
    FixtureHost host;
    ASSERT_TRUE(host.Run("screenshot " + shot.string() + "\n").ok);
    EXPECT_EQ(ReadFile(shot), host.screenshotBytes);

    // A failed write leaves the earlier picture as it was, no temporary file, and stops the run.
    std::ofstream(shot, std::ios::binary) << "earlier picture";
    host.screenshotsFail = true;
    // The tap after the failing line is there to prove that the run stops: the click count below
    // must stay at 0.
    auto failed = host.Run("screenshot " + shot.string() + "\ntap ok\n");
    EXPECT_FALSE(failed.ok);
    EXPECT_NE(failed.message.find("script line 1 (screenshot): cannot write the screenshot"),
              std::string::npos)
        << failed.message;
    EXPECT_NE(failed.message.find("the renderer is gone"), std::string::npos) << failed.message;
    EXPECT_EQ(ReadFile(shot), "earlier picture");
    EXPECT_EQ(host.objects.clicks, 0);
    EXPECT_FALSE(HasTemporaryFiles(dir));

    // Writing works again, so the next failure can only come from the missing folders, which are
    // reported and not created.
    host.screenshotsFail = false;
    auto nowhere = host.Run("screenshot " + (dir / "no" / "such" / "x.png").string() + "\n");
    EXPECT_NE(nowhere.message.find("no folder"), std::string::npos) << nowhere.message;

    // The dump shows what later scripts check, and a text that is not UTF-8 does not stop it.
    ASSERT_TRUE(host.Run("dump " + (dir / "scene.json").string() + "\n").ok);
    EXPECT_FALSE(HasTemporaryFiles(dir));
    auto dump = nlohmann::json::parse(ReadFile(dir / "scene.json"));
    // Indexing by path lets the checks below ignore the order of the objects in the dump.
    std::map<std::string, nlohmann::json> byPath;
    for (auto& o : dump["objects"]) byPath[o["path"]] = o;
    // The label's invalid byte comes out as U+FFFD, the replacement character, whose UTF-8 bytes
    // are EF BF BD, so the dump stays valid JSON.
    EXPECT_EQ(byPath["/label"]["text"], "bad \xEF\xBF\xBD byte");
    EXPECT_EQ(byPath["/ok"]["tint"], "#FF8000FF");
    EXPECT_EQ(byPath["/ok"]["button"]["enabled"], true);
    EXPECT_EQ(byPath["/ok"]["button"]["interactable"], true);
    EXPECT_EQ(byPath["/power"]["slider"]["max"], 10);
    EXPECT_EQ(byPath["/power"]["slider"]["value"], 4);
    EXPECT_EQ(byPath["/power"]["slider"]["interactable"], false);
    // Inactive objects are in the dump too, marked as such; without them a script's author could
    // not find the name of a hidden window.
    EXPECT_EQ(byPath["/window"]["active"], false);
    ASSERT_EQ(dump["audio"].size(), 1u);
    EXPECT_EQ(dump["audio"][0]["clip"], "music.ogg");
    EXPECT_EQ(dump["audio"][0]["playing"], true);
    std::filesystem::remove_all(dir);
}

}  // namespace

// `vexabox simulate` as a designer runs it: the JSON of an openings run has the agreed shape, the
// output does not depend on --jobs, a stored record is read as the game reads it (and never touched),
// charts are written, wrong command lines and impossible goals are refused with a reason, and Ctrl-C
// prints what was computed.
#include <SDL2/SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/designer/Simulate.h"
#include "app/host/GameStart.h"
#include "core/SaveRecordJson.h"
#include "platform/services/Log.h"
#include "platform/services/Resources.h"
#include "platform/services/SqliteStore.h"
#include "tests/app_tools/ToolsTestSupport.h"

// POSIX expects a program to declare this itself. The Ctrl-C test hands it to posix_spawn so that
// the child gets the same environment as the test.
extern char** environ;

namespace {

using namespace tools_test;

// Adds the source content folder after the caller's arguments, working on its own copy of the
// list. A test that brings its own --content-dir must call Simulate::Run through RunTool instead,
// or the option would be given twice.
Output RunSimulate(std::vector<std::string> args) {
    args.insert(args.end(), {"--content-dir", kSourceContent.string()});
    return RunTool(
        [&](std::FILE* out, std::FILE* err) { return Simulate::Run(args, kProgramContent, out, err); });
}

// A store file as the game writes it, holding `record` under "Save".
void WriteStore(const std::filesystem::path& file, const save& record) {
    // Declared before the store so that it is destroyed after it, since the store is opened with
    // this log.
    vx::CaptureLog log;
    auto store = vx::SqliteStore::Open(file, log);
    store->SetString("Save", SaveRecordJson::Write(record));
}

}  // namespace

TEST(SimulateCommand, OpeningsJsonHasTheAgreedShape) {
    const Output o = RunSimulate({"coin_chest", "--openings", "20000", "--format", "json", "--jobs", "2"});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    // The ordered variant keeps keys as they were printed. Plain nlohmann::json sorts them by
    // name, and the order checks below would then say nothing about the output.
    const auto doc = nlohmann::ordered_json::parse(o.out);
    std::vector<std::string> top, kinds;
    for (auto it = doc.begin(); it != doc.end(); ++it) top.push_back(it.key());
    EXPECT_EQ(top, (std::vector<std::string>{"box", "openings", "kinds"}));
    EXPECT_EQ(doc["box"], "coin_chest");
    EXPECT_EQ(doc["openings"], 20000);
    for (auto it = doc["kinds"].begin(); it != doc["kinds"].end(); ++it) {
        kinds.push_back(it.key());
        std::vector<std::string> measures;
        for (auto m = it->begin(); m != it->end(); ++m) {
            measures.push_back(m.key());
            std::vector<std::string> fields;
            for (auto f = m->begin(); f != m->end(); ++f) fields.push_back(f.key());
            // Comparing whole lists checks names, order and completeness at once: a missing, extra
            // or moved field fails.
            EXPECT_EQ(fields, (std::vector<std::string>{"mean", "p50", "p90", "p99", "exact"})) << it.key();
        }
        EXPECT_EQ(measures, (std::vector<std::string>{"count", "amount"})) << it.key();
    }
    // The order is the tool's own and not alphabetical, as PowerPoints comes before NewSkirmer.
    EXPECT_EQ(kinds, (std::vector<std::string>{"Coin", "Gem", "PowerPoints", "NewSkirmer"}));
    // The coin chest always makes its two coin attempts.
    EXPECT_EQ(doc["kinds"]["Coin"]["count"]["p50"], 2);
    // Two attempts that are always made leave nothing to chance, so the exact mean is 2, just like
    // the median of the sampled openings above.
    EXPECT_DOUBLE_EQ(doc["kinds"]["Coin"]["count"]["exact"].get<double>(), 2.0);
}

TEST(SimulateCommand, TheSameSeedPrintsTheSameWhateverTheJobs) {
    // The first entry spells out its type because the compiler cannot deduce one from bare braces.
    // The three rows cover the three kinds of question, and the last also covers CSV output and
    // upgrading.
    for (std::vector<std::string> question :
         {std::vector<std::string>{"--openings", "150000"},
          {"--until", "all", "--runs", "200"},
          {"--budget", "20000", "--upgrade", "--runs", "100", "--format", "csv"}}) {
        std::vector<std::string> args = {"coin_chest", "--seed", "9"};
        args.insert(args.end(), question.begin(), question.end());
        std::vector<std::string> one = args, four = args;
        one.insert(one.end(), {"--jobs", "1"});
        four.insert(four.end(), {"--jobs", "4"});
        const Output a = RunSimulate(one), b = RunSimulate(four);
        // Without this check, two runs that both failed and printed nothing would pass as equal.
        ASSERT_EQ(a.exitCode, 0) << a.err;
        // The whole text is compared, so how the work is split between one job and four must not
        // change even a last digit.
        EXPECT_EQ(a.out, b.out) << question[0];
    }
}

TEST(SimulateCommand, StartsFromAStoredRecordAndLeavesTheStoreAlone) {
    TempDir dir("store");
    vx::FileResources resources(kSourceContent);
    // No stored record is given, so this is the start of a new player. It also supplies the number
    // of skirmers for the record built below.
    GameStart::Result first = GameStart::Read(resources, std::nullopt);
    ASSERT_TRUE(first.ok) << first.error;
    // The first run as the game makes it: one skirmer owned, everybody at level 1 needing 20 points.
    EXPECT_TRUE(first.start.skirmers.at(0).unlocked);
    for (size_t i = 0; i < first.start.skirmers.size(); ++i) {
        EXPECT_EQ(first.start.skirmers[i].unlocked, i == 0) << i;
        EXPECT_EQ(first.start.skirmers[i].level, 1) << i;
        EXPECT_EQ(first.start.skirmers[i].needPoints, 20) << i;
    }

    save record;
    record.PlayerName_Data = "Designer";
    record.coins_Data = 777;
    record.gems_Data = 5;
    // One entry for each skirmer in the content, all default values at first; the two owned ones
    // are then filled in at positions 0 and 3.
    record.SkirmersList_Data.assign(first.start.skirmers.size(), saveSkirmer{});
    // Owned but already at level 9, so it counts as owned and not as able to receive power points.
    // The one at position 3, at level 4, counts as both. With 26 skirmers that leaves 24 to win.
    record.SkirmersList_Data[0] = {.Power_lvl = 9, .Points = 0, .Need_points = 0, .Unlocked = true};
    record.SkirmersList_Data[3] = {.Power_lvl = 4, .Points = 12, .Need_points = 200, .Unlocked = true};
    const std::filesystem::path file = dir.path() / "store.sqlite";
    WriteStore(file, record);
    // Read after WriteStore has returned, when its store object is gone, so the bytes are those
    // the command will find.
    const std::string before = ReadFile(file);

    const Output o =
        RunSimulate({"gem_chest", "--from-store", file.string(), "--openings", "5000", "--jobs", "1"});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    // Two owned, and only the one below level 9 can receive power points.
    EXPECT_NE(
        o.out.find("At the start: 777 coins, 5 gems; 2 of 26 skirmers owned (1 can receive power points), "
                   "24 to win."),
        std::string::npos)
        << o.out;
    EXPECT_NE(o.out.find("from the record in store.sqlite"), std::string::npos);
    // Comparing the file's bytes catches more than a changed record: any write that alters the
    // database file shows as well.
    EXPECT_EQ(ReadFile(file), before);
}

TEST(SimulateCommand, AStoreThatCannotGiveARecordIsRefused) {
    TempDir dir("badstore");
    const std::filesystem::path empty = dir.path() / "empty.sqlite", junk = dir.path() / "junk.sqlite",
                                text = dir.path() / "text.sqlite";
    {
        vx::CaptureLog log;
        auto store = vx::SqliteStore::Open(empty, log);
        // A proper store with a key in it but none called "Save", which must be told apart from a
        // file that is no database at all.
        store->SetString("_language", "en");
        auto other = vx::SqliteStore::Open(text, log);
        // Here the "Save" key exists but its text is not a record, so opening the store and
        // finding the key both work and only reading the record fails. Both stores go out of scope
        // before the command opens the files.
        other->SetString("Save", "not a record");
    }
    WriteFile(junk, "this is not a database, just some words");
    struct Case {
        std::filesystem::path file;
        const char* says;
    };
    // Each kind of failure has its own message, so a designer can tell a wrong path from a wrong
    // file or a damaged record. All of them exit with 2.
    for (const Case& c :
         {Case{dir.path() / "missing.sqlite", "no such store file"}, Case{empty, "holds no save record"},
          Case{junk, "is not a game store"}, Case{text, "the save record is not readable"}}) {
        const Output o = RunSimulate({"coin_chest", "--from-store", c.file.string(), "--openings", "10"});
        EXPECT_EQ(o.exitCode, 2) << c.file;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    }
}

TEST(SimulateCommand, WrongQuestionsAreRefusedWithAReason) {
    TempDir dir("nonew");
    const std::filesystem::path content = CopyContent(dir.path());
    // With a maximum of 0, the chance of 40 can never produce a new skirmer, which makes the goal
    // in the last row impossible. The test stops if the edit could not be made, since that row
    // depends on it.
    ASSERT_TRUE(Replace(content / "Boxes/boxes.json", "\"NewSkirmerChance\": 40, \"NewSkirmerMax_num\": 1",
                        "\"NewSkirmerChance\": 40, \"NewSkirmerMax_num\": 0"));
    struct Case {
        std::vector<std::string> args;
        // 2 means that the question itself is wrong. The last row gives 1: its command line is
        // well formed, but the content can never reach the goal.
        int exitCode;
        const char* says;
    };
    const Case cases[] = {
        {{"treasure_chest"}, 2, "no box named \"treasure_chest\"; the boxes are: vexabox, coin_chest"},
        {{"vexabox", "--budget", "1000"}, 2, "paid by watching an advert"},
        {{"coin_chest", "--openings", "10", "--until", "all"}, 2, "separate questions"},
        {{"coin_chest", "--until", "level=10"}, 2, "a level from 1 to 9"},
        {{"coin_chest", "--until", "rarity=Shiny"}, 2, "rarity=NAME takes Common"},
        {{"coin_chest", "--openings", "0"}, 2, "--openings takes"},
        {{"coin_chest", "--format", "xml"}, 2, "--format takes"},
        {{"coin_chest", "--upgrade"}, 2, "--upgrade goes with --budget or --until"},
        {{"coin_chest", "--until", "all", "--content-dir", content.string()}, 1, "never gives a new skirmer"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // Only the last row names its own content folder. It goes straight to Simulate::Run,
        // because RunSimulate would add the source folder as a second one.
        const bool ownContent = std::find(args.begin(), args.end(), "--content-dir") != args.end();
        const Output o = ownContent ? RunTool([&](std::FILE* out, std::FILE* err) {
            return Simulate::Run(args, kProgramContent, out, err);
        })
                                    : RunSimulate(args);
        // The first row has only a box name, so the second argument is looked at only when there
        // is one.
        EXPECT_EQ(o.exitCode, c.exitCode) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    }
}

TEST(SimulateCommand, ContentWithProblemsIsNotSimulated) {
    TempDir dir("broken");
    const std::filesystem::path content = CopyContent(dir.path());
    // The field normally holds a pair of numbers; leaving one out keeps the JSON well formed but
    // makes the content wrong.
    ASSERT_TRUE(Replace(content / "Boxes/boxes.json", "\"CoinChance_values\": [60, 180]",
                        "\"CoinChance_values\": [60]"));
    const Output o = RunTool([&](std::FILE* out, std::FILE* err) {
        return Simulate::Run({"coin_chest", "--content-dir", content.string()}, kProgramContent, out, err);
    });
    EXPECT_EQ(o.exitCode, 1);
    // The message leads to the exact place: the file, then the box, then the field.
    EXPECT_NE(o.err.find("Boxes/boxes.json:coin_chest.CoinChance_values:"), std::string::npos) << o.err;
    // Nothing may reach standard output, so a script that reads the figures never gets some
    // computed from faulty content.
    EXPECT_EQ(o.out, "");
}

TEST(SimulateCommand, ChartsAreWrittenAsSvgAndPng) {
    TempDir dir("plot");
    struct Case {
        std::vector<std::string> question;
        const char* file;
        // Also decides how the file is checked: with a title it is read as SVG text, and with null
        // it is loaded as a picture. The quotes appear as &quot; because the title is escaped for
        // XML.
        const char* title;
    };
    for (const Case& c :
         {Case{{"--openings", "20000"}, "openings.svg", "What one &quot;gem_chest&quot; gives"},
          Case{{"--until", "rarity=Legendary", "--runs", "100"}, "until.png", nullptr},
          Case{{"--budget", "600", "--runs", "50"}, "budget.png", nullptr}}) {
        std::vector<std::string> args = {"gem_chest", "--plot", (dir.path() / c.file).string()};
        args.insert(args.end(), c.question.begin(), c.question.end());
        const Output o = RunSimulate(args);
        ASSERT_EQ(o.exitCode, 0) << o.err;
        const std::filesystem::path file = dir.path() / c.file;
        if (c.title) {
            const std::string svg = ReadFile(file);
            // Searching backwards from position 0 can match only at the very start, so this is a
            // test for a prefix. The closing tag checked below shows that the file was written to
            // its end.
            EXPECT_EQ(svg.rfind("<svg", 0), 0u);
            EXPECT_NE(svg.find(c.title), std::string::npos);
            EXPECT_NE(svg.find("</svg>"), std::string::npos);
        } else {
            // Decoding the file proves more than its name does: the data must be a real picture,
            // and of the expected size. The surface belongs to the caller and is freed after the
            // checks.
            SDL_Surface* png = IMG_Load(file.string().c_str());
            ASSERT_NE(png, nullptr) << IMG_GetError();
            EXPECT_EQ(png->w, 1200);
            EXPECT_EQ(png->h, 800);
            SDL_FreeSurface(png);
        }
    }
    const Output bad =
        RunSimulate({"gem_chest", "--openings", "10", "--plot", (dir.path() / "chart.gif").string()});
    // The chart's format follows from the file name, so an ending that is neither .svg nor .png is
    // a mistake in the command line.
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("FILE.svg or FILE.png"), std::string::npos);
}

// Runs the real program as a separate process, because a SIGINT raised inside the test would hit
// the test runner itself.
TEST(SimulateCommand, CtrlCPrintsWhatWasComputedSoFar) {
    TempDir dir("ctrlc");
    const std::string out = (dir.path() / "out.txt").string(), err = (dir.path() / "err.txt").string();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The child opens these files as its standard output (1) and standard error (2), so the
    // figures and the progress messages can be read separately.
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Named strings, because argv keeps only pointers into them; temporaries would be gone before
    // the program is started.
    const std::string program = kProgram.string(), content = kSourceContent.string();
    // The number of openings is far too large to finish, so the signal is sure to arrive in the
    // middle of the run. The null pointer at the end is required by posix_spawn.
    std::vector<const char*> argv = {program.c_str(), "simulate", "royal_chest", "--openings",
                                     "1000000000000", "--jobs",   "2",           "--content-dir",
                                     content.c_str(), nullptr};
    pid_t pid = 0;
    // posix_spawn returns the error number itself, so 0 means success. The cast is needed because
    // its signature takes pointers to non-const characters.
    ASSERT_EQ(
        posix_spawn(&pid, program.c_str(), &files, nullptr, const_cast<char* const*>(argv.data()), environ),
        0);
    posix_spawn_file_actions_destroy(&files);
    // Wait for the progress line, which comes once the run has taken a second.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Polls the child's error output, so the signal goes out only once the run is under way. The
    // deadline keeps a child that never reports from hanging the test here.
    while (ReadFile(err).find("simulate:") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(kill(pid, SIGINT), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // True only if the child ended by exiting. Without its own handling of the signal, SIGINT
    // would have killed it and this would be false.
    ASSERT_TRUE(WIFEXITED(status));
    // 130 is 128 plus 2, the number of SIGINT: the usual shell convention for a program stopped by
    // Ctrl-C.
    EXPECT_EQ(WEXITSTATUS(status), 130);
    // Read only after waitpid, when the child has ended and can write no more. The progress and
    // the notice of stopping belong on standard error, the partial figures on standard output.
    const std::string printed = ReadFile(out), said = ReadFile(err);
    EXPECT_NE(said.find("% ("), std::string::npos) << said;
    EXPECT_NE(said.find("stopped by Ctrl-C"), std::string::npos) << said;
    EXPECT_NE(printed.find("Stopped early: "), std::string::npos) << printed;
    EXPECT_NE(printed.find("Coin amount"), std::string::npos) << printed;
}

#pragma once
// Runs the real program with a script in a fresh data folder and reads back what it wrote.
//
// In this header: Run, TempFolder, ReadFile, RunProgram, RunGame, PeekStored, kGiveAName, WaitFor,
// Background, Picture.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace e2e {

struct Run {
    int exitCode = -1;
    std::string out, err;
};

inline std::filesystem::path TempFolder(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("vexabox-e2e-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Runs `PREFIX vexabox ARGS` (no shell word of ARGS is unquoted: every test path is plain), its output in
// DIR/<outputs>out.txt and DIR/<outputs>err.txt; `prefix` goes before the program (xvfb-run for window
// tests).
inline Run RunProgram(const std::filesystem::path& dir, const std::string& args,
                      const std::string& prefix = "", const std::string& outputs = "") {
    const std::filesystem::path out = dir / (outputs + "out.txt"), err = dir / (outputs + "err.txt");
    std::string cmd = prefix + " '" + std::string(VX_BINARY_DIR) + "/vexabox' " + args + " >'" +
                      out.string() + "' 2>'" + err.string() + "'";
    int status = std::system(cmd.c_str());
    Run r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadFile(out);
    r.err = ReadFile(err);
    return r;
}

// Runs `vexabox ARGS --data-dir DIR/data --script DIR/script.txt`; `prefix` goes before the program
// (xvfb-run for window tests). A prefix that kills the game must not end before the game has (GNU
// timeout with -s KILL does: see Background).
inline Run RunGame(const std::filesystem::path& dir, const std::string& script, const std::string& args,
                   const std::string& prefix = "") {
    std::ofstream(dir / "script.txt") << script;
    return RunProgram(dir,
                      args + " --data-dir '" + (dir / "data").string() + "' --script '" +
                          (dir / "script.txt").string() + "'",
                      prefix);
}

// The text stored under `key` in a store file, read as another program would while the game runs
// (read-only, never creating the file); "" when there is none yet.
inline std::string PeekStored(const std::filesystem::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    std::string value;
    const std::string uri = "file:" + file.string() + "?mode=ro";
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 200);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) == SQLITE_TEXT)
                value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            sqlite3_finalize(st);
        }
    }
    sqlite3_close(db);
    return value;
}

// A first run opens on the name screen: the player gives a name and comes to the main menu.
inline const std::string kGiveAName =
    "tap inputField\n"
    "type Ann\n"
    "tap agreement_box\n"
    "tap btn_done\n"
    "wait 0.5\n";

// Waits until `ready` holds, asking every `every`, for at most a minute; false when it never did.
template <typename Ready>
bool WaitFor(Ready ready, std::chrono::milliseconds every = std::chrono::milliseconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(every);
    }
    return true;
}

// The game running in the background: `vexabox ARGS --data-dir DIR/data --script DIR/script.txt`, its
// output in DIR/out.txt and DIR/err.txt. It is this test's own child, so the test learns when it is
// gone: a killed game holds its files (the data folder's lock among them) until the kernel has ended
// it, which under load can be a while after the signal, and only waiting for it says when. (A game
// killed by `timeout -s KILL` is not waited for by anyone: timeout kills itself with it.) A game still
// running when this goes is killed and waited for.
class Background {
public:
    Background(const std::filesystem::path& dir, const std::string& script,
               const std::vector<std::string>& args = {"--headless", "--lang", "en"})
        : dir_(dir) {
        std::ofstream(dir / "script.txt") << script;
        const std::string program = std::string(VX_BINARY_DIR) + "/vexabox";
        std::vector<std::string> words = {program};
        words.insert(words.end(), args.begin(), args.end());
        for (const std::string& w : {std::string("--data-dir"), (dir / "data").string(),
                                     std::string("--script"), (dir / "script.txt").string()})
            words.push_back(w);
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, (dir / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&files, 2, (dir / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        const int rc = posix_spawn(&pid_, program.c_str(), &files, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        if (rc != 0) {
            ADD_FAILURE() << "cannot start " << program;
            pid_ = -1;
        }
    }
    ~Background() {
        if (pid_ > 0) Kill(SIGKILL);
    }
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    pid_t pid() const { return pid_; }
    // True once the game has started and committed its first store write (the language it chose).
    bool WaitUntilPlaying() const {
        return WaitFor([this] { return Log().find("store: saved #") != std::string::npos; });
    }
    // The exit status (Killed(signal) when a signal ended it), or -1 when the game did not end by itself
    // within the deadline.
    int WaitForExit() {
        int status = 0;
        if (pid_ <= 0 || !WaitFor([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; })) return -1;
        pid_ = -1;
        return StatusOf(status);
    }
    // Sends `signal` and waits until the game is gone; its exit status as WaitForExit gives it.
    int Kill(int signal) {
        if (pid_ <= 0) return -1;
        ::kill(pid_, signal);
        int status = 0;
        const pid_t ended = ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return ended > 0 ? StatusOf(status) : -1;
    }
    // The status of a game ended by `signal` it did not handle.
    static constexpr int Killed(int signal) { return 1000 + signal; }
    std::string Log() const { return ReadFile(dir_ / "data" / "vexabox.log"); }

private:
    static int StatusOf(int status) {
        return WIFEXITED(status) ? WEXITSTATUS(status) : Killed(WTERMSIG(status));
    }

    std::filesystem::path dir_;
    pid_t pid_ = -1;
};

// A decoded screenshot with helpers to look at regions given in canvas units (1080x1920).
class Picture {
public:
    explicit Picture(const std::filesystem::path& png) {
        SDL_Surface* loaded = IMG_Load(png.c_str());
        if (loaded) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_ ? surface_->w : 0; }
    int height() const { return surface_ ? surface_->h : 0; }

    // Distinct colours (quantised to 4 bits a channel) in a canvas-unit rectangle: 1 means flat.
    int DistinctColours(float x, float y, float w, float h) const {
        if (!surface_) return 0;
        std::vector<bool> seen(4096, false);
        int count = 0;
        float sx = surface_->w / 1080.f, sy = surface_->h / 1920.f;
        int x0 = int(x * sx), y0 = int(y * sy), x1 = int((x + w) * sx), y1 = int((y + h) * sy);
        for (int py = std::max(0, y0); py < std::min(surface_->h, y1); ++py) {
            auto* row = static_cast<const uint8_t*>(surface_->pixels) + py * surface_->pitch;
            for (int px = std::max(0, x0); px < std::min(surface_->w, x1); ++px) {
                const uint8_t* p = row + px * 4;
                int key = (p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4);
                if (!seen[key]) {
                    seen[key] = true;
                    ++count;
                }
            }
        }
        return count;
    }
    // Share of pixels in a region that differ from another picture's (same size) by more than 24 a channel.
    double DifferenceFrom(const Picture& o, float x, float y, float w, float h) const {
        if (!surface_ || !o.surface_ || o.width() != width() || o.height() != height()) return 1.0;
        float sx = surface_->w / 1080.f, sy = surface_->h / 1920.f;
        int x0 = int(x * sx), y0 = int(y * sy), x1 = int((x + w) * sx), y1 = int((y + h) * sy);
        long diff = 0, all = 0;
        for (int py = std::max(0, y0); py < std::min(surface_->h, y1); ++py)
            for (int px = std::max(0, x0); px < std::min(surface_->w, x1); ++px) {
                auto* a = static_cast<const uint8_t*>(surface_->pixels) + py * surface_->pitch + px * 4;
                auto* b = static_cast<const uint8_t*>(o.surface_->pixels) + py * o.surface_->pitch + px * 4;
                ++all;
                if (std::abs(a[0] - b[0]) > 24 || std::abs(a[1] - b[1]) > 24 || std::abs(a[2] - b[2]) > 24)
                    ++diff;
            }
        return all ? double(diff) / double(all) : 0.0;
    }

private:
    SDL_Surface* surface_ = nullptr;
};

}  // namespace e2e

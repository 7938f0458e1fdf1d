// A stand-in for the game that the kill harness's own test starts: it makes the store file as SQLite
// does on the game's first start (the file and its log mode, no table yet) and then waits to be killed,
// so every trial finds a store that was killed before it held anything.
//   tableless_game ... --data-dir DIR ...
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <string>

int main(int argc, char** argv) {
    std::string dir;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--data-dir") == 0) dir = argv[i + 1];
    if (dir.empty()) return 2;
    sqlite3* db = nullptr;
    if (sqlite3_open((dir + "/store.sqlite").c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return 3;
    for (;;) ::pause();
}

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vx {

// Why a store cannot reach its file right now.
enum class StoreTrouble {
    None,      // it can
    InUse,     // another program holds the file
    DiskFull,  // the disk has no room
    ReadOnly,  // the folder or the file cannot be written
    Other,     // any other fault (an I/O error, a path that cannot be a file)
};

// The persistent key-value store. A key holds either a string or an int; reading it as the other
// type gives the default. Setting a key replaces its value and its type. Keys are any bytes
// (UTF-8 in practice), the empty string included, compared exactly.
// A write that cannot reach the disk is logged. The file store keeps such a write in memory (reads
// give it) and saves it later, so the file keeps its last good values meanwhile; the memory store's
// `failWrites` refuses it outright.
class KeyValueStore {
public:
    // One key and the value a batch gives it.
    struct Entry {
        std::string key;
        std::variant<std::string, int> value;
    };

    virtual ~KeyValueStore();
    // True when the key holds a value of either type.
    virtual bool HasKey(const std::string& key) const = 0;
    // The key's string, or `def` when the key is absent or holds an int.
    virtual std::string GetString(const std::string& key, const std::string& def = "") const = 0;
    // Stores a string under the key; on failure the previous value stays and an error is logged.
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    // The key's int, or `def` when the key is absent or holds a string.
    virtual int GetInt(const std::string& key, int def = 0) const = 0;
    // Stores an int under the key; on failure the previous value stays and an error is logged.
    virtual void SetInt(const std::string& key, int value) = 0;
    // Removes the key (nothing happens when it is absent); on failure it stays and an error is logged.
    virtual void DeleteKey(const std::string& key) = 0;
    // Stores every entry of the batch, in order, as one write: either all of them reach the store or
    // none does (on failure every key keeps its previous value and an error is logged). A key given
    // twice ends with its last value. An empty batch writes nothing. Returns true when the store took
    // it: reads give its values from then on (the file store may bring it to the disk later, see
    // Settled below).
    //
    //   store.SetMany({{"_language_index", 1}, {"_language", std::string("ru")}, {"Save", record}});
    virtual bool SetMany(const std::vector<Entry>& entries) = 0;

    // What a key holds, whatever its type, so that a value the game cannot use can be kept under
    // another key with its bytes as they were. The game itself writes only strings and ints, but a
    // store file edited by another program may hold any SQLite value.
    struct StoredValue {
        // "text", "integer", "real", "blob" or "null".
        const char* kind = "text";
        // Written back as it stands, it keeps the bytes: a text or a blob as its bytes, an integer
        // that fits an int as that int, a larger one or a real as the decimal text SQLite gives it,
        // a null as an empty text.
        std::variant<std::string, int> value;
    };
    // Nothing when the key is absent. The default works from the typed reads above, which is exact for
    // a store that holds only strings and ints.
    virtual std::optional<StoredValue> GetStored(const std::string& key) const;

    // Every key the store holds, in no particular order (a store that cannot list them gives none).
    virtual std::vector<std::string> Keys() const { return {}; }
    // Makes `entries` the store's whole contents: every key they do not name is deleted, as one write
    // where the store can (the file store and the memory store do); returns what SetMany returns. The
    // default deletes what Keys() lists, then writes the batch.
    virtual bool ReplaceAll(const std::vector<Entry>& entries);

    // True when the store has a file that may hold values it cannot read right now (another program
    // holds it, a disk fault): a key that reads as absent may be there after all, so nothing may be
    // started afresh over it. What is written meanwhile never reaches that file.
    virtual bool Unreadable() const { return false; }
    // Why the file cannot be read or written right now (None when it can).
    virtual StoreTrouble Trouble() const { return StoreTrouble::None; }

    // A store may bring its writes to the disk after the write returns (the file store does so on a
    // writer thread of its own). Every write it accepted up to now is named by LastWrite(); a step
    // that must not be shown before its write is on the disk waits, frame after frame, until
    // Settled(that number):
    //
    //   paid = store.LastWrite();        // right after the paid-for box and its record are written
    //   ...
    //   if (!store.Settled(paid)) return; // a later frame takes the step
    //
    // Settled means the writes up to that number went as far as the disk lets them now: into the file,
    // or kept in memory because the file refused them (held by another program, a full or read-only
    // disk: the failure and held-up listeners hear of that, and the kept writes are saved later).
    virtual std::uint64_t LastWrite() const { return 0; }
    virtual bool Settled(std::uint64_t write) const {
        (void)write;
        return true;
    }
    // Waits up to `waitMs` until every write accepted so far is settled; true when it is. For the
    // points where the game may be stopped without a word (it is paused or sent to the background).
    virtual bool WaitSettled(int waitMs) {
        (void)waitMs;
        return true;
    }
};

}  // namespace vx

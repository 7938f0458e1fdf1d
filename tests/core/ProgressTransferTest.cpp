// Checking and importing a progress file against the game's own rules for a stored record.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>

#include "core/ProgressTransfer.h"
#include "platform/services/Log.h"
#include "platform/services/SqliteStore.h"
#include "platform/services/StoreFile.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a temporary folder of its own, so stores and kept files of different tests can't
// meet.
class ProgressTransferTest : public testing::Test {
protected:
    ProgressTransferTest() {
        std::string pattern = (fs::temp_directory_path() / "vx-transfer-XXXXXX").string();
        // mkdtemp writes the final name over the X characters in place, so it needs the string's
        // own buffer. ADD_FAILURE is used because the ASSERT macros return from the function,
        // which a constructor doesn't allow.
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        dir = pattern;
    }
    ~ProgressTransferTest() override {
        std::error_code ec;
        // The overload with an error code doesn't throw, as an exception leaving a destructor
        // would end the whole test run.
        fs::remove_all(dir, ec);
    }
    // A store file at `name` holding `entries`, closed as a game leaves it.
    fs::path StoreWith(const std::string& name, const std::vector<vx::KeyValueStore::Entry>& entries) {
        const fs::path file = dir / name;
        auto store = vx::SqliteStore::Open(file, log);
        store->SetMany(entries);
        // The store is closed before its path is handed out, so the code under test opens a file
        // that nobody is still writing.
        store->Close(2000);
        return file;
    }

    fs::path dir;
    vx::CaptureLog log;
    const std::string kRecord = R"({"PlayerName_Data":"Ann","coins_Data":700,"gems_Data":3})";
};

TEST_F(ProgressTransferTest, AFileIsTakenOnlyWhenItsRecordReadsAsAtStart) {
    struct Case {
        const char* name;
        std::vector<vx::KeyValueStore::Entry> entries;
        bool ok;
    };
    // A record is refused when it is absent, is not whole JSON, or is stored as a number instead
    // of text. Bad values inside a readable record are no reason to refuse it.
    const Case cases[] = {
        {"no record", {{"_language", std::string("en")}}, false},
        {"a damaged record", {{"Save", std::string("{\"coins_Data\":7")}}, false},
        {"a record that is a number", {{"Save", 12}}, false},
        // Read with repairs: taken as it stands; the start that follows repairs it and keeps it aside.
        {"a record out of range", {{"Save", std::string(R"({"coins_Data":-5,"gems_Data":"x"})")}}, true},
        {"a whole record", {{"Save", kRecord}, {"OpeningInProgress", std::string("{}")}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgressTransfer::Checked checked =
            ProgressTransfer::Check(StoreWith(std::string(c.name) + ".sqlite", c.entries));
        EXPECT_EQ(checked.ok, c.ok) << checked.message;
        if (c.ok) {
            // All keys of the file are handed over and not just the record, so the last case
            // yields two entries.
            EXPECT_EQ(checked.entries.size(), c.entries.size());
        } else {
            // The refusals share one message key, and none of them hands over entries that a
            // caller could import by mistake.
            EXPECT_EQ(checked.toastKey, "import_no_record");
            EXPECT_TRUE(checked.entries.empty());
        }
    }
}

TEST_F(ProgressTransferTest, ARefusedFileChangesNothingAndAnAcceptedOneReplacesEveryKey) {
    // The live store gets a folder of its own, so the count of kept files at the end sees none of
    // the files made by StoreWith.
    const fs::path storeFile = dir / "data/store.sqlite";
    auto store = vx::SqliteStore::Open(storeFile, log);
    // The second key does not occur in the file imported later. It tells replacing from merging:
    // after a merge it would still be there.
    store->SetMany({{"Save", kRecord}, {"Save.unreadable", std::string("old bytes")}});

    const fs::path bad = StoreWith("bad.sqlite", {{"Save", std::string("not a record")}});
    // The import works on the store while it is open, and the checks below read through that same
    // object.
    ProgressTransfer::Result result = ProgressTransfer::Import(*store, storeFile, bad);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.toastKey, "import_no_record");
    EXPECT_EQ(store->GetString("Save.unreadable"), "old bytes");
    // A refused import must not leave a backup behind, since there was nothing to protect.
    EXPECT_FALSE(fs::exists(result.file));

    const std::string other = R"({"PlayerName_Data":"Bo","coins_Data":9})";
    const fs::path good = StoreWith("good.sqlite", {{"Save", other}, {"_language", std::string("ru")}});
    result = ProgressTransfer::Import(*store, storeFile, good);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.toastKey, "import_done");
    EXPECT_EQ(store->GetString("Save"), other);
    EXPECT_EQ(store->GetString("_language"), "ru");
    EXPECT_FALSE(store->HasKey("Save.unreadable"));
    // What was there is kept beside the store, whole.
    EXPECT_EQ(result.file.parent_path(), storeFile.parent_path());
    EXPECT_TRUE(result.file.filename().string().starts_with("store.sqlite.before-import-"));
    // The backup is read as a store file in its own right, which shows that it can be opened
    // without the live store. Both old rows must be in it, the record first.
    const vx::StoreFile::ReadResult kept = vx::StoreFile::Read(result.file);
    ASSERT_EQ(kept.problem, vx::StoreFile::Problem::None) << kept.message;
    ASSERT_EQ(kept.rows.size(), 2u);
    EXPECT_EQ(std::get<std::string>(kept.rows[0].second.value), kRecord);
    EXPECT_EQ(std::get<std::string>(kept.rows[1].second.value), "old bytes");

    // A second import in the same second keeps the first one's file too.
    result = ProgressTransfer::Import(*store, storeFile, StoreWith("third.sqlite", {{"Save", kRecord}}));
    ASSERT_TRUE(result.ok) << result.message;
    int keptFiles = 0;
    for (const auto& entry : fs::directory_iterator(storeFile.parent_path()))
        keptFiles += entry.path().filename().string().starts_with("store.sqlite.before-import-") ? 1 : 0;
    // The backups must get different names even when the time in them is the same, or the second
    // import would overwrite the only copy of the first state.
    EXPECT_EQ(keptFiles, 2);
}

TEST_F(ProgressTransferTest, TheNewestFileOfAFolderIsTheOneImported) {
    // A folder that doesn't exist and an empty one both give no file, and neither is an error.
    EXPECT_FALSE(ProgressTransfer::Newest(dir / "none"));
    fs::create_directories(dir / "in");
    EXPECT_FALSE(ProgressTransfer::Newest(dir / "in"));
    // The last two names are written after the two real candidates, so choosing by time alone
    // could take the hidden file or the unfinished .part.
    for (const char* name : {"a.vexasave", "b.vexasave", ".hidden", "c.vexasave.part"})
        std::ofstream(dir / "in" / name) << "x";
    const auto now = fs::last_write_time(dir / "in/a.vexasave");
    // Moves b five minutes back, which leaves a as the newest candidate however fast the files
    // were written.
    fs::last_write_time(dir / "in/b.vexasave", now - std::chrono::minutes(5));
    // A folder with the right ending, made last of all, must be passed over because it is no file.
    fs::create_directories(dir / "in/folder.vexasave");
    EXPECT_EQ(ProgressTransfer::Newest(dir / "in"), dir / "in/a.vexasave");
    EXPECT_EQ(ProgressTransfer::ExportName(0).substr(0, 8), "vexabox-");
    // The ending is the one Newest looks for, so an exported file put into such a folder can be
    // found again.
    EXPECT_TRUE(ProgressTransfer::ExportName(0).ends_with(".vexasave"));
}

}  // namespace

#pragma once
// Shared pieces of the core tests: a store that records its writes, frame stepping, and language
// files given in memory.
//
// In this header: RecordingStore, RecordedWrites, LanguageFixture.
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "core/GameMultiLang.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"

namespace coretest {

// Passes everything to another store and keeps a line for each write, in order:
// "int KEY=VALUE", "string KEY=VALUE", "delete KEY".
class RecordingStore : public vx::KeyValueStore {
public:
    explicit RecordingStore(vx::KeyValueStore& inner) : inner_(inner) {}
    bool HasKey(const std::string& key) const override { return inner_.HasKey(key); }
    std::string GetString(const std::string& key, const std::string& def = "") const override {
        return inner_.GetString(key, def);
    }
    void SetString(const std::string& key, const std::string& value) override {
        writes.push_back("string " + key + "=" + value);
        inner_.SetString(key, value);
    }
    int GetInt(const std::string& key, int def = 0) const override { return inner_.GetInt(key, def); }
    void SetInt(const std::string& key, int value) override {
        writes.push_back("int " + key + "=" + std::to_string(value));
        inner_.SetInt(key, value);
    }
    void DeleteKey(const std::string& key) override {
        writes.push_back("delete " + key);
        inner_.DeleteKey(key);
    }
    // One line for the whole batch: "batch int KEY=VALUE; string KEY=VALUE".
    bool SetMany(const std::vector<Entry>& entries) override {
        std::string line = "batch";
        for (const Entry& e : entries) {
            line += line.size() > 5 ? "; " : " ";
            if (const auto* text = std::get_if<std::string>(&e.value))
                line += "string " + e.key + "=" + *text;
            else
                line += "int " + e.key + "=" + std::to_string(std::get<int>(e.value));
        }
        writes.push_back(line);
        return inner_.SetMany(entries);
    }
    std::vector<std::string> writes;

private:
    vx::KeyValueStore& inner_;
};

// Installs, over the test services, a store that records its writes (and, when given, another device
// language) for the fixture's lifetime.
struct RecordedWrites {
    RecordingStore store;
    vx::FixedDeviceInfo device;
    vx::ScopedServices installed;
    explicit RecordedWrites(vx::TestServices& services)
        : store(services.store), device(""), installed(With(false)) {}
    RecordedWrites(vx::TestServices& services, const std::string& deviceLanguage)
        : store(services.store), device(deviceLanguage), installed(With(true)) {}

private:
    vx::Services With(bool ownDevice) {
        vx::Services s = vx::Svc();
        s.store = &store;
        if (ownDevice) s.device = &device;
        return s;
    }
};

constexpr float kFrame = 1.f / 60.f;

inline void RunFrames(vx::Engine& engine, int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
}
inline void RunSeconds(vx::Engine& engine, double seconds) {
    RunFrames(engine, static_cast<int>(std::lround(seconds * 60.0)));
}

// Test services with the language "en" stored and an English file of a few keys; the table is loaded.
struct LanguageFixture {
    vx::TestServices services;
    explicit LanguageFixture(const std::string& enFile =
                                 "greet=Hello\npower=Power\nskirmersTitle=Skirmers\nEpic=Epic\n"
                                 "insufficient_gems=Not enough gems\ninsufficient_coins=Not enough coins\n") {
        vx::Application::ClearRequests();
        services.store.SetString("_language", "en");
        services.resources.Set("Languages/en", enFile);
        GameMultiLang loader;
        loader.LoadLanguage();
    }
    ~LanguageFixture() {
        GameMultiLang::Fields.clear();
        vx::Application::ClearRequests();
    }
};

}  // namespace coretest

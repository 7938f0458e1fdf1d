/*
 * Runs the content through the game's own loaders and gathers each fault as one line in a single
 * problem list. Run reads the language files and the catalogues first, and the narrower scope ends
 * there. Otherwise it collects translation keys from the code and the catalogues into one KeyUses,
 * installs the catalogues and lets CheckScene build the real scene, which adds the keys its
 * objects name. The keys are compared with the language tables last, once every source has added
 * its own.
 */
#include "app/host/ContentCheck.h"

#include <map>
#include <set>

#include "app/host/CodeKeys.h"
#include "boxes/BoxCatalogue.h"
#include "boxes/newSkirmerDropObj.h"
#include "characters/SkirmerCatalogue.h"
#include "core/ContentFields.h"
#include "core/GameMultiLang.h"
#include "core/SaveGame.h"
#include "core/StyledTextTranslator.h"
#include "core/TextTranslator.h"
#include "economy/ShopCatalogue.h"
#include "economy/shop.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/services/Analytics.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/LocalAdvertService.h"
#include "platform/services/Log.h"
#include "platform/services/MemoryStore.h"
#include "platform/services/Random.h"
#include "platform/services/Resources.h"
#include "platform/services/Services.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ParticleSystem.h"
#include "screens/GameScene.h"
#include "shell/Settings.h"

namespace {

const char* const kLanguages[] = {"en", "ru"};

std::string LanguageFile(const char* code) {
    return std::string("Languages/") + code + ".txt";
}

// The language files as the game reads them, with the game's own complaints as problem lines.
struct Languages {
    std::map<std::string, std::map<std::string, std::string>> tables;  // by language code
};

// Parses each language file into its own table, then compares the tables in both directions. A
// file that cannot be read keeps an empty table, so besides its own line it gets a "missing" line
// for each key the other file has.
Languages ReadLanguages(vx::Resources& resources, ContentCheck::Result& out) {
    Languages langs;
    for (const char* code : kLanguages) {
        const std::string file = LanguageFile(code);
        std::optional<std::string> text = resources.LoadText(file);
        auto& table = langs.tables[code];
        if (!text) {
            out.problems.push_back(file + ": cannot be read (is the content folder complete?)");
            out.unreadable = true;
            continue;
        }
        // The parser's complaints go to the installed log, so each file gets a fresh one and the
        // lines read back belong to that file alone. The other services stay the caller's.
        vx::CaptureLog log;
        vx::Services services = vx::Svc();
        services.log = &log;
        vx::ScopedServices scope(services);
        GameMultiLang::ParseLanguageFile(*text, file, table);
        // "FILE line N: what" as "FILE:line N: what".
        for (std::string line : log.Errors()) {
            if (line.rfind(file + " ", 0) == 0) line[file.size()] = ':';
            out.problems.push_back(line);
        }
    }
    // The two files hold the same keys.
    for (const char* code : kLanguages)
        for (const char* other : kLanguages) {
            if (code == other) continue;
            for (const auto& [key, text] : langs.tables[other])
                if (!langs.tables[code].count(key))
                    out.problems.push_back(LanguageFile(code) + ":" + key + ": missing (" +
                                           LanguageFile(other) + " has it)");
        }
    return langs;
}

// Keys that must be in both files, each with the place that uses it first.
class KeyUses {
public:
    // The first place wins: a key added again changes nothing, so the order of the Add calls
    // decides which place a problem line names. order_ keeps that order for the output, which the
    // sorted map alone would lose.
    void Add(const std::string& key, const std::string& where) {
        if (!where_.count(key)) {
            order_.push_back(key);
            where_[key] = where;
        }
    }
    // Reports a key only when neither file has it, with one line for each language. The tables
    // come in as non-const because operator[] of std::map is not a const call.
    void Check(Languages& langs, ContentCheck::Result& out) const {
        for (const std::string& key : order_) {
            // A key in one file only was reported with the files' comparison.
            bool inAny = false;
            for (const char* code : kLanguages) inAny = inAny || langs.tables[code].count(key);
            if (inAny) continue;
            for (const char* code : kLanguages)
                out.problems.push_back(LanguageFile(code) + ":" + key + ": missing (used by " +
                                       where_.at(key) + ")");
        }
    }

private:
    std::vector<std::string> order_;
    std::map<std::string, std::string> where_;
};

// The whole picture is loaded just to learn that it is there: "icon_a" asks for
// sprites/icon_a.svg.
bool SpriteExists(vx::Resources& resources, const std::string& sprite) {
    return resources.LoadText("sprites/" + sprite + ".svg").has_value();
}

// The authored scene built headless: what it names exists, its save record fits the collection, and its
// build logs no error.
void CheckScene(vx::Resources& resources, const SkirmerCatalogue& skirmers,
                const std::vector<BonusDefinition>& bonuses, KeyUses& keys, ContentCheck::Result& out) {
    // The order of these locals matters: they are destroyed in reverse, so the engine goes first,
    // then the installed scope, and the services outlive both. The fixed seed and language give
    // each run the same conditions.
    vx::CaptureLog log;
    vx::MemoryStore store(&log);
    vx::Random random(1);
    vx::FixedDeviceInfo device("en");
    vx::RecordingAnalytics analytics;
    vx::RecordingUrlOpener urls;
    vx::Services services{&log, &store, &random, &resources, &device, &analytics, &urls};
    // With the local advert network the scene also builds its advert overlay, whose sprites and sounds
    // are checked with the rest.
    vx::LocalAdvertService adverts(vx::AdvertFill::NoFill, log);
    services.adverts = &adverts;
    vx::ScopedServices installed(services);
    vx::Application::ClearRequests();
    vx::Engine engine(BuildGameScene);
    engine.Load();

    std::set<std::string> reported;
    // Drops a line this call has already given, as two objects with the same path and fault would
    // produce.
    auto once = [&](std::string line) {
        if (reported.insert(line).second) out.problems.push_back(std::move(line));
    };
    for (vx::GameObject* obj : engine.scene().AllObjects()) {
        const std::string at = "scene:" + obj->Path();
        if (auto* tr = obj->Get<TextTranslator>())
            if (!tr->key.empty()) keys.Add(tr->key, at);
        if (auto* styled = obj->Get<StyledTextTranslator>()) keys.Add(styled->key, at);
        if (auto* img = obj->Get<vx::Image>())
            if (!img->sprite.empty() && !SpriteExists(resources, img->sprite))
                once(at + ".sprite: " + ContentNoSprite(img->sprite));
        if (auto* ps = obj->Get<vx::ParticleSystem>())
            for (const std::string& sprite : ps->textureSheetSprites)
                if (!SpriteExists(resources, sprite))
                    once(at + ".textureSheetSprites: " + ContentNoSprite(sprite));
        if (auto* src = obj->Get<vx::AudioSource>())
            if (!src->clip.empty() && !resources.LoadText("sounds/" + src->clip))
                once(at + ".clip: " + ContentNoSound(src->clip));
        if (auto* reveal = obj->Get<newSkirmerDropObj>()) {
            const auto& backs = reveal->RarityBackgrounds;
            if (backs.size() != SkirmersScriptableObjects::kRarityCount)
                once(at + ".RarityBackgrounds: must hold one picture for each of the " +
                     std::to_string(SkirmersScriptableObjects::kRarityCount) + " rarities, not " +
                     std::to_string(backs.size()));
            // Walks the entries there are, not the expected number, so a list of five is reported
            // for its length and its five pictures are still checked. An empty name is a fault
            // here, while an image without a sprite is passed over.
            for (size_t r = 0; r < backs.size(); ++r)
                if (backs[r].empty() || !SpriteExists(resources, backs[r]))
                    once(at + ".RarityBackgrounds[" + std::to_string(r) + "]: no sprite \"" + backs[r] +
                         "\" for the " +
                         SkirmersScriptableObjects::RarityName(
                             static_cast<SkirmersScriptableObjects::rarity>(r)) +
                         " reveal");
        }
    }
    // The authored save record: one entry for each thing it mirrors (the store keeps these lengths).
    if (SaveGame* saver = SaveGame::SSaveGame) {
        const save& sv = saver->sv;
        const std::string at = "scene:" + saver->gameObject()->Path() + ".sv.";
        // Only a shorter list is a fault; extra entries pass. With 8 saved entries and 10 skirmers
        // the line reads "holds 8 entries but the game has 10 skirmers".
        auto length = [&](const char* field, size_t has, size_t needs, const std::string& what) {
            if (has < needs)
                once(at + field + ": holds " + std::to_string(has) + " entries but the game has " +
                     std::to_string(needs) + " " + what + " (one entry each is saved)");
        };
        length("SkirmersList_Data", sv.SkirmersList_Data.size(), skirmers.skirmers.size(), "skirmers");
        // The save controller knows them as what it saves; the check counts their entries.
        if (const auto* settings = dynamic_cast<const Settings*>(saver->settings))
            length("btnSettings_Data", sv.btnSettings_Data.size(), settings->settingsBtn.size(),
                   "settings toggles");
        if (const auto* exchange = dynamic_cast<const shop*>(saver->shop))
            length("btnBonusShop_Data", sv.btnBonusShop_Data.size(), exchange->btnBonus.size(),
                   "bonus buttons");
        // The same saved list is measured twice, against the buttons in the scene and against the
        // links in the file, because either may be the longer. Each gives its own line when it
        // exceeds the list.
        length("btnBonusShop_Data", sv.btnBonusShop_Data.size(), bonuses.size(),
               "bonus links in Shop/bonuses.json");
    } else {
        once("scene: has no save controller");
    }
    // The shop's builders read its files again and log their faults: those lines are already reported.
    const std::set<std::string> loaders(out.problems.begin(), out.problems.end());
    // loaders is a copy taken before this loop, since once() appends to out.problems while the
    // loop runs. Log lines are compared without the "scene:" prefix, as the loaders wrote them.
    for (const std::string& line : log.Errors())
        if (!loaders.count(line)) once("scene: the game logs: " + line);
}

}  // namespace

const std::vector<std::string>& ContentCheck::RequiredFiles() {
    static const std::vector<std::string> files = {
        LanguageFile("en"),           LanguageFile("ru"),
        BoxCatalogue::kPath,          SkirmerCatalogue::kSkirmersPath,
        SkirmerCatalogue::kCostsPath, ShopCatalogue::kOffersPath,
        ShopCatalogue::kBonusesPath};
    return files;
}

ContentCheck::Result ContentCheck::Run(vx::Resources& resources, Scope scope) {
    Result out;
    // This pass only sets the flag and adds no line, so that a file which cannot be read is told
    // apart from one that merely breaks a rule. For the language files ReadLanguages adds the
    // line.
    for (const std::string& file : RequiredFiles())
        if (!resources.LoadText(file)) out.unreadable = true;

    Languages langs = ReadLanguages(resources, out);

    BoxCatalogue boxes = BoxCatalogue::Load(resources, true);
    out.problems.insert(out.problems.end(), boxes.problems.begin(), boxes.problems.end());
    SkirmerCatalogue skirmers = SkirmerCatalogue::Load(resources, true);
    out.problems.insert(out.problems.end(), skirmers.problems.begin(), skirmers.problems.end());
    std::vector<shopElement_Scriptableobj> offers;
    std::vector<BonusDefinition> bonuses;
    ShopCatalogue::Load(resources, offers, bonuses, out.problems);
    if (scope == Scope::Loaders) {
        // Both catalogues are installed or neither is, so new boxes are not paired with skirmers
        // from an earlier load. Faults in the languages or the shop do not hold this back; the
        // caller sees them in the problems.
        if (boxes.ok() && skirmers.ok()) {
            SkirmerCatalogue::Install(std::move(skirmers));
            BoxCatalogue::Install(std::move(boxes));
        }
        return out;
    }

    KeyUses keys;
    // The code's keys go in first, so a key that content uses as well is reported with its place
    // in the sources.
    for (const CodeKey& k : CodeKeys()) keys.Add(k.key, k.where);
    for (int r = 0; r < SkirmersScriptableObjects::kRarityCount; ++r)
        keys.Add(SkirmersScriptableObjects::RarityName(static_cast<SkirmersScriptableObjects::rarity>(r)),
                 "the rarity captions");
    for (int t = 0; t < SkirmersScriptableObjects::kFighterTypeCount; ++t)
        keys.Add(SkirmersScriptableObjects::FighterTypeName(
                     static_cast<SkirmersScriptableObjects::fighterType>(t)),
                 "the fighter type captions");
    for (const SkirmersScriptableObjects& s : skirmers.skirmers) {
        const std::string at = std::string(SkirmerCatalogue::kSkirmersPath) + ":" + s.name + ".name";
        keys.Add(s.name, at + " (its name)");
        keys.Add("d_" + s.name, at + " (its description)");
    }
    for (const BoxScriptableObjects& b : boxes.boxes)
        keys.Add("box_" + b.name, std::string(BoxCatalogue::kPath) + ":" + b.name + ".name (its title)");
    // One bonus name serves three lookups: "gift" needs the texts "gift" and "gift_info" and the
    // picture sprites/icon_gift.svg.
    for (const BonusDefinition& b : bonuses) {
        const std::string at = std::string(ShopCatalogue::kBonusesPath) + ":" + b.name + ".name";
        keys.Add(b.name, at + " (its title)");
        keys.Add(b.name + "_info", at + " (its description)");
        if (!SpriteExists(resources, "icon_" + b.name))
            out.problems.push_back(at + ": " + ContentNoSprite("icon_" + b.name) + " for its picture");
    }

    // The scene is built only from content its loaders accept: otherwise it would only repeat their lines.
    if (boxes.ok() && skirmers.ok()) {
        // The move leaves the local catalogue spent, so the loop over its skirmers had to come
        // first, and CheckScene gets the installed one instead.
        const SkirmerCatalogue& installed = SkirmerCatalogue::Install(std::move(skirmers));
        BoxCatalogue::Install(std::move(boxes));
        CheckScene(resources, installed, bonuses, keys, out);
    }
    // Must follow CheckScene, which adds the scene's keys. When the scene was not built, the keys
    // from code and content are still checked.
    keys.Check(langs, out);
    return out;
}

/*
 * Turns the two content texts into one SkirmerCatalogue and keeps the catalogues the process has
 * installed. Load fetches the texts and Parse is handed them; both end in Assemble, which runs
 * ReadSkirmers and ReadCosts and gathers the faults of both files in the problems list of the
 * catalogue being built. One problem in either file empties both tables, so skirmers and prices
 * are kept or dropped together. Shared returns the catalogue installed last and goes through Load
 * and Install only while there is none.
 */
#include "characters/SkirmerCatalogue.h"

#include <climits>
#include <memory>
#include <optional>

#include "core/ContentFields.h"
#include "core/GameLog.h"
#include "platform/services/Resources.h"
#include "platform/services/Services.h"

namespace {

// A skirmer's name is also the translation key of its caption and the name of its objects.
const ContentNameRule kSkirmerNames{.dash = true, .most = 0, .use = "it is a translation key"};

// Gives 0 to 15 for a digit in either case ('B' is 66 - 65 + 10 = 11) and -1 for any other
// character, which the caller must test before combining two digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// out is written only after all three channels are read, so a refused text leaves the caller's
// colour as it was.
bool ParseColor(const std::string& text, vx::Color& out) {
    if (text.size() != 7 || text[0] != '#') return false;
    float channels[3];
    // Channel i takes the characters at 1 + 2i and 2 + 2i. In "#B9C7D6" the first pair is 11 * 16
    // + 9 = 185, which becomes 185 / 255, about 0.73.
    for (int i = 0; i < 3; ++i) {
        const int hi = HexDigit(text[static_cast<size_t>(1 + 2 * i)]);
        const int lo = HexDigit(text[static_cast<size_t>(2 + 2 * i)]);
        if (hi < 0 || lo < 0) return false;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = vx::Color{channels[0], channels[1], channels[2], 1};
    return true;
}

// Walks the values from 0 to kRarityCount - 1, so the enum must stay contiguous from 0 for the
// message to list each rarity.
std::string Rarities() {
    std::vector<std::string> names;
    for (int r = 0; r < SkirmersScriptableObjects::kRarityCount; ++r)
        names.emplace_back(
            SkirmersScriptableObjects::RarityName(static_cast<SkirmersScriptableObjects::rarity>(r)));
    return "a rarity (" + ContentOneOf(names) + ")";
}

std::string FighterTypes() {
    std::vector<std::string> names;
    for (int t = 0; t < SkirmersScriptableObjects::kFighterTypeCount; ++t)
        names.emplace_back(SkirmersScriptableObjects::FighterTypeName(
            static_cast<SkirmersScriptableObjects::fighterType>(t)));
    return "a fighter type (" + ContentOneOf(names) + ")";
}

// Reading goes on after a bad field, so one pass can report several faults of an entry. The partly
// filled definition is still returned, and Assemble empties the list afterwards.
SkirmersScriptableObjects ReadSkirmer(ContentEntry& e) {
    SkirmersScriptableObjects d;
    d.name = e.name();
    e.Int("offence_num", 0, SkirmerCatalogue::kMaxRating, d.offence_num);
    e.Int("defence_num", 0, SkirmerCatalogue::kMaxRating, d.defence_num);
    e.Int("utility_num", 0, SkirmerCatalogue::kMaxRating, d.utility_num);
    std::string text;
    const std::string rarities = Rarities();
    // text is shared by the three converted fields, so each conversion waits for its own Text call
    // to succeed; otherwise it could judge the string left by the field before.
    if (e.Text("Rarity", text, rarities) && !SkirmersScriptableObjects::RarityFromName(text, d.Rarity))
        e.Wrong("Rarity", rarities);
    const std::string colour = "a colour \"#RRGGBB\"";
    if (e.Text("color_rarity", text, colour) && !ParseColor(text, d.color_rarity))
        e.Wrong("color_rarity", colour);
    const std::string types = FighterTypes();
    if (e.Text("FighterType", text, types) &&
        !SkirmersScriptableObjects::FighterTypeFromName(text, d.FighterType))
        e.Wrong("FighterType", types);

    if (e.Text("PortraitFace", d.PortraitFace, "a sprite name"))
        e.CheckSprite("PortraitFace", d.PortraitFace);
    if (e.Text("Background", d.Background, "a sprite name")) e.CheckSprite("Background", d.Background);
    if (e.Texts("Skins", d.Skins)) {
        // The loop below checks nothing for an empty list, so that case needs its own problem.
        // voice has no such test, because a skirmer may have no clips.
        if (d.Skins.empty()) e.Problem("Skins", "needs at least one skin (the body picture)");
        for (size_t k = 0; k < d.Skins.size(); ++k)
            e.CheckSprite("Skins[" + std::to_string(k) + "]", d.Skins[k]);
    }
    if (e.Texts("voice", d.voice))
        for (size_t k = 0; k < d.voice.size(); ++k)
            e.CheckSound("voice[" + std::to_string(k) + "]", d.voice[k]);
    // A field newly read above must be added here too, or content that uses it is refused.
    e.NoOtherFields({"name", "offence_num", "defence_num", "utility_num", "Rarity", "color_rarity",
                     "FighterType", "PortraitFace", "Background", "Skins", "voice"});
    return d;
}

void ReadSkirmers(ContentFile& file, SkirmerCatalogue& out) {
    const ContentJson* list = file.List("skirmers", 1, "entry 0 is the starter");
    if (!list) return;
    file.Entries(*list, "skirmers", &kSkirmerNames,
                 [&](ContentEntry& e, size_t) { out.skirmers.push_back(ReadSkirmer(e)); });
}

void ReadCosts(ContentFile& file, SkirmerCatalogue& out) {
    const ContentJson* list = file.List("upgradeCost_List", SkirmerCatalogue::kMinCostRows, "levels 0 to 9");
    if (!list) return;
    // Rows have no name, hence the null name rule. They are appended in order because a level
    // finds its row by position.
    file.Entries(*list, "upgradeCost_List", nullptr, [&](ContentEntry& e, size_t i) {
        UpgradeCost row;
        e.Int("price", 0, INT_MAX, row.price);
        // A new Skirmer record holds a need of 20 without asking the table, while the upgrade from
        // level 1 tests row 1. With 30 in that row, a tile could show 20/20 and the upgrade would
        // still refuse.
        if (e.Int("needPoints", 0, INT_MAX, row.needPoints) && i == 1 &&
            row.needPoints != SkirmerCatalogue::kStartingNeed)
            e.Wrong("needPoints", std::to_string(SkirmerCatalogue::kStartingNeed) +
                                      " (every skirmer starts needing 20 power points)");
        e.NoOtherFields({"price", "needPoints"});
        out.upgradeCosts.push_back(row);
    });
}

std::vector<std::unique_ptr<SkirmerCatalogue>>& Installed() {
    // Holding each catalogue through its own pointer keeps its address fixed when the vector
    // grows, so references handed out by Install stay valid.
    static std::vector<std::unique_ptr<SkirmerCatalogue>> catalogues;
    return catalogues;
}

}  // namespace

// The result points into skirmers, so adding or removing entries there afterwards can leave it
// dangling.
const SkirmersScriptableObjects* SkirmerCatalogue::Find(std::string_view name) const {
    for (const SkirmersScriptableObjects& d : skirmers)
        if (d.name == name) return &d;
    return nullptr;
}

namespace {

// Reads both files (a file not given is one that cannot be read); a faulty catalogue leaves nothing.
SkirmerCatalogue Assemble(std::optional<std::string_view> skirmersText,
                          std::optional<std::string_view> costsText, const ContentAssetCheck& assets) {
    SkirmerCatalogue c;
    ContentFile skirmers(SkirmerCatalogue::kSkirmersPath, c.problems, assets);
    if (!skirmersText)
        skirmers.Unreadable();
    else if (skirmers.Parse(*skirmersText))
        ReadSkirmers(skirmers, c);
    // The price file is read even when the skirmers file failed, so one run reports both. It gets
    // no asset check, since its rows name no sprites or clips.
    ContentFile costs(SkirmerCatalogue::kCostsPath, c.problems);
    if (!costsText)
        costs.Unreadable();
    else if (costs.Parse(*costsText))
        ReadCosts(costs, c);
    if (!c.ok()) {
        c.skirmers.clear();
        c.upgradeCosts.clear();
    }
    return c;
}

}  // namespace

SkirmerCatalogue SkirmerCatalogue::Parse(std::string_view skirmersText, std::string_view costsText,
                                         const AssetCheck& assetExists) {
    return Assemble(skirmersText, costsText, assetExists);
}

SkirmerCatalogue SkirmerCatalogue::Load(const vx::Resources& resources, bool checkAssets) {
    const std::optional<std::string> skirmersText = resources.LoadText(kSkirmersPath);
    const std::optional<std::string> costsText = resources.LoadText(kCostsPath);
    // The views borrow from the two local strings, which outlive the Assemble call. An unread file
    // stays nullopt and becomes a problem, while an empty file that was read goes on to the
    // parser.
    auto view = [](const std::optional<std::string>& t) {
        return t ? std::optional<std::string_view>(*t) : std::nullopt;
    };
    return Assemble(view(skirmersText), view(costsText),
                    checkAssets ? ContentAssets(resources) : AssetCheck{});
}

const SkirmerCatalogue& SkirmerCatalogue::Shared() {
    std::vector<std::unique_ptr<SkirmerCatalogue>>& all = Installed();
    if (!all.empty()) return *all.back();
    const vx::Resources* resources = vx::Svc().resources;
    SkirmerCatalogue c;
    if (resources) {
        c = Load(*resources);
    } else {
        // Without this problem the empty catalogue would count as ok().
        c.problems.push_back(std::string(kSkirmersPath) + ": no resources are installed");
    }
    for (const std::string& p : c.problems) GameLogError(p);
    // A faulty catalogue is installed as well, so its problems are logged once and later calls
    // return the same empty one without reading the files again.
    return Install(std::move(c));
}

const SkirmerCatalogue& SkirmerCatalogue::Install(SkirmerCatalogue catalogue) {
    Installed().push_back(std::make_unique<SkirmerCatalogue>(std::move(catalogue)));
    return *Installed().back();
}

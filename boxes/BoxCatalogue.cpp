/*
 * Turns the box definitions file into a catalogue and keeps installed catalogues for the life of
 * the process. Parse and Load differ in where the text comes from; both then go through ReadBoxes,
 * which calls ReadBox for each entry. The ContentFile writes to out.problems, and that one list
 * decides whether the boxes are kept. Shared loads on first use and passes the result through
 * Install.
 */
#include "boxes/BoxCatalogue.h"

#include <climits>
#include <deque>

#include "core/ContentFields.h"
#include "core/GameLog.h"
#include "platform/services/Resources.h"
#include "platform/services/Services.h"

namespace {

// A box's name also names its button in the main menu.
const ContentNameRule kBoxNames{.dash = true, .most = 0, .use = "it names the box's button"};

// A fault does not end the reading, so the later fields are still checked. The definition returned
// may then be only partly filled, which is why ReadBoxes drops the boxes once there is a problem.
BoxScriptableObjects ReadBox(ContentEntry& e) {
    BoxScriptableObjects def;
    def.name = e.name();
    e.Int("BoxPrice", 0, INT_MAX, def.BoxPrice);
    const std::string priceTypes = ContentOneOf({"Coin", "Gem", "VexaBox"});
    std::string priceType;
    // Wrong is reached only when Text delivered a value and that value is not one of the three
    // names.
    if (e.Text("PriceType", priceType, priceTypes) &&
        !BoxScriptableObjects::PriceTypeFromName(priceType, def.PriceType))
        e.Wrong("PriceType", priceTypes);
    if (e.Text("Icon", def.Icon, "a sprite name")) e.CheckSprite("Icon", def.Icon);

    e.Int("coinChance", 0, 100, def.coinChance);
    e.Int("CoinMax_num", 0, BoxCatalogue::kMaxAttempts, def.CoinMax_num);
    e.Range("CoinChance_values", 1, def.CoinChance_values);
    e.Int("PowerPointChance", 0, 100, def.PowerPointChance);
    e.Int("PowerPointMax_num", 0, BoxCatalogue::kMaxAttempts, def.PowerPointMax_num);
    e.Range("PowerPointChance_values", 0, def.PowerPointChance_values);
    e.Int("GemChance", 0, 100, def.GemChance);
    e.Int("GemMax_num", 0, BoxCatalogue::kMaxAttempts, def.GemMax_num);
    e.Range("GemChance_values", 0, def.GemChance_values);
    e.Int("NewSkirmerChance", 0, 100, def.NewSkirmerChance);
    e.Int("NewSkirmerMax_num", 0, BoxCatalogue::kMaxAttempts, def.NewSkirmerMax_num);

    // A field newly read above must be listed here too; otherwise a file that uses it gets a
    // problem and the whole catalogue comes out empty.
    e.NoOtherFields({"name", "BoxPrice", "PriceType", "Icon", "coinChance", "CoinMax_num",
                     "CoinChance_values", "PowerPointChance", "PowerPointMax_num", "PowerPointChance_values",
                     "GemChance", "GemMax_num", "GemChance_values", "NewSkirmerChance", "NewSkirmerMax_num"});
    return def;
}

// The boxes of a parsed definitions file, every fault of it at once; a faulty file leaves none.
void ReadBoxes(ContentFile& file, BoxCatalogue& out) {
    if (const ContentJson* list = file.List("boxes"))
        file.Entries(*list, "boxes", &kBoxNames,
                     [&](ContentEntry& entry, std::size_t) { out.boxes.push_back(ReadBox(entry)); });
    // One fault in one of ten boxes leaves none of the ten.
    if (!out.problems.empty()) out.boxes.clear();
}

}  // namespace

// The match is exact, upper and lower case included. The pointer leads into `boxes`, so it holds
// only while that vector is left unchanged.
const BoxScriptableObjects* BoxCatalogue::Find(std::string_view name) const {
    for (const BoxScriptableObjects& def : boxes)
        if (def.name == name) return &def;
    return nullptr;
}

BoxCatalogue BoxCatalogue::Parse(std::string_view text, const std::string& fileName) {
    BoxCatalogue out;
    ContentFile file(fileName, out.problems);
    file.Parse(text);
    ReadBoxes(file, out);
    return out;
}

BoxCatalogue BoxCatalogue::Load(const vx::Resources& resources, bool checkSprites) {
    BoxCatalogue out;
    ContentFile file(kPath, out.problems, checkSprites ? ContentAssets(resources) : ContentAssetCheck{});
    file.Read(resources);
    ReadBoxes(file, out);
    return out;
}

namespace {

// Every catalogue ever installed, the last one current; a deque never moves its elements.
std::deque<BoxCatalogue>& Installed() {
    static std::deque<BoxCatalogue> all;
    return all;
}

}  // namespace

const BoxCatalogue& BoxCatalogue::Install(BoxCatalogue catalogue) {
    // Moving takes over the vector's storage, so pointers to definitions found before the install
    // stay valid.
    Installed().push_back(std::move(catalogue));
    return Installed().back();
}

const BoxCatalogue& BoxCatalogue::Shared() {
    if (!Installed().empty()) return Installed().back();
    vx::Resources* resources = vx::Svc().resources;
    if (!resources) {
        BoxCatalogue none;
        none.problems.push_back(std::string(kPath) + ": no resources are installed");
        GameLogError(none.problems.back());
        // The empty catalogue is installed as well, so the error is logged once. Later calls keep
        // returning it, even when resources have appeared since, until another Install.
        return Install(std::move(none));
    }
    // Sprites are not checked here, so a missing icon file does not empty the catalogue. A faulty
    // catalogue is installed too, and the file is not read again.
    BoxCatalogue loaded = Load(*resources);
    for (const std::string& line : loaded.problems) GameLogError(line);
    return Install(std::move(loaded));
}

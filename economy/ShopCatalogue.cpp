/*
 * Turns the shop's two JSON files into offers and bonuses. Load fetches each text and hands it to
 * its Parse method; both go through ReadList, which walks the entries and calls ReadOffer or
 * ReadBonus for the fields. Faults are gathered in one shared list of problem lines, and only
 * entries without a fault reach the output vectors.
 */
#include "economy/ShopCatalogue.h"

#include <climits>
#include <optional>

#include "core/ContentFields.h"
#include "platform/services/Resources.h"
#include "platform/services/UrlOpener.h"

namespace {

// An offer's name names its button ("offer_<name>"); a bonus's names its button, its texts, its picture
// and its analytics event.
const ContentNameRule kOfferNames{.dash = false, .most = 64, .use = "it names the offer's button"};
const ContentNameRule kBonusNames{
    .dash = false, .most = 64, .use = "it names the button, its texts and picture"};

const char* const kLink = "an http or https link without spaces";

// A link field; one that is not `required` may be missing or empty (an unused regional link).
void ReadLink(ContentEntry& e, const char* field, bool required, std::string& out) {
    const ContentJson* v = required ? e.Need(field, kLink) : e.Find(field);
    // Leaves `out` as it was. An empty string is accepted only for an optional link; a number
    // there is not equal to "" and goes on to be refused below.
    if (!v || (!required && *v == "")) return;
    // The type is tested first, so that get<std::string>() runs only on a string.
    if (!v->is_string() || !vx::IsOpenableUrl(v->get<std::string>())) {
        e.Wrong(field, kLink, *v);
        return;
    }
    out = v->get<std::string>();
}

// Reads the entries of `key`, keeping those without a fault; true when the file has none.
template <class Entry>
bool ReadList(std::string_view text, const std::string& fileName, const char* key,
              const ContentNameRule& names, std::vector<Entry>& out, std::vector<std::string>& problems,
              void (*read)(ContentEntry&, Entry&)) {
    // The list may already hold lines from another file, so success is judged by growth: with 2
    // lines before, this file is fine if there are still 2 after.
    const size_t before = problems.size();
    ContentFile file(fileName, problems);
    if (!file.Parse(text)) return false;
    const ContentJson* list = file.List(key, 1);
    if (!list) return false;
    file.Entries(*list, key, &names, [&](ContentEntry& e, size_t) {
        Entry entry;
        entry.name = e.name();
        read(e, entry);
        // A faulty entry is left out but the walk goes on, so `out` can hold good entries even
        // when the result is false.
        if (e.clean()) out.push_back(entry);
    });
    return problems.size() == before;
}

void ReadOffer(ContentEntry& e, shopElement_Scriptableobj& offer) {
    // Read before "give", because it decides whether that field may be missing. An advert offer
    // that does state a "give" still has its range checked.
    e.OptionalBool("advert", offer.advert);
    e.Int("get", 1, INT_MAX, offer.get);
    if (!offer.advert || e.Find("give")) e.Int("give", 0, INT_MAX, offer.give);
    const std::string kinds = ContentOneOf({"gem", "coin"}) + " (the currency received)";
    std::string kind;
    if (e.Text("costType", kind, kinds)) {
        if (kind == "gem")
            offer.costType = cost_Type::gem;
        else if (kind == "coin")
            offer.costType = cost_Type::coin;
        else
            e.Wrong("costType", kinds);
    }
    e.NoOtherFields({"name", "give", "get", "costType", "advert"});
}

void ReadBonus(ContentEntry& e, BonusDefinition& b) {
    // Read before the regional links, which are required only when it is true.
    e.OptionalBool("youtube", b.youtube);
    ReadLink(e, "url", true, b.url);
    ReadLink(e, "url_rus", b.youtube, b.url_rus);
    ReadLink(e, "url_eng", b.youtube, b.url_eng);
    e.Int("gem_value", 0, INT_MAX, b.gem_value);
    e.NoOtherFields({"name", "youtube", "url", "url_rus", "url_eng", "gem_value"});
}

}  // namespace

bool ShopCatalogue::ParseOffers(std::string_view text, const std::string& file,
                                std::vector<shopElement_Scriptableobj>& out,
                                std::vector<std::string>& problems) {
    return ReadList(text, file, "offers", kOfferNames, out, problems, ReadOffer);
}

bool ShopCatalogue::ParseBonuses(std::string_view text, const std::string& file,
                                 std::vector<BonusDefinition>& out, std::vector<std::string>& problems) {
    return ReadList(text, file, "bonuses", kBonusNames, out, problems, ReadBonus);
}

bool ShopCatalogue::Load(const vx::Resources& resources, std::vector<shopElement_Scriptableobj>& offers,
                         std::vector<BonusDefinition>& bonuses, std::vector<std::string>& problems) {
    const std::optional<std::string> offersText = resources.LoadText(kOffersPath);
    if (!offersText) ContentFile(kOffersPath, problems).Unreadable();
    const bool offersOk = offersText && ParseOffers(*offersText, kOffersPath, offers, problems);
    const std::optional<std::string> bonusesText = resources.LoadText(kBonusesPath);
    if (!bonusesText) ContentFile(kBonusesPath, problems).Unreadable();
    // Runs whatever became of the offers, so one load lists the problems of both files. Joining
    // the two parses in a single && would skip this one after a fault in the first.
    const bool bonusesOk = bonusesText && ParseBonuses(*bonusesText, kBonusesPath, bonuses, problems);
    return offersOk && bonusesOk;
}

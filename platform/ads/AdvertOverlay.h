#pragma once
// The full-screen view of the local advert network (platform/services/LocalAdvertService): a fifteen-
// second animated advert for the game itself, made of the game's own sprites and sounds, with a
// countdown (`ad_countdown`), a close button (`ad_close`: available at once for a rewarded video, after
// five seconds for an interstitial; the back key does the same), a progress bar and a call to action
// (`ad_play`).
//
//   AdvertArt       the sprites and sounds the advert is made of (the scene names the game's own)
//   AdvertOverlay   the component: builds the view, drives the service's clock, animates the story
//
// It needs a canvas to sit on and the service it shows; it is built as the last child of the canvas so
// that it covers everything, and it blocks every tap beneath it while an advert runs. The service must
// outlive the overlay: the overlay attaches itself on creation and detaches when it is destroyed.
// It also moves the service's clock: its frame update calls Advance, so adverts load and run only while
// a scene with an overlay is running (and stand still while the application is paused).
//
// Story, by seconds: 0-3 the logo and the tagline; 3-6.5 a box bursts into coins and gems; 6.5-10 three
// heroes pop in; 10-12.5 a level bar fills to the top; 12.5-15 the end card with the call to action.
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/services/LocalAdvertService.h"

namespace vx {

class AudioSource;
class Button;
class GameObject;
class Image;
class Scene;
class Text;

struct AdvertArt {
    std::string backdrop = "ad_backdrop";
    std::string rays = "rays";
    std::string logo = "logo";
    std::string box = "box_vexabox";
    std::string coin = "icon_coin";
    std::string gem = "icon_gem";
    std::string card = "card_bg";
    std::string close = "icon_close";
    std::string button = "btn_gold";
    std::string badge = "ad_badge";
    std::string ring = "ad_ring";
    std::string barBack = "ad_bar_back";
    std::string barFill = "ad_bar_fill";
    std::string sparkle = "particle_sparkle";
    // Three portraits for the heroes' part, with their frame colours (a missing one shows a gem).
    std::vector<std::string> heroes;
    std::vector<Color> heroColours{{0.18f, 0.82f, 0.35f, 1}, {0.72f, 0.24f, 1, 1}, {1, 0.77f, 0, 1}};
    // Sound clips (content/sounds), played as the story reaches them.
    std::string soundBox = "box.ogg";
    std::string soundCoins = "coins.ogg";
    std::string soundGems = "gems.ogg";
    std::string soundHero = "newskirmer.ogg";
    std::string soundLevel = "levelup.ogg";
    std::string soundTick = "result.ogg";
    // The level (0..1) of the advert's sounds, asked each time one plays, so that the advert follows
    // the game's own sound switch; none: full level.
    std::function<float()> effectsLevel;
};

// The advert's captions as keys of the game's language table; `translate` turns them into texts when
// an advert begins (with no translate the keys themselves show).
struct AdvertCaptions {
    std::string label = "ad_label";             // the "advert" badge
    std::string tagline = "ad_tagline";         // 0-3 s
    std::string loot = "ad_loot";               // 3-6.5 s
    std::string heroes = "ad_heroes";           // 6.5-10 s
    std::string level = "ad_level";             // 10-12.5 s
    std::string play = "ad_play";               // the call to action
    std::string rewardHint = "ad_reward_hint";  // under a rewarded video
    std::string closeSoon = "ad_close_soon";    // under an interstitial before its close button comes
    std::function<std::string(const std::string&)> translate;
};

class AdvertOverlay : public Component, public AdvertScreen {
public:
    AdvertOverlay() { wantsFrameUpdate_ = true; }

    // Builds the overlay as the last child of `parent` (stretched over it) and returns its component.
    static AdvertOverlay* Build(Scene& scene, GameObject* parent, LocalAdvertService& service,
                                AdvertArt art = {}, AdvertCaptions captions = {});

    void BeginAdvert(AdvertType type) override;
    void EndAdvert() override;

    // The full-screen view: active only while an advert runs.
    GameObject* view() const { return view_; }
    LocalAdvertService* service() const { return service_; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void FrameUpdate(float dt) override;

private:
    struct Piece {
        GameObject* obj = nullptr;
        Image* image = nullptr;
        Vec2 home;  // anchored position at rest
    };
    void Animate(float t, float dt);
    void PlayBetween(float from, float to, float mark, AudioSource* sound);
    std::string Say(const std::string& key) const;

    LocalAdvertService* service_ = nullptr;
    AdvertArt art_;
    AdvertCaptions captions_;
    bool attached_ = false;
    bool backPressed_ = false;
    float lastT_ = 0;

    GameObject* view_ = nullptr;
    Piece rays_, logo_, box_, flash_, barGroup_, endLogo_, cta_;
    std::vector<Piece> loot_;
    std::vector<Piece> cards_;
    std::vector<Piece> stars_;
    Image* barFill_ = nullptr;
    Text* levelText_ = nullptr;
    Text* caption_ = nullptr;
    Text* ctaText_ = nullptr;
    Text* countdown_ = nullptr;
    Text* label_ = nullptr;
    Text* hint_ = nullptr;
    Image* progress_ = nullptr;
    Button* close_ = nullptr;
    Text* closeIn_ = nullptr;
    AudioSource* sndBox_ = nullptr;
    AudioSource* sndCoins_ = nullptr;
    AudioSource* sndGems_ = nullptr;
    AudioSource* sndHero_ = nullptr;
    AudioSource* sndLevel_ = nullptr;
    AudioSource* sndTick_ = nullptr;
    std::string captionTexts_[5];
};

}  // namespace vx

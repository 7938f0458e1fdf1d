#pragma once
// The box opening: shows a rolled box one step per tap, reveals and credits each entry of its drop list
// through the four presenters, counts down the items and then the bonus items still to come, builds a
// summary tile for every drop, shows the summary with the tiles popping in, and closes back to the main
// menu. One instance, published in SBoxOpen on its first frame (so its object must be active at start).
//
// Steps (num): 0 the closed box, 1..S-1 the entries of the same index, S the summary, S+1 the close, where
// S = itemsCount + bonusCount, the list's length. Each step waits for a tap on the overlay it showed (a
// DropTrigger) or for TRIGGER_BTN. Skip() reveals every remaining entry at once with the same draws a
// player tapping through would get; holding the screen or Space advances at a steady pace up to the
// summary. A tap on the summary while its tiles still pop in shows them all at once instead of closing
// (HurrySummary), so a double tap never closes a summary before it could be seen; an opening that gave
// nothing says so on its summary. With the always-skip switch on (MotionSettings) every opening, a
// resumed one too, skips at once to its summary.
//
// The teaser under the counter ("a new skirmer is next") shows only when the next entry will really
// unlock a skirmer: a new-skirmer entry with none left to win pays coins, and gets no teaser.
//
// Nothing paid for is lost to a crash or a kill: from the start to the close the unfinished opening is
// kept in the store (BoxOpeningRecord), and the next run resumes it on its second frame, after the
// collection has built its lists: the closed box again, with the entries already revealed in the
// summary and the rest still to come.
//
// The motion over the steps (OpeningFeel: the burst on the tap that opens the box, count-ups, coins and
// gems flying to a rolling wallet, a new skirmer's build) follows what each step has already credited
// and stored; every step, Skip and the close end it first, so it never holds a tap back.
//
// An opening that reaches its summary goes into the history of openings (OpeningHistory).
//
// When the box is paid for (and when an opening resumes) the drop list is known: the opening tells the
// picture hints (platform/engine/PictureHints.h) which of its views it may show and which skirmers'
// pictures they may carry (the receivers of power points, the skirmers still to win), so they are made
// ahead, and the summary again as each tile is added; the close lets them go.
//
// The music plays at 0.3 while a box is open. Every fifteenth close (VexaBoxes included, counted since
// the last interstitial) asks the advert manager for an interstitial when the device is online.
#include <cstdint>
#include <string>
#include <vector>

#include "boxes/BoxReveal.h"
#include "boxes/DropKinds.h"
#include "characters/PowerPointPick.h"
#include "economy/OpeningRewards.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

class Box;
class OpeningFeel;
class ViewManager;
class TextTranslator;
class coinDropOBJ;
class gemDropObj;
class powerPointsDropObj;
class newSkirmerDropObj;
struct BoxOpeningRecord;

// From its first frame until it goes, the opening is also the advert manager's (AdsManager::opening)
// and the power-point chooser's tiles' (SkirmerSlot::powerPointPick).
class BoxOpen : public vx::Component, public OpeningRewards, public PowerPointPick {
public:
    Box* box = nullptr;  // the box being opened; set by the roll
    ViewManager* viewManager = nullptr;
    vx::Text* chanceNum_Text = nullptr;       // the counter's number
    vx::GameObject* chanceNum_obj = nullptr;  // the counter group
    vx::Image* chanceNum_img = nullptr;       // its badge: red for items, yellow for bonus items
    TextTranslator* chanceNum_info = nullptr;
    vx::GameObject* final_obj = nullptr;  // the summary view
    vx::GameObject* you_GotParent = nullptr;
    vx::GameObject* you_GotText = nullptr;
    vx::GameObject* bonus_itemsParent = nullptr;
    vx::GameObject* bonus_itemsText = nullptr;
    // Summary tiles; each carries a TotalSlot. Coin and gem: the amount is the first Text. Power points:
    // the amount is the first Text under child 1 -> 0, the portrait the first Image under child 2 -> 0.
    // New skirmer: the portrait is the first Image under child 0 -> 1 -> 0, the name the first
    // TextTranslator under child 0 -> 2.
    vx::Prefab coinFinalPrefab;
    vx::Prefab powerpointsFinalPrefab;
    vx::Prefab gemFinalPrefab;
    vx::Prefab newskirmerFinalPrefab;
    vx::Image* Box_image = nullptr;
    vx::GameObject* box_obj = nullptr;  // the closed-box view
    coinDropOBJ* coinDrop = nullptr;
    powerPointsDropObj* powerPointsDrop = nullptr;
    gemDropObj* gemDrop = nullptr;
    newSkirmerDropObj* newSkirmerDrop = nullptr;
    int num = 0;
    int drop_count = 0;
    float finalAnim_delay = 0;
    bool boxOpeningBool = false;
    int itemsCount = 0;
    int bonusCount = 0;
    int summaryDropCount = 0;
    int boxOpenCountForAds = 0;

    // Also wired by the scene: every box button (to resume an opening by its box's name), the box's name
    // on the closed box, the Skip button, the line on the closed box that says an opening was resumed,
    // and the view's own wallet readouts (the view covers the top bar).
    std::vector<Box*> boxes;
    TextTranslator* box_title = nullptr;  // the box's name on the closed-box view
    TextTranslator* box_hint = nullptr;   // "tap to open", or "tap to continue" on a resumed opening
    vx::GameObject* skip_obj = nullptr;
    vx::GameObject* resumed_obj = nullptr;
    vx::GameObject* wallet_obj = nullptr;  // shown while a box is open
    vx::Text* coins_text = nullptr;
    vx::Text* gems_text = nullptr;
    vx::GameObject* nothing_obj = nullptr;  // on the summary of an opening that gave nothing
    TextTranslator* final_hint = nullptr;   // the summary's hint: collect, or just close when nothing came
    // Optional: the motion over the opening's views (the burst, count-ups, flying icons and the wallet
    // rolling, a new skirmer's build), and the summary's totals line per kind above its tiles. Without
    // them the opening shows every step at once, as it always does under the motion.
    OpeningFeel* feel = nullptr;
    vx::Text* totals_text = nullptr;

    static BoxOpen* SBoxOpen;

    BoxOpen();

    void OnEnableFake();
    void TRIGGER_BTN();
    void DropInBox();
    void ItemsRemaining(bool on);
    void ItemsRemainingRefresher();
    void CloseBox();
    // Destroys every child of `parent` (at the end of the frame step).
    void ClearFinalParent(vx::GameObject* parent);
    void YouGot(bool on);
    void BonusItems(bool on);

    // What the advert manager asks: whether an opening runs (boxOpeningBool), and the coin and gem
    // presenters for a video offer's pay.
    bool OpeningRuns() const override;
    bool PresentCoins(int amount) override;
    bool PresentGems(int amount) override;
    // A chooser tile's pick: the power-point presenter credits the skirmer, then the chooser's tiles
    // go and its view closes.
    bool PickedFor(int points, Skirmer& receiver) override;

    // Reveals and credits every entry still to come and shows the summary.
    void Skip();
    // One step as a tap would make it: hides the shown overlay, then TRIGGER_BTN.
    void Advance();
    // On the summary, while any of its tiles has not reached full size: shows them all at once (one
    // result sound for those not yet heard) and returns true, so the tap that asked goes no further.
    // False anywhere else, and once every tile stands.
    bool HurrySummary();
    // The summary's totals, one line a kind ("+278 coins", "+2 gems", "+20 points for Tobbo", one line a
    // receiver), in the language shown; empty when nothing came.
    static std::string Totals(const std::vector<BoxReveal::Reveal>& reveals);
    // True when the list paid for holds a new skirmer that will really be won (the burst then says so).
    bool specialInside() const { return special_; }
    // What the opening revealed so far, in reveal order.
    const std::vector<BoxReveal::Reveal>& reveals() const { return reveals_; }
    // Resumes an opening kept in the store by an earlier run; false (logged) when there is none or it
    // cannot be resumed: unreadable, of a box the game no longer has, or not fitting the collection (it
    // is then set aside under BoxOpeningRecord::kUnreadableKey, or a numbered key after it, and the
    // toast says where).
    bool ResumeFromStore();
    // The unfinished opening as the store keeps it; empty when none runs.
    std::string OpeningRecordText() const;

    // For the presenters (DropPresenters.cpp): the closed box of the box being opened; a summary tile
    // from `prefab` in `parent`, popping in after the tiles before it (null, logged, when the template
    // or the container is missing); the container of a summary group.
    void ShowClosedBox();
    vx::GameObject* MakeTile(const vx::Prefab& prefab, vx::GameObject* parent, const char* what);
    vx::GameObject* TileParent(DropKindRow::Parent parent) const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void FinalAnimationTimer(vx::GameObject* tile);
    void TileFor(const BoxReveal::Reveal& r);
    void RevealEntry(const std::string& entry);
    void CounterLook();
    void HideRevealViews();
    void ShowSummary();
    void RefreshWallet();
    void HidePanelBelow();
    static vx::GameObject* SharedBackground();
    void ShowHint(const std::string& key);
    void SetLabel(const std::string& key);
    void PersistOpening();
    // True once the store has the paid-for box and its opening on the disk (or cannot have them there
    // yet, and keeps them): no reveal is shown before. A step asked for sooner waits in heldStep_.
    bool PaidOnDisk() const;
    void StartMotion(bool opened, size_t revealsBefore, int coinsBefore, int gemsBefore);
    void AnnouncePictures();
    static void AnnounceView(vx::GameObject* obj);
    bool Resume(const BoxOpeningRecord& record);
    vx::Routine IEResumeOpening();
    vx::Routine IEHoldAdvance();

    std::vector<BoxReveal::Reveal> reveals_;
    int holdRun_ = 0;
    bool persistHeld_ = false;     // the hold routine of an earlier opening ends when this moves on
    std::uint64_t paidWrite_ = 0;  // the store's write of the paid-for box and its opening
    // Taps and a skip that came before PaidOnDisk(); the hold routine takes them once it is.
    int heldSteps_ = 0;
    bool heldSkip_ = false;
    bool special_ = false;
    bool historyDue_ = false;  // the summary was reached: the next write adds the opening to the history
};

#pragma once
// Two switches of the settings page, each under a store key of its own (storekeys::kReduceMotion,
// storekeys::kAlwaysSkip; never in the save record), both off until the player turns them on:
//   reduce motion: nothing on the screen moves, grows or turns; slides and pop-ins show their end at
//     once, amounts show their value, no shakes, flying icons or particles (vx::MotionReduced()).
//   always skip: every box opening goes straight to its summary, with the same draws and credits as
//     tapping through it (BoxOpen::Skip).
// Load() reads both at start and applies them; a stored value other than "0" or "1" is logged and read
// as off.
class MotionSettings {
public:
    static void Load();
    static bool reduceMotion();
    static bool alwaysSkip();
    // Applies and stores the switch at once.
    static void SetReduceMotion(bool on);
    static void SetAlwaysSkip(bool on);

private:
    static bool alwaysSkip_;
};

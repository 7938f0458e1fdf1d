/*
 * Holds the two motion switches and mirrors each to the key-value store as "1" or "0". Reduce
 * motion lives in the tween library's own flag, so only always skip has a copy here. The setters
 * change the running value before writing, so a missing store costs only persistence.
 */
#include "shell/MotionSettings.h"

#include <string>

#include "core/GameLog.h"
#include "core/StoreKeys.h"
#include "platform/services/Services.h"
#include "platform/tween/Motion.h"

bool MotionSettings::alwaysSkip_ = false;

namespace {

// A missing store, a missing key and an empty value all read as off without a log line.
bool ReadSwitch(const char* key) {
    vx::KeyValueStore* store = vx::Svc().store;
    if (!store || !store->HasKey(key)) return false;
    const std::string value = store->GetString(key);
    if (value == "1") return true;
    if (value != "0" && !value.empty())
        GameLogError(std::string("MotionSettings: the stored ") + key + " is " + vx::QuoteForLog(value) +
                     ", neither \"0\" nor \"1\"; the switch is off");
    return false;
}

void WriteSwitch(const char* key, bool on) {
    vx::KeyValueStore* store = vx::Svc().store;
    if (!store) {
        GameLogError(std::string("MotionSettings: no store; ") + key + " holds for this run only");
        return;
    }
    store->SetString(key, on ? "1" : "0");
}

}  // namespace

// Nothing is written back, so a malformed value stays stored until its switch is next set.
void MotionSettings::Load() {
    vx::SetMotionReduced(ReadSwitch(storekeys::kReduceMotion));
    alwaysSkip_ = ReadSwitch(storekeys::kAlwaysSkip);
}

bool MotionSettings::reduceMotion() {
    return vx::MotionReduced();
}

bool MotionSettings::alwaysSkip() {
    return alwaysSkip_;
}

void MotionSettings::SetReduceMotion(bool on) {
    vx::SetMotionReduced(on);
    WriteSwitch(storekeys::kReduceMotion, on);
}

void MotionSettings::SetAlwaysSkip(bool on) {
    alwaysSkip_ = on;
    WriteSwitch(storekeys::kAlwaysSkip, on);
}

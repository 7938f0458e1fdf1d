/*
 * Reduces a locale name to its bare language letters. Both device classes do this once, in their
 * constructors, so later changes to the environment do not alter the language they report.
 */
#include "platform/services/DeviceInfo.h"

#include <cstdlib>

namespace vx {

DeviceInfo::~DeviceInfo() = default;

std::string NormaliseLanguageCode(std::string_view locale) {
    // Without a separator this is npos, and substr then keeps the whole text, so "DE" passes.
    const std::size_t end = locale.find_first_of("_-.@:");
    const std::string_view head = locale.substr(0, end);
    if (head.size() < 2 || head.size() > 3) {
        return "";
    }
    std::string code;
    for (char c : head) {
        if (c >= 'A' && c <= 'Z') {
            code += static_cast<char>(c - 'A' + 'a');
        } else if (c >= 'a' && c <= 'z') {
            code += c;
        } else {
            return "";
        }
    }
    return code;
}

SystemDeviceInfo::SystemDeviceInfo(std::string languageOverride) {
    if (!languageOverride.empty()) {
        language_ = NormaliseLanguageCode(languageOverride);
        return;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') {
            // The first non-empty variable decides even when it normalises to nothing: LC_ALL=C
            // gives "" and LANG is not consulted.
            language_ = NormaliseLanguageCode(value);
            return;
        }
    }
}

FixedDeviceInfo::FixedDeviceInfo(std::string_view code) : language_(NormaliseLanguageCode(code)) {}

}  // namespace vx

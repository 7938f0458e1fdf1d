/*
 * Checks how a locale string is cut down to a lowercase language code, and how the device's
 * language is chosen from an override first and then from environment variables. One table calls
 * the normalising function directly, while the other tests go through the two device classes and
 * see normalised codes come back. The environment belongs to the whole process, so those cases set
 * it through scoped objects that put the old state back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/services/DeviceInfo.h"

namespace vx {
namespace {

using namespace std::literals;

TEST(NormaliseLanguageCodeTest, Table) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"ru_RU.UTF-8", "ru"},    {"de", "de"},       {"pt-BR", "pt"}, {"uk_UA@euro", "uk"},
        {"be_BY.UTF-8", "be"},    {"EN_us", "en"},    {"Ru", "ru"},    {"fil_PH", "fil"},
        {"ja_JP.eucJP", "ja"},    {"es.UTF-8", "es"}, {"de:en", "de"}, {"C", ""},
        {"C.UTF-8", ""},          {"POSIX", ""},      {"", ""},        {"e", ""},
        {"engl_US", ""},          {"r1_RU", ""},      {" ru", ""},     {"_RU", ""},
        {"\xd1\x80\xd1\x83", ""}, {"ru RU", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NormaliseLanguageCode(c.in), c.out) << '"' << c.in << '"';
    }
    // The sv literal carries all four characters, 'r', 'u', NUL and 'x'. Passed as a const char*
    // like the table's inputs, it would end at the NUL and be a plain "ru".
    EXPECT_EQ(NormaliseLanguageCode("ru\0x"sv), "") << "a NUL is not a letter";
}

// Sets or unsets an environment variable for one scope.
class EnvVar {
public:
    // The old value is copied before anything is changed, because setenv may invalidate the
    // pointer getenv returned. The name is kept only as a pointer, so it must outlive this object.
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvVar() {
        // An empty optional means the variable did not exist, which is restored by unsetting it;
        // an existing but empty variable comes back as empty.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SystemDeviceInfoTest, OverrideThenFirstNonEmptyLocaleVariable) {
    struct Case {
        const char* langFlag;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    const Case cases[] = {
        {"ru_RU", "de_DE.UTF-8", "fr_FR", "it_IT", "ru"},
        {"", "de_DE.UTF-8", "fr_FR", "it_IT", "de"},
        {"", "", "fr_FR", "it_IT", "fr"},
        {"", nullptr, nullptr, "uk_UA.UTF-8", "uk"},
        {"", "C", "fr_FR", "it_IT", ""},  // a set LC_ALL rules, even when it names no language
        {"", nullptr, nullptr, nullptr, ""},
        {"xx-bad-", "de_DE", nullptr, nullptr, "xx"},
        {"1234", "de_DE", nullptr, nullptr, ""},  // a given --lang is used as it is, not skipped
    };
    for (const Case& c : cases) {
        // All three variables are set or unset for each case, so the locale of the machine running
        // the test cannot leak into the result.
        EnvVar all("LC_ALL", c.lcAll);
        EnvVar messages("LC_MESSAGES", c.lcMessages);
        EnvVar lang("LANG", c.lang);
        EXPECT_EQ(SystemDeviceInfo(c.langFlag).UiLanguage(), c.expected) << "--lang \"" << c.langFlag << '"';
    }
}

TEST(FixedDeviceInfoTest, IsNormalised) {
    EXPECT_EQ(FixedDeviceInfo("en").UiLanguage(), "en");
    EXPECT_EQ(FixedDeviceInfo("DE_de").UiLanguage(), "de");
    EXPECT_EQ(FixedDeviceInfo("").UiLanguage(), "");
}

}  // namespace
}  // namespace vx

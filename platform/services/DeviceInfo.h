#pragma once
// In this header: DeviceInfo, SystemDeviceInfo, FixedDeviceInfo.

#include <string>
#include <string_view>

namespace vx {

// Facts about the device the game runs on.
class DeviceInfo {
public:
    virtual ~DeviceInfo();
    // The user-interface language: 2 or 3 lower-case letters ("ru", "de", "en"), "" when unknown.
    virtual std::string UiLanguage() const = 0;
};

// "ru_RU.UTF-8" -> "ru", "pt-BR" -> "pt", "uk_UA@euro" -> "uk", "DE" -> "de"; "C", "POSIX", "" and
// anything whose part before the first '_', '-', '.', '@' or ':' is not 2-3 ASCII letters -> "".
std::string NormaliseLanguageCode(std::string_view locale);

// The language of this computer: the --lang value when given, else the first non-empty of
// LC_ALL, LC_MESSAGES and LANG, read once at construction.
class SystemDeviceInfo : public DeviceInfo {
public:
    explicit SystemDeviceInfo(std::string languageOverride = "");
    std::string UiLanguage() const override { return language_; }

private:
    std::string language_;
};

// A language set by a test (normalised like the system's).
class FixedDeviceInfo : public DeviceInfo {
public:
    explicit FixedDeviceInfo(std::string_view code);
    std::string UiLanguage() const override { return language_; }

private:
    std::string language_;
};

}  // namespace vx

#pragma once
// In this header: Services, ScopedServices, TestServices.
#include <filesystem>

#include "platform/services/AdvertService.h"
#include "platform/services/Analytics.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Log.h"
#include "platform/services/MemoryStore.h"
#include "platform/services/Random.h"
#include "platform/services/Reachability.h"
#include "platform/services/Resources.h"
#include "platform/services/UrlOpener.h"

namespace vx {

// The platform services the game reaches through Svc(). None is owned here.
struct Services {
    Log* log = nullptr;
    KeyValueStore* store = nullptr;
    Random* random = nullptr;
    Resources* resources = nullptr;
    DeviceInfo* device = nullptr;
    Analytics* analytics = nullptr;
    UrlOpener* urls = nullptr;
    // The run was started with --debug: the game shows its debug panel and testing stand-ins.
    bool debug = false;
    AdvertService* adverts = nullptr;
    Reachability* reachability = nullptr;
    // The player's data folder (the store file "store.sqlite" is in it); empty when there is none.
    std::filesystem::path dataFolder;
};

// The services of this process; every pointer is null until something installs them.
Services& Svc();

// Installs `services` for its lifetime and puts back the ones it replaced. Nest them strictly.
class ScopedServices {
public:
    explicit ScopedServices(const Services& services);
    ~ScopedServices();
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    Services previous_;
};

// A complete set of test services, installed for the fixture's lifetime: a capturing log, a memory
// store that logs to it, Random seeded with 1, fixture resources, the device language "en", and
// recording analytics and URL opener, the recording advert service and a scripted reachability checker
// (its checks wait until the test completes them).
struct TestServices {
    TestServices();
    TestServices(const TestServices&) = delete;
    TestServices& operator=(const TestServices&) = delete;

    CaptureLog log;
    MemoryStore store;
    Random random;
    FixtureResources resources;
    FixedDeviceInfo device;
    RecordingAnalytics analytics;
    RecordingUrlOpener urls;
    RecordingAdvertService adverts;
    ScriptedReachability reachability;

private:
    // Last, so it is installed after every member exists and removed before any is destroyed.
    ScopedServices installed_;
};

}  // namespace vx

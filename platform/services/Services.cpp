/*
 * Holds the process-wide set of service pointers in a function-local static and swaps it for a
 * scope, restoring the former set when the ScopedServices object dies.
 */
#include "platform/services/Services.h"

namespace vx {

Services& Svc() {
    static Services services;
    return services;
}

ScopedServices::ScopedServices(const Services& services) : previous_(Svc()) {
    Svc() = services;
}

ScopedServices::~ScopedServices() {
    Svc() = previous_;
}

TestServices::TestServices()
    : store(&log),
      random(1),
      device("en"),
      installed_(Services{&log, &store, &random, &resources, &device, &analytics, &urls, false, &adverts,
                          &reachability}) {}

}  // namespace vx

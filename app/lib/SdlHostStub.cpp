#include "app/lib/Host.h"

namespace vxapp {

// Replaced by the SDL front end.
std::unique_ptr<Host> MakeSdlHost(const Options&, vx::Engine&, const std::filesystem::path&, vx::Log&,
                                  std::string& error) {
    error = "this build has no display support";
    return nullptr;
}

}  // namespace vxapp

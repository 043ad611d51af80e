#include "host/session_bus.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace basecalc {

namespace {

// An address with no transport that libdbus can use: connecting fails at once,
// and the address being set, no attempt is made to start a bus.
constexpr const char* kNoBusAddress = "disabled:";

bool IsSocket(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

} // namespace

bool SessionBusConfigured() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && address[0] != '\0') return true;
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    return runtimeDir != nullptr && runtimeDir[0] != '\0' && IsSocket(std::string(runtimeDir) + "/bus");
}

void AvoidSessionBusAutolaunch() {
    if (!SessionBusConfigured()) ::setenv("DBUS_SESSION_BUS_ADDRESS", kNoBusAddress, 1);
}

} // namespace basecalc

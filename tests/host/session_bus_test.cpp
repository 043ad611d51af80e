// The session bus check: a bus given by address or by the per-user socket is
// left alone; with neither, no bus may be autolaunched.

#include "tests/support/scoped_env.h"
#include "host/session_bus.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace basecalc {
namespace {

using test::ScopedEnv;

// A runtime folder of its own, with or without a socket or a plain file named "bus".
class RuntimeDir {
public:
    enum class Bus { None, Socket, PlainFile };
    // The folder name is unique per object, so rows cannot see each other's "bus". With Bus::None
    // the folder stays empty.
    explicit RuntimeDir(Bus bus) {
        std::string pattern = (std::filesystem::temp_directory_path() / "basecalc-bus-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        const std::string busPath = path_ + "/bus";
        if (bus == Bus::PlainFile) std::ofstream(busPath) << "not a socket";
        if (bus == Bus::Socket) {
            socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // The address was zeroed and the copy stops one byte short of the array, so sun_path
            // stays null-terminated.
            std::strncpy(address.sun_path, busPath.c_str(), sizeof(address.sun_path) - 1);
            // Binding is what creates the socket file at busPath. Nothing listens on it, so a
            // connection attempt would be refused.
            EXPECT_EQ(::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        }
    }
    // Closing a bound Unix socket leaves its file behind; removing the folder takes that away too.
    ~RuntimeDir() {
        if (socket_ >= 0) ::close(socket_);
        std::filesystem::remove_all(path_);
    }
    // A copy would close the same descriptor and delete the same folder a second time.
    RuntimeDir(const RuntimeDir&) = delete;
    RuntimeDir& operator=(const RuntimeDir&) = delete;
    const char* path() const { return path_.c_str(); }

private:
    std::string path_;
    // Stays -1 unless a socket is made, which tells the destructor there is nothing to close.
    int socket_ = -1;
};

struct BusCase {
    const char* name;
    const char* address; // DBUS_SESSION_BUS_ADDRESS, nullptr for unset
    RuntimeDir::Bus bus;
    // When false, XDG_RUNTIME_DIR is unset, even though the folder is still created.
    bool runtimeDirSet;
    bool configured;
};

TEST(SessionBus, ConfiguredOnlyWhereABusCanBeFound) {
    const BusCase cases[] = {
        {"address given", "unix:path=/run/user/1000/bus", RuntimeDir::Bus::None, false, true},
        {"per-user socket", nullptr, RuntimeDir::Bus::Socket, true, true},
        {"empty address, per-user socket", "", RuntimeDir::Bus::Socket, true, true},
        {"nothing (ssh -X)", nullptr, RuntimeDir::Bus::None, false, false},
        {"empty address", "", RuntimeDir::Bus::None, true, false},
        {"runtime folder without a bus", nullptr, RuntimeDir::Bus::None, true, false},
        {"a plain file named bus", nullptr, RuntimeDir::Bus::PlainFile, true, false},
    };
    for (const BusCase& row : cases) {
        // Declared before the two variables, so it is destroyed after them and the folder outlasts
        // the setting that names it.
        const RuntimeDir runtime(row.bus);
        const ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", row.address);
        const ScopedEnv runtimeDir("XDG_RUNTIME_DIR", row.runtimeDirSet ? runtime.path() : nullptr);
        // Must come before the call below, which can change the address this check depends on.
        EXPECT_EQ(SessionBusConfigured(), row.configured) << row.name;

        AvoidSessionBusAutolaunch();
        const char* after = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (row.configured) {
            // Left exactly as it was.
            EXPECT_EQ(after == nullptr, row.address == nullptr) << row.name;
            // EXPECT_EQ does not stop the test on a mismatch, so both pointers are tested before
            // their texts are compared.
            if (after != nullptr && row.address != nullptr) {
                EXPECT_STREQ(after, row.address) << row.name;
            }
        } else {
            ASSERT_NE(after, nullptr) << row.name;
            EXPECT_STREQ(after, "disabled:") << row.name;
            // For the "empty address" row, the check gives false for "", then true once the
            // variable holds "disabled:".
            EXPECT_TRUE(SessionBusConfigured()) << row.name << ": a second call changes nothing";
        }
    }
}

} // namespace
} // namespace basecalc

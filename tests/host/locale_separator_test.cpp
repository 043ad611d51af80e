// The locale's decimal separator in an 8-bit charset: locales of the test's
// own making, built by localedef from KOI8-R bytes, since no installed 8-bit
// locale has a decimal point outside ASCII. A separator that is not ASCII
// falls back to '.', as a multi-byte one does.

#include "host/locale_separator.h"
#include "tests/support/scoped_env.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace basecalc {
namespace {

using test::ScopedEnv;

// The part of KOI8-R the locales use: ASCII, and two letters of the upper
// half (the middle dot and the Cyrillic zhe). Written out rather than read
// from /usr/share/i18n, which only the locales package installs.
std::string Koi8rCharmap() {
    std::ostringstream map;
    map << "<code_set_name> KOI8-R\n<comment_char> %\n<escape_char> /\n"
           "<mb_cur_min> 1\n<mb_cur_max> 1\nCHARMAP\n";
    char line[32];
    for (unsigned code = 0; code < 128; ++code) {
        std::snprintf(line, sizeof line, "<U%04X> /x%02x\n", code, code);
        map << line;
    }
    map << "<U00B7> /x9e\n<U0436> /xd6\nEND CHARMAP\n";
    return map.str();
}

// A folder for LOCPATH holding locales of one LC_NUMERIC each, removed with it.
class LocaleFolder {
public:
    LocaleFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "basecalc-locale-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
        std::ofstream(path_ / "KOI8-R") << Koi8rCharmap();
    }
    ~LocaleFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    LocaleFolder(const LocaleFolder&) = delete;
    LocaleFolder& operator=(const LocaleFolder&) = delete;

    [[nodiscard]] std::string Path() const { return path_.string(); }

    // Builds the locale `name` whose decimal point is the character
    // `decimalPoint` (a charmap name: "<U002C>"). Empty when it was built,
    // otherwise what localedef said.
    std::string Build(const std::string& name, const std::string& decimalPoint) {
        const std::filesystem::path source = path_ / (name + ".source");
        std::ofstream(source) << "comment_char %\nescape_char /\nLC_NUMERIC\ndecimal_point \"" << decimalPoint
                              << "\"\nthousands_sep \"\"\ngrouping -1\nEND LC_NUMERIC\n";
        // Only LC_NUMERIC is defined, so localedef warns about the rest and
        // needs --force; the locale's files are written in this CPU's byte
        // order, which an emulated run of another CPU needs.
        const std::filesystem::path log = path_ / (name + ".log");
        const std::string charmap = "--charmap=" + (path_ / "KOI8-R").string();
        const std::string input = "--inputfile=" + source.string();
        std::vector<std::string> arguments = {
            "localedef", "--force", "--quiet", ByteOrderOption(), charmap, input, (path_ / name).string()};
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        pid_t child = -1;
        const int spawned = ::posix_spawnp(&child, "localedef", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return "cannot start localedef: " + std::string(std::strerror(spawned));
        int status = 0;
        ::waitpid(child, &status, 0);
        if (std::filesystem::exists(path_ / name / "LC_NUMERIC")) return {};
        std::ostringstream said;
        said << "localedef made no LC_NUMERIC (status " << status << "): " << std::ifstream(log).rdbuf();
        return said.str();
    }

private:
    static std::string ByteOrderOption() {
        return std::endian::native == std::endian::big ? "--big-endian" : "--little-endian";
    }

    std::filesystem::path path_;
};

struct SeparatorCase {
    const char* name;
    const char* decimalPoint; // in the charmap's names
    char separator;
};

TEST(ReadLocaleSeparator, AnEightBitLocalesSeparatorOutsideAsciiFallsBack) {
    const SeparatorCase cases[] = {
        // An ASCII separator is taken, which shows that the built locale is read.
        {"comma", "<U002C>", ','},
        {"point", "<U002E>", '.'},
        // KOI8-R's byte 9E and D6: Cyrillic letters in the window's code page.
        {"middle dot", "<U00B7>", '.'},
        {"cyrillic zhe", "<U0436>", '.'},
    };
    LocaleFolder folder;
    const ScopedEnv path("LOCPATH", folder.Path().c_str());
    const ScopedEnv numeric("LC_NUMERIC", nullptr);
    const ScopedEnv lang("LANG", nullptr);
    int built = 0;
    for (const SeparatorCase& row : cases) {
        const std::string locale = "x" + std::to_string(built++) + "_XX.KOI8-R";
        const std::string failure = folder.Build(locale, row.decimalPoint);
        ASSERT_EQ(failure, "") << row.name;
        const ScopedEnv all("LC_ALL", locale.c_str());
        EXPECT_EQ(ReadLocaleSeparator(), row.separator) << row.name;
    }
}

} // namespace
} // namespace basecalc

// corpus-replay: runs the fuzz targets' property checks over saved inputs,
// so the starting corpus and every regression case are checked in the normal
// build, without libFuzzer.
//
//   corpus-replay read_in_base fuzz/corpus/read_in_base fuzz/regressions/read_in_base
//
// Each argument after the check's name is a file or a folder of files. A
// broken property aborts with its message; exit status 0 when every input
// passed, 2 for a bad command line or an unreadable path.

#include "fuzz/checks.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<std::filesystem::path> InputsUnder(const std::filesystem::path& path) {
    std::vector<std::filesystem::path> inputs;
    if (std::filesystem::is_directory(path)) {
        for (const auto& entry : std::filesystem::directory_iterator(path)) {
            // Dot files (.gitkeep) are not inputs.
            if (entry.is_regular_file() && entry.path().filename().string().front() != '.') {
                inputs.push_back(entry.path());
            }
        }
        std::sort(inputs.begin(), inputs.end());
    } else if (std::filesystem::is_regular_file(path)) {
        inputs.push_back(path);
    }
    return inputs;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::cerr << "usage: corpus-replay CHECK PATH...\n";
        return 2;
    }
    const auto check = basecalc::fuzz::CheckByName(args.front());
    if (check == nullptr) {
        std::cerr << "corpus-replay: no check named '" << args.front() << "'\n";
        return 2;
    }
    std::size_t replayed = 0;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (!std::filesystem::exists(args[i])) {
            std::cerr << "corpus-replay: no such file or folder: " << args[i] << '\n';
            return 2;
        }
        for (const auto& input : InputsUnder(args[i])) {
            std::ifstream in(input, std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            std::cerr << "replaying " << input.string() << '\n';
            check(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++replayed;
        }
    }
    std::cout << "corpus-replay " << args.front() << ": " << replayed << " inputs passed\n";
    return 0;
}

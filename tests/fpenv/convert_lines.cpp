// The command line's conversion on standard input, with "." as the decimal
// separator whatever the locale: `convert_lines --from 10 --to 16 < numbers`.
// Run with and without a hostile floating-point environment, it must print
// the same.

#include "cli/command_line.h"
#include "cli/options.h"

#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char* argv[]) {
    const basecalc::CommandLine commandLine =
        basecalc::ParseCommandLine(std::vector<std::string_view>(argv + (argc > 0 ? 1 : 0), argv + argc));
    return basecalc::RunCommandLine(commandLine, std::cin, std::cout, std::cerr, basecalc::NumberFormat{'.'});
}

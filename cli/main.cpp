// basecalc: the command line, answered here without the toolkit; the window
// is the program in libexec/basecalc/, started in this process's place.

#include "cli/program.h"

int main(int argc, char* argv[]) {
    if (const auto status = basecalc::RunWithoutWindow(argc, argv)) return *status;
    return basecalc::StartWindow(argv);
}

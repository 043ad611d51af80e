// libFuzzer entry point; the properties live in the shared checks.
#include "fuzz/checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    basecalc::fuzz::CheckExactInput(data, size);
    return 0;
}

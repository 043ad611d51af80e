/*
 * Looks up a check by its exact name; "exact" is found only in builds that define
 * BASECALC_EXACT_CHECK and otherwise gives null.
 */
#include "fuzz/checks.h"

namespace basecalc::fuzz {

CheckFunction CheckByName(std::string_view name) {
    if (name == "decimal") return CheckDecimalInput;
    if (name == "read_in_base") return CheckReadInput;
    if (name == "write_in_base") return CheckWriteInput;
    if (name == "key_script") return CheckScriptInput;
#ifdef BASECALC_EXACT_CHECK
    if (name == "exact") return CheckExactInput;
#endif
    return nullptr;
}

} // namespace basecalc::fuzz

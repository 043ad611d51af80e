#pragma once
// The application title, derived once at start from the program file's name.

#include <QString>

namespace basecalc {

// Drops the folder part (everything up to the last '/'), cuts the name at its
// first '.', keeps the first character and turns every further one to lower
// case.
//   ApplicationTitle("/usr/bin/basecalc")  == "basecalc"
//   ApplicationTitle("/opt/CALC2.EXE")     == "Calc2"
//   ApplicationTitle("dir.d/.hidden")      == ""
QString ApplicationTitle(const QString& programPath);

} // namespace basecalc

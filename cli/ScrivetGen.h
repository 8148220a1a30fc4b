#pragma once
// scrivet-gen: the command-line companion of the window. It uses the same settings component,
// generator and output rules, writes the help source of many units at once (in parallel with
// -j), and checks RTF documents as help sources with --check.

#include <ostream>
#include <string>
#include <vector>

namespace scrivet::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// Runs the tool with the arguments after the program name. Documents of --stdout go to out,
// everything else to err. With err_is_terminal and several units a progress line is shown.
int RunScrivetGen(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  bool err_is_terminal = false);

}  // namespace scrivet::cli

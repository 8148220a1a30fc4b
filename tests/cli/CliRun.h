#pragma once
// Running scrivet-gen in tests: in-process through RunScrivetGen, or as a process of the built
// program. Both give the exit status and what went to standard output and standard error.

#include <string>
#include <vector>

namespace scrivet::cli_test {

struct RunResult {
  int code = -1;
  std::string out;
  std::string err;
};

RunResult RunInProcess(const std::vector<std::string>& args);
RunResult RunProcess(const std::vector<std::string>& args);

// The shipped settings file (templates/HelpParse.ini of the source tree).
std::string ShippedIni();
// An example unit of examples/ by file name.
std::string ExampleUnit(const std::string& name);

// What GenerateHelp makes of the unit with the settings file, its folder as the base folder,
// after the overrides ("Examples" = "No", say) were written into the settings in memory.
std::string GenerateWithSettings(
    const std::string& unit, const std::string& ini,
    const std::vector<std::pair<std::string, std::string>>& option_overrides = {});

// Copies the shipped settings, templates and bitmaps into folder; returns the settings path.
std::string CopyDefaults(const std::string& folder);

// The path with the platform's preferred separators, as the tool prints paths it found.
std::string Native(const std::string& path);

// Standard error with the time of its summary line made "T": "(0.8 s)" reads "(T s)".
std::string WithoutTime(const std::string& err);

// The names in a folder, sorted (hidden ones included).
std::vector<std::string> FolderNames(const std::string& folder);

// A unit named Name with one routine, in CR LF lines.
inline std::string UnitText(const std::string& name) {
  return "unit " + name + ";\r\ninterface\r\nprocedure Run;\r\nimplementation\r\n";
}

}  // namespace scrivet::cli_test

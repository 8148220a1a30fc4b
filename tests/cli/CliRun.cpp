#include "CliRun.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>

#include "TempDir.h"
#include "cli/ScrivetGen.h"
#include "components/qvINI_File.h"
#include "generator/Help_Parser.h"
#include "platform/StringList.h"

using namespace scrivet::components;
using namespace scrivet::generator;

namespace scrivet::cli_test {
namespace fs = std::filesystem;

RunResult RunInProcess(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  RunResult result;
  result.code = cli::RunScrivetGen(args, out, err);
  result.out = out.str();
  result.err = err.str();
  return result;
}

namespace {

#ifdef _WIN32
// cmd.exe runs the command line; the program splits it by the rules of the C runtime, so each
// argument is put in double quotes (none of the tests' arguments holds one).
// (Appended piece by piece: "literal" + std::string trips a false -Wrestrict in GCC 12.)
std::string ShellQuoted(const std::string& text) {
  std::string out = "\"";
  out += text;
  out += '"';
  return out;
}
FILE* OpenPipe(const std::string& command) {
  // cmd.exe drops the first and the last quote of its command line: one more pair keeps the
  // quotes of the program and its arguments. Binary, so CR LF arrive as they were written.
  return ::_popen(ShellQuoted(command).c_str(), "rb");
}
int ExitCode(int status) {
  return status;
}
#else
std::string ShellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}
FILE* OpenPipe(const std::string& command) {
  return ::popen(command.c_str(), "r");
}
int ExitCode(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif

}  // namespace

RunResult RunProcess(const std::vector<std::string>& args) {
  testing_support::TempDir dir;
  std::string command = ShellQuoted(SCRIVET_GEN_PATH);
  for (const std::string& arg : args) {
    command += ' ';
    command += ShellQuoted(arg);
  }
  command += " 2>";
  command += ShellQuoted(dir.File("stderr"));
  RunResult result;
  if (FILE* pipe = OpenPipe(command)) {
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
#ifdef _WIN32
    result.code = ExitCode(::_pclose(pipe));
#else
    result.code = ExitCode(::pclose(pipe));
#endif
  }
  result.err = testing_support::ReadBytes(dir.File("stderr"));
#ifdef _WIN32
  // Standard error is a text stream there: its line ends arrive as CR LF.
  for (size_t at; (at = result.err.find("\r\n")) != std::string::npos;) result.err.erase(at, 1);
#endif
  return result;
}

std::string ShippedIni() {
  return std::string(SCRIVET_SOURCE_DIR) + "/templates/HelpParse.ini";
}

std::string ExampleUnit(const std::string& name) {
  return std::string(SCRIVET_SOURCE_DIR) + "/examples/" + name;
}

std::string GenerateWithSettings(
    const std::string& unit, const std::string& ini,
    const std::vector<std::pair<std::string, std::string>>& option_overrides) {
  TqvINI_File settings(nullptr);
  settings.SetFilename(ini);
  settings.LoadFile();
  for (const auto& [key, value] : option_overrides) settings.WriteString("options", key, value);
  THelp_Parser parser(nullptr);
  parser.ini_Parmeters = &settings;
  parser.SetBaseFolder(fs::path(ini).parent_path().string() + "/");
  platform::StringList lines;
  lines.LoadFromFile(unit);
  return parser.GenerateHelp(lines);
}

std::string CopyDefaults(const std::string& folder) {
  const fs::path from = fs::path(SCRIVET_SOURCE_DIR) / "templates";
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(from)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".ini" || ext == ".rtf" || ext == ".bmp") {
      fs::copy_file(entry.path(), fs::path(folder) / entry.path().filename());
    }
  }
  return (fs::path(folder) / "HelpParse.ini").string();
}

std::string Native(const std::string& path) {
  return fs::path(path).make_preferred().string();
}

std::string WithoutTime(const std::string& err) {
  return std::regex_replace(err, std::regex(R"( \(\d+\.\d s\)\n)"), " (T s)\n");
}

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace scrivet::cli_test

// Bad input given to scrivet-gen on purpose, run in-process: binary and huge units, NUL bytes,
// settings and templates that are folders or cannot be read, output folders that are missing
// or cannot be written, a full disk. Each run ends with the exit status it should, no message
// without the file it is about, and nothing that was on disk before is lost or left half
// written. Failures that permissions cannot show to root go through the file-function seam.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "FaultyFileSystem.h"
#include "FuzzSupport.h"
#include "TempDir.h"
#include "cli/ScrivetGen.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"

using namespace scrivet;

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// The system's own error numbers for the faults (what its file functions report).
#ifdef _WIN32
constexpr int kAccessDenied = 5;  // ERROR_ACCESS_DENIED
constexpr int kDiskFull = 112;    // ERROR_DISK_FULL
#else
constexpr int kAccessDenied = EACCES;
constexpr int kDiskFull = ENOSPC;
#endif

// Each case runs with a copy of the shipped defaults in <folder>/tpl, so every path the tool
// prints lies in the case's folder, on every system.
const std::string kShippedDefaults = SCRIVET_SOURCE_DIR "/templates/";
const std::string kOldDocument = "{\\rtf1 the document of an earlier run}";

// Paths compared with "/" for every separator (Windows writes "\\").
std::string Slashed(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

// The fault file system of the tests, with faults for the paths a case names.
struct FaultyFiles : testing_support::FaultyFileSystem {
  // Reading these files fails as for a file without read permission.
  std::vector<std::string> unreadable;
  // Creating files in this folder fails as for a folder without write permission.
  std::string read_only_folder;
  // Files written in this folder hit a full disk after their first bytes.
  std::string full_folder;

  FaultyFiles() {
    fail_where = [this](const std::string& step, const std::string& path) {
      const bool locked = std::any_of(unreadable.begin(), unreadable.end(),
                                      [&](const auto& p) { return Slashed(path) == Slashed(p); });
      if (step == "read" && locked) return kAccessDenied;
      if (step == "write" && In(path, read_only_folder)) return kAccessDenied;
      return 0;
    };
    full_disk = [this](const std::string& path) { return In(path, full_folder); };
  }

  static bool In(const std::string& path, const std::string& folder) {
    return !folder.empty() && Slashed(path).rfind(Slashed(folder), 0) == 0;
  }
};

// What one case sets up and expects; paths in args and texts are relative to the case's
// temporary folder and written with a leading "@" ("@out" is <folder>/out).
struct Case {
  const char* name;
  // Files to write before the run: name and bytes.
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<std::string> folders;
  std::vector<std::string> args;
  std::function<void(FaultyFiles&, const std::string& root)> fault;
  int status;
  std::vector<std::string> err_contains;
  // Documents that must exist afterwards with balanced groups.
  std::vector<std::string> written;
};

std::string Expand(const std::string& text, const std::string& root) {
  std::string result;
  for (char c : text) {
    if (c == '@') {
      result += root;
    } else {
      result += c;
    }
  }
  return result;
}

std::string Unit(const std::string& name, const std::string& body) {
  return "unit " + name + ";\r\ninterface\r\n" + body + "implementation\r\nend.\r\n";
}

std::string BinaryBytes() {
  std::string bytes;
  unsigned state = 12345;
  for (int i = 0; i < 64 * 1024; ++i) {
    state = state * 1103515245u + 12345u;
    bytes += static_cast<char>(state >> 16);
  }
  return bytes;
}

std::string OneLongLine() {
  return Unit("Long", "procedure Huge(" + std::string(10 * 1024 * 1024, 'x') + ": Integer);\r\n");
}

// The shipped settings with one line changed; the line is looked for after the first
// occurrence of `after`.
std::string ShippedIniWith(const std::string& line, const std::string& replacement,
                           const std::string& after = "") {
  std::string ini = testing_support::ReadBytes(kShippedDefaults + "HelpParse.ini");
  const size_t at = ini.find("\n" + line + "\r\n", ini.find(after));
  if (at == std::string::npos) throw std::runtime_error("no line " + line + " in HelpParse.ini");
  ini.replace(at + 1, line.size(), replacement);
  return ini;
}

// Copies the shipped settings and templates into folder.
void CopyShippedDefaults(const std::string& folder) {
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(kShippedDefaults)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && name != "CMakeLists.txt") {
      fs::copy_file(entry.path(), fs::path(folder) / name);
    }
  }
}

const std::string kGood = Unit("Good", "procedure Run;\r\n");

std::vector<Case> Cases() {
  std::vector<Case> cases = {
      {"binary file as a unit",
       {{"bin.pas", BinaryBytes()}},
       {},
       {"-o", "@out", "@bin.pas"},
       nullptr,
       cli::kExitOk,
       {"@bin.pas: warning: the file holds a NUL byte at byte ",
        "@bin.pas: warning: no \"unit\" line names the unit, so its document is named "
        "\" _gen.rtf\".",
        "1 unit: 1 written"},
       {"@out/ _gen.rtf"}},
      {"a unit of one 10 MB line",
       {{"long.pas", OneLongLine()}},
       {},
       {"-o", "@out", "@long.pas"},
       nullptr,
       cli::kExitOk,
       {"1 unit: 1 written"},
       {"@out/Long_gen.rtf"}},
      {"a unit with NUL bytes",
       {{"nulbytes.pas", Unit("Nul", std::string("procedure A;\0\r\nprocedure B;\0\0\r\n", 30))}},
       {},
       {"-o", "@out", "@nulbytes.pas"},
       nullptr,
       cli::kExitOk,
       {"@nulbytes.pas: warning: the file holds a NUL byte at byte 34; nothing after it was read.",
        "1 unit: 1 written"},
       {"@out/_Nul_gen.rtf"}},
      {"a unit that does not exist",
       {{"good.pas", kGood}},
       {},
       {"-o", "@out", "@missing.pas", "@good.pas"},
       nullptr,
       cli::kExitFailed,
       {"@missing.pas: error: ", "2 units: 1 written, 1 failed"},
       {"@out/Good_gen.rtf"}},
      {"a settings file that is a folder",
       {{"good.pas", kGood}},
       {"ini.folder"},
       {"--ini", "@ini.folder", "-o", "@out", "@good.pas"},
       nullptr,
       cli::kExitUsage,
       {"@ini.folder: error: "},
       {}},
      {"a settings file that cannot be read",
       {{"good.pas", kGood}},
       {},
       {"-o", "@out", "@good.pas"},
       [](FaultyFiles& files, const std::string& root) {
         files.unreadable.push_back(root + "tpl/HelpParse.ini");
       },
       cli::kExitUsage,
       {"@tpl/HelpParse.ini: error: ", platform::SystemErrorText(kAccessDenied)},
       {}},
      {"a folder without units",
       {{"good.pas", kGood}, {"empty/notes.txt", "no unit here"}},
       {},
       {"-o", "@out", "@empty", "@good.pas"},
       nullptr,
       cli::kExitFailed,
       {"@empty: error: The folder holds no *.pas or *.pp file.", "2 units: 1 written, 1 failed"},
       {"@out/Good_gen.rtf"}},
      {"a template that is a folder",
       {{"good.pas", kGood},
        {"tpl/HelpParse.ini", ShippedIniWith("Header=Header.rtf", "Header=Header.folder")}},
       {"tpl/Header.folder"},
       {"-o", "@out", "@good.pas"},
       nullptr,
       cli::kExitFailed,
       {"@tpl/Header.folder: error: The \"Header\" template is a folder, not a file."},
       {}},
      {"a template that cannot be read",
       {{"good.pas", kGood}},
       {},
       {"-o", "@out", "@good.pas"},
       [](FaultyFiles& files, const std::string& root) {
         files.unreadable.push_back(root + "tpl/Classes.rtf");
       },
       cli::kExitFailed,
       {"@tpl/Classes.rtf: error: The \"Classes\" template was not found."},
       {}},
      {"a unit that cannot be read",
       {{"good.pas", kGood}, {"other.pas", Unit("Other", "")}},
       {},
       {"-o", "@out", "@good.pas", "@other.pas"},
       [](FaultyFiles& files, const std::string& root) {
         files.unreadable.push_back(root + "good.pas");
       },
       cli::kExitFailed,
       {"@good.pas: error: ", "2 units: 1 written, 1 failed"},
       {"@out/Other_gen.rtf"}},
      {"an output folder that does not exist",
       {{"good.pas", kGood}},
       {},
       {"-o", "@new/deeper/out", "@good.pas"},
       nullptr,
       cli::kExitOk,
       {"1 unit: 1 written"},
       {"@new/deeper/out/Good_gen.rtf"}},
      {"an output folder from the settings that does not exist",
       {{"src/good.pas", kGood},
        {"tpl/HelpParse.ini", ShippedIniWith("directory=", "directory=help/new", "[Output]")}},
       {},
       {"@src/good.pas"},
       nullptr,
       cli::kExitOk,
       {"1 unit: 1 written"},
       {"@src/help/new/Good_gen.rtf"}},
      {"an output folder that cannot be written",
       {{"good.pas", kGood}, {"out/Good_gen.rtf", kOldDocument}},
       {},
       {"-o", "@out", "@good.pas"},
       [](FaultyFiles& files, const std::string& root) { files.read_only_folder = root + "out"; },
       cli::kExitFailed,
       {"@good.pas: error: ", "@out/", "Good_gen.rtf", platform::SystemErrorText(kAccessDenied)},
       {}},
      {"a full disk",
       {{"good.pas", kGood}, {"out/Good_gen.rtf", kOldDocument}},
       {},
       {"-o", "@out", "@good.pas"},
       [](FaultyFiles& files, const std::string& root) { files.full_folder = root + "out"; },
       cli::kExitFailed,
       {"@good.pas: error: ", "@out/", "Good_gen.rtf", platform::SystemErrorText(kDiskFull)},
       {}},
  };
#ifndef _WIN32
  // Names near the limit of 255 characters; Windows limits the whole path as well.
  const std::string name240(240, 'N');
  cases.push_back({"a unit name of 240 characters, whose file name still fits",
                   {{"long_name.pas", Unit(name240, "procedure Run;\r\n")}},
                   {},
                   {"-o", "@out", "@long_name.pas"},
                   nullptr,
                   cli::kExitOk,
                   {"1 unit: 1 written"},
                   {"@out/" + name240 + "_gen.rtf"}});
  const std::string name300(300, 'N');
  cases.push_back({"a unit name too long for any file name",
                   {{"too_long.pas", Unit(name300, "procedure Run;\r\n")}},
                   {},
                   {"-o", "@out", "@too_long.pas"},
                   nullptr,
                   cli::kExitFailed,
                   {"@too_long.pas: ", "@out/", "_gen.rtf"},
                   {}});
#endif
  return cases;
}

// Every file below root with its bytes.
std::vector<std::pair<std::string, std::string>> Snapshot(const std::string& root) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) {
      files.emplace_back(entry.path().string(), testing_support::ReadBytes(entry.path().string()));
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(BadInput, EachGivesItsStatusAMessageNamingTheFileAndLosesNothing) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string root = dir.Path();
    CopyShippedDefaults(dir.File("tpl"));
    for (const auto& [name, bytes] : c.files) dir.Write(name, bytes);
    for (const auto& folder : c.folders) fs::create_directories(dir.File(folder));
    std::vector<std::string> args{"-j", "1"};
    for (const auto& a : c.args) args.push_back(Expand(a, root));
    if (std::find(c.args.begin(), c.args.end(), "--ini") == c.args.end()) {
      args.insert(args.begin(), {"--ini", dir.File("tpl/HelpParse.ini")});
    }
    const auto before = Snapshot(root);

    FaultyFiles files;
    if (c.fault) c.fault(files, root);
    std::ostringstream out, err;
    int status;
    {
      platform::ScopedFileSystem scoped(files);
      status = cli::RunScrivetGen(args, out, err);
    }

    EXPECT_EQ(c.status, status) << err.str();
    for (const auto& text : c.err_contains) {
      EXPECT_NE(std::string::npos, Slashed(err.str()).find(Slashed(Expand(text, root))))
          << "no \"" << Expand(text, root) << "\" in:\n"
          << err.str();
    }
    for (const auto& doc : c.written) {
      const std::string bytes = testing_support::ReadBytes(Expand(doc, root));
      EXPECT_FALSE(bytes.empty()) << doc;
      EXPECT_TRUE(fuzz_support::CheckGroups(bytes).balanced) << doc;
    }
    // What was on disk is still there, byte for byte, and no temporary file is left.
    const auto after = Snapshot(root);
    for (const auto& [path, bytes] : before) {
      const auto it = std::find_if(after.begin(), after.end(),
                                   [&](const auto& file) { return file.first == path; });
      ASSERT_NE(after.end(), it) << path << " is gone";
      EXPECT_EQ(bytes, it->second) << path << " changed";
    }
    for (const auto& [path, bytes] : after) {
      EXPECT_EQ(std::string::npos, path.find(".tmp")) << path << " was left behind";
    }
  }
}

}  // namespace

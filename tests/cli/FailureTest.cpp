// What scrivet-gen does when something goes wrong: one clear "PATH: message" each, exit status
// 1 or 2, and never a file that is missing, half-written or left over.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <regex>

#include "CliRun.h"
#include "DocAssert.h"
#include "FaultyFileSystem.h"
#include "TempDir.h"
#include "cli/ScrivetGen.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"

#ifdef _WIN32
#include <windows.h>
#endif

using namespace scrivet;

namespace {

#ifdef _WIN32
// The platform's own error number: the faulty file system reports it and SystemErrorText words it
// for the expected message, so both sides must use the same value.
constexpr int kDenied = ERROR_ACCESS_DENIED;
#else
constexpr int kDenied = EACCES;
#endif

using cli_test::FolderNames;
using cli_test::RunInProcess;
using cli_test::ShippedIni;
using testing_support::ReadBytes;
using testing_support::TempDir;

using Names = std::vector<std::string>;

// Removes the closing count, whose time varies, so that the error lines before it can be compared
// exactly. "1 unit: 0 written, 1 failed ..." disappears with its line end; text without such a
// line comes back as it was.
std::string WithoutSummary(const std::string& err) {
  return std::regex_replace(err, std::regex(R"(\d+ units?: .*\n$)"), "");
}

// The output is named after the unit, not its source file, so u.pas holding this text gives
// Small_gen.rtf.
const char* const kSmallUnit = "unit Small;\r\ninterface\r\nprocedure Run;\r\nimplementation\r\n";

TEST(Failure, MissingSettingsFileIsOneErrorNamingItAndBadUsage) {
  TempDir dir;
  const std::string unit = dir.Write("u.pas", kSmallUnit);
  struct Case {
    std::string ini;
    std::string message;
  };
  const Case cases[] = {
      {dir.File("none.ini"), "The settings file does not exist."},
      {dir.File("folder.ini"), "The settings file is a folder, not a file."},
  };
  // The table holds only paths, so it is enough that the folder exists before the first run;
  // none.ini is never created.
  std::filesystem::create_directory(dir.File("folder.ini"));
  for (const Case& c : cases) {
    const auto r = RunInProcess({"--ini", c.ini, "-o", dir.File("out"), unit});
    EXPECT_EQ(r.code, cli::kExitUsage);
    // Compared without WithoutSummary: bad settings end the run before the units, so no closing
    // count may follow the error.
    EXPECT_EQ(r.err, c.ini + ": error: " + c.message + "\n");
    EXPECT_FALSE(testing_support::Exists(dir.File("out")));
  }
}

TEST(Failure, MissingTemplateIsAnErrorOfTheTemplatesPath) {
  TempDir dir;
  // A private copy, since the next line deletes one of its templates.
  const std::string ini = cli_test::CopyDefaults(dir.File("defaults"));
  std::filesystem::remove(dir.File("defaults/ClassMethod.rtf"));
  const std::string unit = dir.Write("u.pas", kSmallUnit);
  const auto r = RunInProcess({"--ini", ini, "-o", dir.File("out"), unit});
  EXPECT_EQ(r.code, cli::kExitFailed);
  // The error belongs to the template's path, not to u.pas, yet the unit still counts as failed in
  // the summary checked next.
  EXPECT_EQ(WithoutSummary(r.err), cli_test::Native(dir.File("defaults/ClassMethod.rtf")) +
                                       ": error: The \"ClassMethod\" template was not found.\n");
  EXPECT_NE(r.err.find("1 unit: 0 written, 1 failed"), std::string::npos);
  EXPECT_FALSE(testing_support::Exists(dir.File("out")));
}

TEST(Failure, UnitsThatCannotBeGeneratedWriteNothing) {
  TempDir dir;
  struct Case {
    std::string unit;
    std::string content;
    std::string message;  // after the unit's path
  };
  const Case cases[] = {
      {"open.pas",
       "unit Open;\ninterface\ntype\n  TA = class\n  public\n    function F(A: Integer;\n",
       ":6: error: The declaration that starts at line 6 is not closed before the end of the "
       "file."},
      {"missing.pas", "", ": error: No such file or folder."},
  };
  for (const Case& c : cases) {
    // Empty content means the unit is not written at all, and its path leads nowhere.
    const std::string unit = c.content.empty() ? dir.File(c.unit) : dir.Write(c.unit, c.content);
    const auto r = RunInProcess({"--ini", ShippedIni(), "-o", dir.File("out"), unit});
    EXPECT_EQ(r.code, cli::kExitFailed) << c.unit;
    EXPECT_EQ(WithoutSummary(r.err), unit + c.message + "\n");
    // Even the output folder must not appear when the only unit fails.
    EXPECT_FALSE(testing_support::Exists(dir.File("out"))) << c.unit;
  }
}

using testing_support::FaultyFileSystem;

// Reading a file whose path ends in suffix fails as for a file without read permission.
void MakeUnreadable(FaultyFileSystem& files, std::string suffix) {
  // The hook is asked with a step and a path: a non-zero result is the error to report, 0 lets the
  // step through. The suffix is captured by value because the hook outlives this call.
  files.fail_where = [suffix](const std::string& step, const std::string& path) {
    return step == "read" && path.ends_with(suffix) ? kDenied : 0;
  };
}

TEST(Failure, UnreadableUnitIsItsOwnErrorAndTheOthersAreWritten) {
  TempDir dir;
  dir.Write("src/a.pas", kSmallUnit);
  const std::string locked = cli_test::Native(dir.Write("src/locked.pas", kSmallUnit));
  FaultyFileSystem files;
  MakeUnreadable(files, "locked.pas");
  // Declared after files, so it is destroyed first and never refers to a file system that is
  // already gone. The sources were written before it, untouched by the fault.
  platform::ScopedFileSystem scoped(files);
  const auto r = RunInProcess({"--ini", ShippedIni(), "-o", dir.File("out"), dir.File("src")});
  EXPECT_EQ(r.code, cli::kExitFailed);
  // The path appears twice, once as the prefix of the line and once inside the message about
  // opening the file.
  EXPECT_EQ(WithoutSummary(r.err), locked + ": error: Cannot open file \"" + locked + "\". " +
                                       platform::SystemErrorText(kDenied) + "\n");
  // Both sources name their unit Small; locked.pas fails at reading, so the one document here
  // comes from a.pas.
  EXPECT_EQ(FolderNames(dir.File("out")), Names{"Small_gen.rtf"});
}

TEST(Failure, UnreadableSettingsFileIsOneErrorNamingIt) {
  TempDir dir;
  const std::string ini = cli_test::CopyDefaults(dir.File("defaults"));
  const std::string unit = dir.Write("u.pas", kSmallUnit);
  FaultyFileSystem files;
  MakeUnreadable(files, "HelpParse.ini");
  platform::ScopedFileSystem scoped(files);
  const auto r = RunInProcess({"--ini", ini, "-o", dir.File("out"), unit});
  // Unreadable settings count as bad usage, as missing ones do, whereas an unreadable unit gives
  // kExitFailed.
  EXPECT_EQ(r.code, cli::kExitUsage);
  EXPECT_EQ(r.err, ini + ": error: The settings file cannot be read. Cannot open file \"" + ini +
                       "\". " + platform::SystemErrorText(kDenied) + "\n");
  EXPECT_FALSE(testing_support::Exists(dir.File("out")));
}

TEST(Failure, FullDiskOrFailingRenameKeepsTheOldFileAndLeavesNoTemporaryFile) {
  TempDir dir;
  const std::string unit = dir.Write("u.pas", kSmallUnit);
  // Both outputs exist beforehand with known text, so a replaced, emptied or deleted one is
  // noticed.
  const std::string old_document = dir.Write("out/Small_gen.rtf", "the previous document");
  const std::string old_project = dir.Write("out/Small_gen.hpj", "the previous project");
  struct Case {
    bool disk_full;
    bool rename_fails;
    std::string message;
  };
  const std::string target = dir.File("out/Small_gen.rtf");
  // Only one error is expected although every write or every rename fails. A full disk is reported
  // for the document, a failing rename for the project file.
  const Case cases[] = {
      {true, false,
       "Cannot write file \"" + cli_test::Native(target) + "\". " +
           platform::SystemErrorText(testing_support::DiskFull())},
      {false, true,
       "Cannot replace file \"" + cli_test::Native(dir.File("out/Small_gen.hpj")) + "\". " +
           platform::SystemErrorText(kDenied)},
  };
  for (const Case& c : cases) {
    FaultyFileSystem files;
    if (c.disk_full) files.full_disk = [](const std::string&) { return true; };
    if (c.rename_fails) {
      // Writing succeeds here and only the final rename fails, so there is a finished temporary
      // file that has to be cleared away.
      files.fail_where = [](const std::string& step, const std::string&) {
        return step == "rename" ? kDenied : 0;
      };
    }
    platform::ScopedFileSystem scoped(files);
    const auto r = RunInProcess({"--ini", ShippedIni(), "--hpj", "-o", dir.File("out"), unit});
    EXPECT_EQ(r.code, cli::kExitFailed);
    // The message names the document, not the temporary file it was being written through.
    EXPECT_EQ(WithoutSummary(r.err), unit + ": error: " + c.message + "\n");
    // FolderNames lists hidden files too, so a leftover temporary file would show up whatever its
    // name.
    EXPECT_EQ(FolderNames(dir.File("out")), (Names{"Small_gen.hpj", "Small_gen.rtf"}));
    EXPECT_EQ(ReadBytes(old_document), "the previous document");
    EXPECT_EQ(ReadBytes(old_project), "the previous project");
  }
}

}  // namespace

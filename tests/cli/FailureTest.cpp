// What scrivet-gen does when something goes wrong: one clear "PATH: message" each, exit status
// 1 or 2, and never a file that is missing, half-written or left over.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <regex>

#include "CliRun.h"
#include "DocAssert.h"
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

std::string WithoutSummary(const std::string& err) {
  return std::regex_replace(err, std::regex(R"(\d+ units?: .*\n$)"), "");
}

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
  std::filesystem::create_directory(dir.File("folder.ini"));
  for (const Case& c : cases) {
    const auto r = RunInProcess({"--ini", c.ini, "-o", dir.File("out"), unit});
    EXPECT_EQ(r.code, cli::kExitUsage);
    EXPECT_EQ(r.err, c.ini + ": error: " + c.message + "\n");
    EXPECT_FALSE(testing_support::Exists(dir.File("out")));
  }
}

TEST(Failure, MissingTemplateIsAnErrorOfTheTemplatesPath) {
  TempDir dir;
  const std::string ini = cli_test::CopyDefaults(dir.File("defaults"));
  std::filesystem::remove(dir.File("defaults/ClassMethod.rtf"));
  const std::string unit = dir.Write("u.pas", kSmallUnit);
  const auto r = RunInProcess({"--ini", ini, "-o", dir.File("out"), unit});
  EXPECT_EQ(r.code, cli::kExitFailed);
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
    const std::string unit = c.content.empty() ? dir.File(c.unit) : dir.Write(c.unit, c.content);
    const auto r = RunInProcess({"--ini", ShippedIni(), "-o", dir.File("out"), unit});
    EXPECT_EQ(r.code, cli::kExitFailed) << c.unit;
    EXPECT_EQ(WithoutSummary(r.err), unit + c.message + "\n");
    EXPECT_FALSE(testing_support::Exists(dir.File("out"))) << c.unit;
  }
}

// The operating system's file functions, except for the steps a test makes fail.
class FaultyFiles : public platform::OsFileSystem {
 public:
  std::string unreadable_suffix;
  bool disk_full = false;
  bool rename_fails = false;

  std::string ReadFile(const std::string& path) override {
    if (!unreadable_suffix.empty() && path.ends_with(unreadable_suffix)) {
      throw platform::FileOpenError("Cannot open file \"" + path + "\". Permission denied.");
    }
    return OsFileSystem::ReadFile(path);
  }

  std::unique_ptr<platform::TextReader> OpenRead(const std::string& path) override {
    if (!unreadable_suffix.empty() && path.ends_with(unreadable_suffix)) {
      throw platform::FileOpenError("Cannot open file \"" + path + "\". Permission denied.");
    }
    return OsFileSystem::OpenRead(path);
  }

  std::unique_ptr<platform::TextWriter> OpenWrite(const std::string& path) override {
    auto writer = OsFileSystem::OpenWrite(path);
    if (!disk_full) return writer;
    return std::make_unique<FullDisk>(std::move(writer), path);
  }

  bool RenameFile(const std::string& from, const std::string& to) override {
    if (rename_fails) {
#ifdef _WIN32
      ::SetLastError(kDenied);
#else
      errno = kDenied;
#endif
      return false;
    }
    return OsFileSystem::RenameFile(from, to);
  }

 private:
  // Takes the first bytes, then fails as a full disk does.
  class FullDisk : public platform::TextWriter {
   public:
    FullDisk(std::unique_ptr<platform::TextWriter> inner, std::string path)
        : inner_(std::move(inner)), path_(std::move(path)) {}
    void Write(std::string_view text) override {
      inner_->Write(text.substr(0, 100));
      throw platform::InOutError("Cannot write file \"" + path_ + "\". No space left on device.",
                                 ENOSPC);
    }
    void Close() override { inner_->Close(); }

   private:
    std::unique_ptr<platform::TextWriter> inner_;
    std::string path_;
  };
};

TEST(Failure, UnreadableUnitIsItsOwnErrorAndTheOthersAreWritten) {
  TempDir dir;
  dir.Write("src/a.pas", kSmallUnit);
  const std::string locked = cli_test::Native(dir.Write("src/locked.pas", kSmallUnit));
  FaultyFiles files;
  files.unreadable_suffix = "locked.pas";
  platform::ScopedFileSystem scoped(files);
  const auto r = RunInProcess({"--ini", ShippedIni(), "-o", dir.File("out"), dir.File("src")});
  EXPECT_EQ(r.code, cli::kExitFailed);
  EXPECT_EQ(WithoutSummary(r.err),
            locked + ": error: Cannot open file \"" + locked + "\". Permission denied.\n");
  EXPECT_EQ(FolderNames(dir.File("out")), Names{"Small_gen.rtf"});
}

TEST(Failure, UnreadableSettingsFileIsOneErrorNamingIt) {
  TempDir dir;
  const std::string ini = cli_test::CopyDefaults(dir.File("defaults"));
  const std::string unit = dir.Write("u.pas", kSmallUnit);
  FaultyFiles files;
  files.unreadable_suffix = "HelpParse.ini";
  platform::ScopedFileSystem scoped(files);
  const auto r = RunInProcess({"--ini", ini, "-o", dir.File("out"), unit});
  EXPECT_EQ(r.code, cli::kExitUsage);
  EXPECT_EQ(r.err, ini + ": error: The settings file cannot be read. Cannot open file \"" + ini +
                       "\". Permission denied.\n");
  EXPECT_FALSE(testing_support::Exists(dir.File("out")));
}

TEST(Failure, FullDiskOrFailingRenameKeepsTheOldFileAndLeavesNoTemporaryFile) {
  TempDir dir;
  const std::string unit = dir.Write("u.pas", kSmallUnit);
  const std::string old_document = dir.Write("out/Small_gen.rtf", "the previous document");
  const std::string old_project = dir.Write("out/Small_gen.hpj", "the previous project");
  struct Case {
    bool disk_full;
    bool rename_fails;
    std::string message;
  };
  const std::string target = dir.File("out/Small_gen.rtf");
  const Case cases[] = {
      {true, false,
       "Cannot write file \"" + cli_test::Native(target) + "\". No space left on device."},
      {false, true,
       "Cannot replace file \"" + cli_test::Native(dir.File("out/Small_gen.hpj")) + "\". " +
           platform::SystemErrorText(kDenied)},
  };
  for (const Case& c : cases) {
    FaultyFiles files;
    files.disk_full = c.disk_full;
    files.rename_fails = c.rename_fails;
    platform::ScopedFileSystem scoped(files);
    const auto r = RunInProcess({"--ini", ShippedIni(), "--hpj", "-o", dir.File("out"), unit});
    EXPECT_EQ(r.code, cli::kExitFailed);
    // The message names the document, not the temporary file it was being written through.
    EXPECT_EQ(WithoutSummary(r.err), unit + ": error: " + c.message + "\n");
    EXPECT_EQ(FolderNames(dir.File("out")), (Names{"Small_gen.hpj", "Small_gen.rtf"}));
    EXPECT_EQ(ReadBytes(old_document), "the previous document");
    EXPECT_EQ(ReadBytes(old_project), "the previous project");
  }
}

}  // namespace

// What scrivet-gen does so that nothing is skipped silently or left behind: folders that cannot
// be listed, files without a unit line, a unit given twice, device names, a help project and
// its document written both or neither, flushes before and after the renames, and temporary
// files of ended runs removed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <map>
#include <new>
#include <regex>
#include <set>
#include <stdexcept>

#ifndef _WIN32
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>
#endif

#include "CliRun.h"
#include "FaultyFileSystem.h"
#include "TempDir.h"
#include "cli/ScrivetGen.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

using namespace scrivet;

namespace {

using cli_test::FolderNames;
using cli_test::Native;
using cli_test::RunInProcess;
using cli_test::ShippedIni;
using cli_test::UnitText;
using cli_test::WithoutTime;
using testing_support::AccessDenied;
using testing_support::FaultyFileSystem;
using testing_support::ReadBytes;
using testing_support::TempDir;

using Names = std::vector<std::string>;

// An in-process run that must end within a minute; a run that hangs fails the test and ends
// the test program, as nothing can free the threads it left waiting.
cli_test::RunResult RunBounded(const std::vector<std::string>& args) {
  auto run = std::async(std::launch::async, [&] { return RunInProcess(args); });
  if (run.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    ADD_FAILURE() << "the run did not end";
    std::_Exit(1);
  }
  return run.get();
}

const char* const kProgram = "program Tool;\r\nbegin\r\nend.\r\n";

TEST(Reliability, FolderSkipsFilesWithoutAUnitLineAndCountsThem) {
  TempDir dir;
  dir.Write("src/a.pas", UnitText("Alpha"));
  const std::string program = dir.Write("src/tool.pas", kProgram);
  const std::string note = ": note: no \"unit\" line (a program or an include file); skipped.\n";
  struct Case {
    std::vector<std::string> args;
    std::string err;
    Names written;
  };
  const Case cases[] = {
      {{dir.File("src")},
       Native(program) + note + "2 units: 1 written, 0 failed, 1 skipped (T s)\n",
       {"Alpha_gen.rtf"}},
      {{"-q", dir.File("src")}, "", {"Alpha_gen.rtf"}},
      // Named on the command line (also when its folder is given too), it is generated.
      {{dir.File("src"), program},
       program + ": warning: no \"unit\" line names the unit, so its document is named \" " +
           "_gen.rtf\".\n2 units: 2 written, 0 failed (T s)\n",
       {" _gen.rtf", "Alpha_gen.rtf"}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const std::string out = dir.File("out" + std::to_string(i));
    std::vector<std::string> args = {"--ini", ShippedIni(), "-o", out};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = RunInProcess(args);
    EXPECT_EQ(r.code, cli::kExitOk) << i;
    EXPECT_EQ(WithoutTime(r.err), c.err) << i;
    EXPECT_EQ(FolderNames(out), c.written) << i;
  }
}

#ifndef _WIN32
// Entries of a folder that are no regular file, and a file too large to be a unit, are failed
// inputs with the system's reason (or the limit), as when named on the command line; the huge
// file is refused before it is read.
TEST(Reliability, WhatIsNoUnitFileFailsWithItsReason) {
  TempDir dir;
  dir.Write("src/a.pas", UnitText("Alpha"));
  const std::string src = dir.File("src");
  ASSERT_EQ(::mkfifo((src + "/fifo.pas").c_str(), 0600), 0);
  std::filesystem::create_symlink("nowhere.pas", src + "/dangling.pas");
  std::filesystem::create_symlink("loop2.pas", src + "/loop1.pas");
  std::filesystem::create_symlink("loop1.pas", src + "/loop2.pas");
  dir.Write("src/huge.pas", "");
  std::filesystem::resize_file(src + "/huge.pas", (std::uintmax_t{256} << 20) + 1);
  const auto cannot_open = [&](const std::string& name, const std::string& why) {
    return src + "/" + name + ": error: Cannot open file \"" + src + "/" + name + "\". " + why +
           "\n";
  };
  const std::string expected =
      cannot_open("dangling.pas", "No such file or directory.") +
      cannot_open("fifo.pas", "It is not a regular file.") + src +
      "/huge.pas: error: The file holds 268435457 bytes, more than the 256 MB a unit may have; "
      "it is not read.\n" +
      cannot_open("loop1.pas", "Too many levels of symbolic links.") +
      cannot_open("loop2.pas", "Too many levels of symbolic links.") +
      "6 units: 1 written, 5 failed (T s)\n";
  FaultyFileSystem files;
  files.throw_where = [](const std::string& step, const std::string& path) {
    if (step == "read" && path.ends_with("huge.pas")) throw std::logic_error("read");
  };
  platform::ScopedFileSystem scoped(files);
  const auto r = RunBounded({"--ini", ShippedIni(), "-o", dir.File("out"), src});
  EXPECT_EQ(r.code, cli::kExitFailed);
  EXPECT_EQ(WithoutTime(r.err), expected);
  // Named on the command line, a loop of links says the same.
  const auto named =
      RunBounded({"--ini", ShippedIni(), "-q", "-o", dir.File("out"), src + "/loop1.pas"});
  EXPECT_EQ(named.err, cannot_open("loop1.pas", "Too many levels of symbolic links."));
}
#endif

TEST(Reliability, AUnitGivenTwiceIsTakenOnce) {
  TempDir dir;
  const std::string unit = dir.Write("src/a.pas", UnitText("Alpha"));
  const auto r = RunInProcess(
      {"--ini", ShippedIni(), "-o", dir.File("out"), dir.File("src"), unit, dir.File("src/")});
  EXPECT_EQ(r.code, cli::kExitOk) << r.err;
  EXPECT_EQ(WithoutTime(r.err), "1 unit: 1 written, 0 failed (T s)\n");
}

TEST(Reliability, FoldersThatCannotBeListedAreFailedInputsWithTheReason) {
  TempDir dir;
  dir.Write("src/a.pas", UnitText("Alpha"));
  dir.Write("src/locked/b.pas", UnitText("Beta"));
  dir.Write("src/z.pas", UnitText("Zeta"));
  const std::string reason =
      ": error: Cannot read the folder. " + platform::SystemErrorText(AccessDenied()) + "\n";
  struct Case {
    std::string locked;  // the folder whose listing fails
    std::string err;
    Names written;
  };
  const Case cases[] = {
      {dir.File("src/locked"),
       Native(dir.File("src/locked")) + reason + "3 units: 2 written, 1 failed (T s)\n",
       {"Alpha_gen.rtf", "Zeta_gen.rtf"}},
      {dir.File("src"), dir.File("src") + reason + "1 unit: 0 written, 1 failed (T s)\n", {}},
  };
  for (const Case& c : cases) {
    FaultyFileSystem files;
    files.fail["list"][Native(c.locked)] = AccessDenied();
    files.fail["list"][c.locked] = AccessDenied();
    platform::ScopedFileSystem scoped(files);
    const std::string out = dir.File("out");
    std::filesystem::remove_all(out);
    const auto r = RunInProcess({"--ini", ShippedIni(), "-o", out, dir.File("src")});
    EXPECT_EQ(r.code, cli::kExitFailed) << c.locked;
    EXPECT_EQ(WithoutTime(r.err), c.err);
    if (!c.written.empty()) {
      EXPECT_EQ(FolderNames(out), c.written);
    }
  }
}

TEST(Reliability, AFolderThatCannotBeMadeSaysWhy) {
  TempDir dir;
  const std::string unit = dir.Write("u.pas", UnitText("Small"));
  const std::string in_the_way = dir.Write("out", "a file where the folder should be");
  const auto r = RunInProcess({"--ini", ShippedIni(), "-q", "-o", in_the_way + "/sub", unit});
  EXPECT_EQ(r.code, cli::kExitFailed);
  const std::string start =
      ": error: Cannot create the folder \"" + Native(in_the_way + "/sub") + "\". ";
  const size_t at = r.err.find(start);
  ASSERT_NE(at, std::string::npos) << r.err;
  EXPECT_GT(r.err.size(), at + start.size() + 2) << "the system's reason follows: " << r.err;
  EXPECT_EQ(ReadBytes(in_the_way), "a file where the folder should be");
}

TEST(Reliability, DeviceNamesGetAnUnderscore) {
  TempDir dir;
  dir.Write("src/a.pas", UnitText("CON.Utils"));
  dir.Write("src/b.pas", UnitText("Con"));
  dir.Write("src/c.pas", UnitText("Console"));
  dir.Write("src/d.pas", UnitText("lpt7"));
  const auto r =
      RunInProcess({"--ini", ShippedIni(), "-q", "--hpj", "-o", dir.File("out"), dir.File("src")});
  EXPECT_EQ(r.code, cli::kExitOk) << r.err;
  EXPECT_EQ(FolderNames(dir.File("out")),
            (Names{"Console_gen.hpj", "Console_gen.rtf", "_CON.Utils_gen.hpj", "_CON.Utils_gen.rtf",
                   "_Con_gen.hpj", "_Con_gen.rtf", "_lpt7_gen.hpj", "_lpt7_gen.rtf"}));
}

TEST(Reliability, HelpProjectAndDocumentAreWrittenBothOrNeither) {
  TempDir dir;
  const std::string unit = dir.Write("u.pas", UnitText("Small"));
  const std::string project = dir.Write("out/Small_gen.hpj", "the previous project");
  const std::string document = dir.File("out/Small_gen.rtf");
  // A folder where the document should go.
  std::filesystem::create_directory(document);
  auto r = RunInProcess({"--ini", ShippedIni(), "--hpj", "-o", dir.File("out"), unit});
  EXPECT_EQ(r.code, cli::kExitFailed);
  EXPECT_NE(r.err.find("Cannot replace file \"" + Native(document) + "\". It is a folder."),
            std::string::npos)
      << r.err;
  EXPECT_EQ(ReadBytes(project), "the previous project");
  EXPECT_EQ(FolderNames(dir.File("out")), (Names{"Small_gen.hpj", "Small_gen.rtf"}));

  // The document's rename fails after the project's: the old project comes back.
  std::filesystem::remove(document);
  FaultyFileSystem files;
  files.fail_where = [](const std::string& step, const std::string& path) {
    return step == "rename" && path.find("Small_gen.rtf.") != std::string::npos ? AccessDenied()
                                                                                : 0;
  };
  {
    platform::ScopedFileSystem scoped(files);
    r = RunInProcess({"--ini", ShippedIni(), "--hpj", "-o", dir.File("out"), unit});
  }
  EXPECT_EQ(r.code, cli::kExitFailed);
  EXPECT_NE(r.err.find("Cannot create file \"" + Native(document) + "\"."), std::string::npos)
      << r.err;
  EXPECT_EQ(ReadBytes(project), "the previous project");
  EXPECT_EQ(FolderNames(dir.File("out")), Names{"Small_gen.hpj"});

  // Without an earlier project, none is left behind.
  std::filesystem::remove(project);
  {
    platform::ScopedFileSystem scoped(files);
    r = RunInProcess({"--ini", ShippedIni(), "--hpj", "-o", dir.File("out"), unit});
  }
  EXPECT_EQ(r.code, cli::kExitFailed);
  EXPECT_EQ(FolderNames(dir.File("out")), Names{});
}

// Whether every staged document of a flushed run reached the disk before its rename and its
// name after, read from the log of the file functions: a document asks for an early writeback
// once written, and a flush of its file system (or, with whole_flush false, of the file itself)
// that starts after that request comes before its rename; a flush of the folder follows the last
// rename. The early writeback never stands in for the flush. Fills why when it fails.
bool FlushedInOrder(const std::vector<std::string>& log, bool whole_flush, std::string& why) {
  std::set<std::string> asked, flushed;  // temporary files: writeback asked for / flushed since
  size_t last_rename = 0, last_folder_flush = 0, file_system_flushes = 0;
  for (size_t i = 1; i <= log.size(); ++i) {
    const std::string& step = log[i - 1];
    const std::string path = step.substr(step.find(' ') + 1);
    if (step.starts_with("start-flush ")) {
      asked.insert(path);
    } else if (step.starts_with("sync-fs ")) {
      ++file_system_flushes;
      if (whole_flush) flushed.merge(asked);
    } else if (step.starts_with("sync-folder ")) {
      last_folder_flush = i;
    } else if (step.starts_with("sync ")) {
      if (whole_flush) why += "flushed on its own: " + path + "\n";
      if (asked.erase(path) != 0) flushed.insert(path);
    } else if (step.starts_with("rename ")) {
      const std::string temp = path.substr(0, path.find(" -> "));
      if (flushed.count(temp) == 0) why += "renamed before its flush: " + temp + "\n";
      last_rename = i;
    }
  }
  if (last_folder_flush < last_rename) why += "no folder flush after the last rename\n";
  if (whole_flush && file_system_flushes > 2) why += "more file system flushes than groups\n";
  return why.empty();
}

// Written files reach the disk before they take their names and their folders after; a linked
// project and its site are each flushed as a whole in their staging folders, which then take
// their names (the site first). --no-sync leaves only the renames.
TEST(Reliability, DocumentsReachTheDiskBeforeTheirRenameAndTheFolderAfter) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    int units;
    // The steps that matter: S flush of the file system or of a file, R rename, F flush of a
    // folder, C file created complete (asked for, where the system cannot). Without a pattern
    // the flushed documents are checked by FlushedInOrder: the flushes run on a thread of their
    // own, beside the renames.
    const char* flushed;
    const char* no_sync;
    const char* failing = nullptr;  // a step of the file functions that fails
  };
  // Where the file system cannot be flushed at once, a staging folder is flushed file by file
  // and folder by folder (S, F) before its rename.
  const Case cases[] = {
      {"documents", {}, 2, nullptr, "RR", nullptr},
      // Two groups at least; where the file system cannot be flushed whole each file is flushed
      // on its own and the folder after the renames.
      {"two groups of documents", {"-j1"}, 40, nullptr, "R{40}", nullptr},
      {"two groups, no whole flush", {"-j1"}, 40, nullptr, "R{40}", "sync-fs"},
      {"more jobs", {"-j4"}, 40, nullptr, "R{40}", nullptr},
      {"project and site",
       {"--project", "Lib", "--html", "site"},
       2,
       "S[SF]*RF+S[SF]*RF+",
       "RR",
       nullptr},
  };
#ifdef __linux__
  const bool whole_flush = true;
#else
  const bool whole_flush = false;
#endif
  for (const Case& c : cases) {
    for (const bool no_sync : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (no_sync ? ", --no-sync" : ", flushed"));
      TempDir dir;
      for (int i = 0; i < c.units; ++i) {
        dir.Write("src/u" + std::to_string(100 + i) + ".pas", UnitText("U" + std::to_string(i)));
      }
      FaultyFileSystem files;
      files.fail_where = [&](const std::string& step, const std::string&) {
        return c.failing != nullptr && step == c.failing ? testing_support::IoError() : 0;
      };
      std::vector<std::string> args = {"--ini", ShippedIni(), "-q", "-o", dir.File("out")};
      for (const std::string& option : c.options) {
        args.push_back(option == "site" ? dir.File("site") : option);
      }
      args.push_back(dir.File("src"));
      if (no_sync) args.push_back("--no-sync");
      {
        platform::ScopedFileSystem scoped(files);
        ASSERT_EQ(RunInProcess(args).code, cli::kExitOk);
      }
      if (!no_sync && c.flushed == nullptr) {
        std::string why;
        EXPECT_TRUE(FlushedInOrder(files.log, whole_flush && c.failing == nullptr, why)) << why;
        continue;
      }
      std::string steps;
      for (const std::string& step : files.log) {
        if (step.starts_with("sync-folder")) {
          steps += 'F';
        } else if (step.starts_with("sync")) {
          steps += 'S';
        } else if (step.starts_with("rename")) {
          steps += 'R';
        } else if (step.starts_with("create-complete")) {
          steps += 'C';
        } else if (no_sync && step.starts_with("start-flush")) {
          steps += 'W';  // an early writeback is asked for only where the files are flushed
        }
      }
      EXPECT_TRUE(std::regex_match(steps, std::regex(no_sync ? c.no_sync : c.flushed))) << steps;
    }
  }
}

// A unit whose document name an earlier, committed unit took fails without writing anything:
// its document is never staged, at any number of jobs, flushed or not.
TEST(Reliability, ANameTakenEarlierIsNeverStagedAgain) {
  TempDir dir;
  const std::string first = dir.Write("src/a.pas", UnitText("Dup"));
  // Enough units between the two that the first is committed before the later one is made
  // (more than the few groups of documents that are made ahead of the ones committed).
  for (int i = 0; i < 160; ++i) {
    dir.Write("src/m" + std::to_string(100 + i) + ".pas", UnitText("M" + std::to_string(i)));
  }
  const std::string later = dir.Write("src/z.pas", UnitText("DUP"));
  const std::vector<std::string> runs[] = {{"-j1", "--no-sync"}, {"-j1"}, {"-j4", "--no-sync"}};
  for (const std::vector<std::string>& extra : runs) {
    SCOPED_TRACE(extra[0] + (extra.size() > 1 ? " " + extra[1] : ""));
    const std::string out = dir.File("out" + extra[0] + std::to_string(extra.size()));
    std::vector<std::string> args = {"--ini", ShippedIni(), "-q", "-o", out, dir.File("src")};
    args.insert(args.end(), extra.begin(), extra.end());
    FaultyFileSystem files;
    cli_test::RunResult r;
    {
      platform::ScopedFileSystem scoped(files);
      r = RunInProcess(args);
    }
    EXPECT_EQ(r.code, cli::kExitFailed);
    EXPECT_EQ(r.err, Native(later) + ": error: The output file \"" + Native(out + "/DUP_gen.rtf") +
                         "\" is also the output of \"" + Native(first) +
                         "\", an earlier unit of this run.\n");
    size_t staged = 0;
    for (const std::string& step : files.log) {
      if (step.starts_with("write ") &&
          platform::LowerCase(step).find("dup_gen.rtf") != std::string::npos)
        ++staged;
    }
    EXPECT_EQ(staged, 1u);
  }
}

// An exception that is not the program's own error kind, thrown by a step of the file system
// on a worker, on the thread that commits or on one that writes the project, fails the unit (or
// the project, and with it its units) it came from with its cause; the run goes on to its end
// with a true summary and exit status.
TEST(Reliability, AnUnexpectedExceptionFailsItsUnitAndTheRunEnds) {
  TempDir dir;
  dir.Write("src/a.pas", UnitText("Alpha"));
  const std::string beta = Native(dir.Write("src/b.pas", UnitText("Beta")));
  dir.Write("src/c.pas", UnitText("Gamma"));
  struct Case {
    const char* step;
    const char* path_part;
    std::vector<std::string> options;
    std::string failed;  // the path of the error line; "" for the document in the output folder
    const char* summary;
  };
  const Case cases[] = {
      {"write", "Beta_gen.rtf", {"-j2"}, beta, "3 units: 2 written, 1 failed"},
      {"write", "Beta_gen.rtf", {"-j1"}, beta, "3 units: 2 written, 1 failed"},
      {"rename", "Beta_gen.rtf", {"-j2"}, beta, "3 units: 2 written, 1 failed"},
      {"read", "b.pas", {"-j2"}, beta, "3 units: 2 written, 1 failed"},
      {"write", "Beta_gen.rtf", {"-j2", "--project", "P"}, "", "3 units: 0 written, 3 failed"},
      {"exchange", "", {"-j2", "--project", "P"}, "", "3 units: 0 written, 3 failed"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(i);
    const std::string out = dir.File("out" + std::to_string(i));
    if (std::string(c.step) == "exchange") dir.Write("out" + std::to_string(i) + "/old", "");
    FaultyFileSystem files;
    files.throw_where = [&](const std::string& step, const std::string& path) {
      if (step == c.step && path.find(c.path_part) != std::string::npos) throw std::bad_alloc();
    };
    platform::ScopedFileSystem scoped(files);
    std::vector<std::string> args = {"--ini", ShippedIni(), "-o", out};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(dir.File("src"));
    const auto r = RunBounded(args);
    EXPECT_EQ(r.code, cli::kExitFailed);
    const std::string failed = !c.failed.empty()                   ? c.failed
                               : std::string(c.step) == "exchange" ? out
                                                                   : Native(out + "/Beta_gen.rtf");
    EXPECT_NE(r.err.find(failed + ": error: Not enough memory (std::bad_alloc).\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(c.summary), std::string::npos) << r.err;
    for (const std::string& name : FolderNames(dir.Path())) {
      EXPECT_FALSE(name.ends_with(".tmp")) << name;
    }
    for (const std::string& name : FolderNames(out)) {
      EXPECT_FALSE(name.ends_with(".tmp")) << name;
    }
  }
}

// One that no unit can take as its own (the flush of a folder that several units were renamed
// into) ends the run as failed, said once, with no thread left waiting and no temporary file.
TEST(Reliability, AnUnexpectedExceptionOfNoUnitEndsTheRunAsFailed) {
  TempDir dir;
  for (int i = 0; i < 80; ++i) {
    dir.Write("src/u" + std::to_string(100 + i) + ".pas", UnitText("U" + std::to_string(i)));
  }
  for (const char* jobs : {"-j1", "-j4"}) {
    SCOPED_TRACE(jobs);
    const std::string out = dir.File(std::string("out") + jobs);
    FaultyFileSystem files;
    files.throw_where = [](const std::string& step, const std::string&) {
      if (step == "sync-folder") throw std::bad_alloc();
    };
    platform::ScopedFileSystem scoped(files);
    const auto r = RunBounded({"--ini", ShippedIni(), "-q", jobs, "-o", out, dir.File("src")});
    EXPECT_EQ(r.code, cli::kExitFailed);
    EXPECT_EQ(r.err, "scrivet-gen: error: Not enough memory (std::bad_alloc).\n");
    for (const std::string& name : FolderNames(out)) EXPECT_FALSE(name.ends_with(".tmp")) << name;
  }
}

TEST(Reliability, TemporaryFilesOfEndedRunsAreRemoved) {
  TempDir dir;
  const std::string unit = dir.Write("u.pas", UnitText("Small"));
  dir.Write("out/.Small_gen.rtf.4194305.7.scrivet.tmp", "left by a run that was killed");
  dir.Write("out/.Other_gen.rtf.4194305.8.scrivet.tmp", "also");
  dir.Write("out/.settings", "not ours");
  const auto r = RunInProcess({"--ini", ShippedIni(), "-q", "-o", dir.File("out"), unit});
  EXPECT_EQ(r.code, cli::kExitOk) << r.err;
  EXPECT_EQ(FolderNames(dir.File("out")), (Names{".settings", "Small_gen.rtf"}));
}

#ifndef _WIN32
// Starts the program with the interrupt signals at their defaults (the test process may block
// them itself).
pid_t SpawnProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (const int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&defaults, s);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, &attributes, argv.data(), environ) != 0) pid = -1;
  posix_spawnattr_destroy(&attributes);
  return pid;
}

// Every file below folder by its path there, with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file()) {
      files[std::filesystem::relative(it->path(), folder).string()] =
          ReadBytes(it->path().string());
    }
  }
  return files;
}

// Whether a temporary file or folder of the program is anywhere below folder.
std::string TemporaryBelow(const std::string& folder) {
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->path().filename().string().ends_with(".scrivet.tmp")) return it->path().string();
  }
  return "";
}

// A project and a site written over earlier ones and interrupted at moments spread over the
// run: each is found whole, the old or the new, never a mix. After TERM or INT no temporary
// file is left; after KILL the next complete run leaves none and writes the new ones.
TEST(Reliability, AnInterruptedProjectOrSiteIsTheOldOrTheNewOne) {
  TempDir dir;
  const auto write_units = [&](const std::string& version) {
    for (int i = 0; i < 200; ++i) {
      const std::string n = std::to_string(i);
      dir.Write("src/u" + n + ".pas", "unit U" + n + ";\r\ninterface\r\ntype\r\n  T" + n +
                                          " = class(TObject)\r\n  public\r\n    procedure " +
                                          version + n + ";\r\n  end;\r\nimplementation\r\n");
    }
  };
  const auto args = [&](const std::string& out, const std::string& site) {
    return std::vector<std::string>{
        SCRIVET_GEN_PATH, "-q", "-j2",          "--project", "P", "-o", out,
        "--html",         site, dir.File("src")};
  };
  const auto run_whole = [&](const std::string& out, const std::string& site) {
    const pid_t pid = SpawnProgram(args(out, site));
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
  };
  write_units("Old");
  ASSERT_TRUE(run_whole(dir.File("old/out"), dir.File("old/site")));
  write_units("New");
  ASSERT_TRUE(run_whole(dir.File("new/out"), dir.File("new/site")));
  const auto old_out = Snapshot(dir.File("old/out")), old_site = Snapshot(dir.File("old/site"));
  const auto new_out = Snapshot(dir.File("new/out")), new_site = Snapshot(dir.File("new/site"));
  ASSERT_NE(old_site, new_site);
  ASSERT_NE(old_out, new_out);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(run_whole(dir.File("timed/out"), dir.File("timed/site")));
  const auto whole = std::chrono::steady_clock::now() - start;

  constexpr int kMoments = 5;
  for (const int signal : {SIGTERM, SIGINT, SIGKILL}) {
    int interrupted = 0;
    for (int moment = 0; moment < kMoments; ++moment) {
      SCOPED_TRACE(std::to_string(signal) + " at " + std::to_string(moment));
      const std::string work = dir.File("work");
      std::filesystem::remove_all(work);
      std::filesystem::create_directories(work);
      std::filesystem::copy(dir.File("old"), work, std::filesystem::copy_options::recursive);
      const pid_t pid = SpawnProgram(args(work + "/out", work + "/site"));
      ASSERT_GT(pid, 0);
      std::this_thread::sleep_for(whole * (moment + 1) / (kMoments + 1));
      ::kill(pid, signal);
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      if (WIFSIGNALED(status)) ++interrupted;
      const auto out = Snapshot(work + "/out"), site = Snapshot(work + "/site");
      EXPECT_TRUE(out == old_out || out == new_out);
      EXPECT_TRUE(site == old_site || site == new_site);
      if (signal != SIGKILL) {
        EXPECT_EQ(TemporaryBelow(work), "");
      } else {
        ASSERT_TRUE(run_whole(work + "/out", work + "/site"));
        EXPECT_EQ(TemporaryBelow(work), "");
        EXPECT_TRUE(Snapshot(work + "/out") == new_out);
        EXPECT_TRUE(Snapshot(work + "/site") == new_site);
      }
    }
    // The moments lie within the run: most of them find it still working.
    EXPECT_GT(interrupted, kMoments / 2) << signal;
  }
  // Into folders that do not exist yet: an interrupt leaves each whole or nothing of it, not
  // even the folders made for it.
  for (int moment = 0; moment < kMoments; ++moment) {
    SCOPED_TRACE("a new project and site at " + std::to_string(moment));
    const std::string work = dir.File("fresh");
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    const pid_t pid = SpawnProgram(args(work + "/new/a/out", work + "/new/a/site"));
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(whole * (moment + 1) / (kMoments + 1));
    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_EQ(TemporaryBelow(work), "");
    if (!std::filesystem::exists(work + "/new/a/site")) {
      EXPECT_EQ(FolderNames(work), Names{});
    } else {
      EXPECT_TRUE(Snapshot(work + "/new/a/site") == new_site);
      const auto out = Snapshot(work + "/new/a/out");
      EXPECT_TRUE(out.empty() || out == new_out);
    }
  }
}

// The program, interrupted in the middle of a batch, removes its temporary files and ends as
// the signal ends a process.
TEST(Reliability, AnInterruptedRunLeavesNoTemporaryFile) {
  TempDir dir;
  for (int i = 0; i < 1500; ++i) {
    dir.Write("src/u" + std::to_string(i) + ".pas", UnitText("U" + std::to_string(i)));
  }
  const std::string out = dir.File("out");
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    std::filesystem::remove_all(out);
    const std::vector<std::string> args = {SCRIVET_GEN_PATH, "-q", "-j2", "-o", out,
                                           dir.File("src")};
    const pid_t pid = SpawnProgram(args);
    ASSERT_GT(pid, 0);
    // Interrupted once it has written something, while it still works: it is stopped first,
    // so the test sees that the run is not over when the signal comes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline &&
           (!std::filesystem::exists(out) || std::filesystem::is_empty(out))) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
    ASSERT_TRUE(WIFSTOPPED(status)) << "the run ended before it was interrupted";
    const size_t written_before = FolderNames(out).size();
    ASSERT_LT(written_before, 1500u) << "the run had written everything before the signal";
    ASSERT_EQ(::kill(pid, signal), 0);
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run went on to its end after the signal";
    EXPECT_EQ(WTERMSIG(status), signal);
    const Names names = FolderNames(out);
    EXPECT_LT(names.size(), 1500u);
    for (const std::string& name : names) EXPECT_FALSE(name.ends_with(".tmp")) << name;
  }
}
#endif

}  // namespace

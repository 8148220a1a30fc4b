#include "components/qvFile_IO.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/Errors.h"
#include "platform/Paths.h"

namespace {

using testing_support::TempDir;
namespace paths = platform::paths;

TEST(FileIO_Names, SetFilenameAndSetDirectory) {
  const std::string d(1, paths::kDelimiter);
  TqvFile_IO file(nullptr);
  file.SetDirectory("base");
  file.SetFilename("name.txt");  // a bare name keeps the folder
  EXPECT_EQ(file.Directory(), "base");
  EXPECT_EQ(file.FullFilename(), "base" + d + "name.txt");
  file.SetDirectory("base" + d);  // stored unchanged, still one delimiter
  EXPECT_EQ(file.Directory(), "base" + d);
  EXPECT_EQ(file.FullFilename(), "base" + d + "name.txt");
  file.SetFilename("other" + d + "sub" + d + "x.pas");  // a path replaces both parts
  EXPECT_EQ(file.Filename(), "x.pas");
  EXPECT_EQ(file.Directory(), "other" + d + "sub");
  file.SetFilename("");
  EXPECT_EQ(file.Filename(), "");
  EXPECT_EQ(file.Directory(), "other" + d + "sub");
  file.SetDirectory("");
  file.SetFilename("y");
  EXPECT_EQ(file.FullFilename(), d + "y");
}

TEST(FileIO_Names, FileInTheRootFolderKeepsTheRoot) {
  TqvFile_IO file(nullptr);
  const std::string root = paths::SplitPath(paths::ProgramFolder()).folder.substr(0, 0) +
                           std::string(1, paths::kDelimiter);
  file.SetFilename(root + "top.ini");
  EXPECT_EQ(file.Directory(), root);
  EXPECT_EQ(file.FullFilename(), root + "top.ini");
}

TEST(FileIO_Load, LoadedStepReadsOnceFromTheProgramFolder) {
  TqvFile_IO file(nullptr);
  file.SetFilename("does-not-matter.txt");
  int reads = 0;
  file.OnNotFound = [&](platform::Component*, const std::string&) { ++reads; };
  file.SetOpenOnLoad(true);
  file.FinishLoading();
  EXPECT_EQ(file.Directory(), paths::ProgramFolder());
  EXPECT_EQ(file.TempFilename(), "qvFile_IO.tempfile");
  EXPECT_FALSE(file.OpenOnLoad());
  EXPECT_EQ(reads, 1);
  file.FinishLoading();
  EXPECT_EQ(reads, 1);
}

TEST(FileIO_Load, OnReadGetsTheOpenFileThenReadComplete) {
  TempDir dir;
  TqvFile_IO file(nullptr);
  file.SetFilename(dir.Write("in.txt", "one\r\ntwo"));
  file.SetModified(true);
  std::vector<std::string> log;
  file.OnRead = [&](platform::Component* sender, platform::TextReader& f) {
    EXPECT_EQ(sender, &file);
    std::string line;
    while (f.ReadLine(line)) log.push_back(line);
  };
  file.OnReadComplete = [&](platform::Component*) { log.push_back("complete"); };
  file.LoadFile();
  EXPECT_EQ(log, (std::vector<std::string>{"one", "two", "complete"}));
  EXPECT_FALSE(file.GetModified());
}

TEST(FileIO_Load, MissingFileRaisesFileNotFoundWithThePath) {
  TempDir dir;
  TqvFile_IO file(nullptr);
  file.SetFilename(dir.File("missing.txt"));
  bool read = false;
  file.OnRead = [&](platform::Component*, platform::TextReader&) { read = true; };
  try {
    file.LoadFile();
    FAIL() << "no error";
  } catch (const platform::FileOpenError& e) {
    EXPECT_EQ(e.Message(), "File not found\n\n        " + dir.File("missing.txt"));
  }
  EXPECT_FALSE(read);
}

}  // namespace

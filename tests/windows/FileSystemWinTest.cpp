/*
 * Runs the Windows file layer against real files and compares the outcome with what the system
 * itself reports. Each test has its own temporary folder and OsFileSystem, so nothing carries over
 * between them. Failures arrive in two ways: deleting, renaming, clearing the attribute and
 * creating folders return an error code, while opening and reading throw. Attributes are set and
 * read through the win_test helpers, not through the layer under test.
 */
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include "TempDir.h"
#include "ThrowAssert.h"
#include "WinFiles.h"
#include "platform/Errors.h"

using namespace scrivet;

namespace {

using testing_support::TempDir;

constexpr int kAccessDenied = 5;  // ERROR_ACCESS_DENIED

// The read-only attribute stops a delete, an overwrite and a rename onto the file for every
// user, as on Windows. CI runs this as root under Wine, which by itself refuses only the
// delete (and the overwrite for other users); the file layer asks for the attribute first.
TEST(WindowsFiles, ReadOnlyAttributeStopsDeleteOverwriteAndReplace) {
  TempDir dir;
  platform::OsFileSystem files;
  const std::string path = dir.Write("HelpParse.ini", "[s]\r\n");
  const std::string other = dir.Write("other.ini", "x");
  ASSERT_TRUE(win_test::SetAttributes(path, win_test::kReadOnly | win_test::kHidden));
  EXPECT_TRUE(files.IsReadOnly(path));
  // Wine keeps the hidden attribute in an extended attribute, which not every file system has.
  const unsigned long hidden = win_test::Attributes(path) & win_test::kHidden;

  // The three refusals come first, and the contents are read afterwards to show that none of them
  // touched the file. The same rename and delete are repeated once the attribute is cleared, so
  // the attribute alone accounts for the difference.
  EXPECT_NE(files.DeleteFile(path), std::error_code());
  const auto denied = testing_support::Caught<platform::InOutError>([&] { files.OpenWrite(path); });
  ASSERT_TRUE(denied) << "a read-only file was opened for writing";
  EXPECT_EQ(denied->Code(), kAccessDenied);
  EXPECT_NE(files.RenameFile(other, path), std::error_code());
  EXPECT_EQ(testing_support::ReadBytes(path), "[s]\r\n");

  EXPECT_EQ(files.ClearReadOnly(path), std::error_code());
  EXPECT_FALSE(files.IsReadOnly(path));
  // Compared with the value read earlier, not with kHidden, so the check also holds where the file
  // system did not keep the attribute and both sides are 0.
  EXPECT_EQ(win_test::Attributes(path) & win_test::kHidden, hidden) << "the others stay";
  EXPECT_EQ(files.RenameFile(other, path), std::error_code()) << "an existing target is replaced";
  EXPECT_EQ(testing_support::ReadBytes(path), "x");
  EXPECT_EQ(files.DeleteFile(path), std::error_code());
  EXPECT_FALSE(files.FileExists(path));
  // The name other.ini went away with the successful rename, so clearing its attribute must report
  // an error.
  EXPECT_NE(files.ClearReadOnly(other), std::error_code()) << "no such file any more";
}

// Writes through a UTF-8 name and then looks for the file under its UTF-16 name, which would catch
// a layer that stored the two UTF-8 bytes as two separate characters.
TEST(WindowsFiles, NamesAreUtf8AndAnsiBytesStillFindTheFile) {
  TempDir dir;
  platform::OsFileSystem files;
  const std::string utf8 = dir.Path() + "\xC3\x84rger.ini";
  auto writer = files.OpenWrite(utf8);
  writer->Write("k=v\r\n");
  writer->Close();
  const std::string folder = dir.Path();
  // Widening byte by byte is right only for ASCII. It keeps ToWide out of the expected name, so a
  // wrong conversion cannot hide itself.
  const std::wstring wide_dir(folder.begin(), folder.end());  // the temporary folder is ASCII
  EXPECT_TRUE(win_test::WideFileExists(wide_dir + L"\u00C4rger.ini"));
  EXPECT_EQ(files.ReadFile(utf8), "k=v\r\n");
  if (win_test::GetAnsiCodePage() == 1252) {
    EXPECT_TRUE(files.FileExists(dir.Path() + "\xC4rger.ini")) << "the ANSI spelling";
  }
}

TEST(WindowsFiles, OpenErrorsNameThePathAndTheSystemsReason) {
  TempDir dir;
  platform::OsFileSystem files;
  const std::string missing = dir.File("missing.pas");
  const auto e = testing_support::Caught<platform::FileOpenError>([&] { files.ReadFile(missing); });
  ASSERT_TRUE(e) << "no error";
  const std::string prefix = "Cannot open file \"" + missing + "\". ";
  const std::string message = e->what();
  EXPECT_EQ(message.substr(0, prefix.size()), prefix);
  // At least two characters must follow the prefix, a reason and its closing period; an empty
  // reason followed by a period would be one.
  EXPECT_GT(message.size(), prefix.size() + 1);
  EXPECT_EQ(message.back(), '.');
  // Windows ends its message texts with a line break, which must not end up inside the error
  // message.
  EXPECT_EQ(message.find_first_of("\r\n"), std::string::npos) << message;
  EXPECT_THROW_MSG(files.OpenRead(dir.Path()), platform::FileOpenError,
                   "Cannot open file \"" + dir.Path() + "\". It is a folder, not a file.");
  for (int code : {5, 19, 21}) {
    const std::string text = platform::SystemErrorText(code);
    EXPECT_GT(text.size(), 1u) << code;
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << code;
  }
}

// The mixed path creates three levels, help, rtf and out, and the closing backslash adds none.
// Creating them again succeeds, but a plain file is refused both as the folder itself and as a
// parent of one.
TEST(WindowsFiles, CreateFoldersTakesBothSeparatorsAndRefusesAFile) {
  TempDir dir;
  platform::OsFileSystem files;
  const std::string nested = dir.Path() + "help/rtf\\out\\";
  EXPECT_EQ(files.CreateFolders(nested), std::error_code());
  EXPECT_NE(win_test::Attributes(dir.Path() + "help\\rtf\\out"), win_test::kInvalid);
  EXPECT_EQ(files.CreateFolders(nested), std::error_code()) << "an existing folder is fine";
  const std::string file = dir.Write("plain.txt", "x");
  EXPECT_NE(files.CreateFolders(file), std::error_code());
  EXPECT_NE(files.CreateFolders(file + "\\below"), std::error_code());
}

}  // namespace

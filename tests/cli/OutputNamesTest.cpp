/*
 * Pins down the path and text rules behind the generated files: which folder a setting leads to,
 * how a path is made absolute and normal, and what a help project says. The functions are called
 * directly with strings, and the folders named need not exist. Separators and absolute paths
 * differ between systems, so the folder rule has one table for Windows and one for the others.
 */
#include "cli/OutputNames.h"

#include <gtest/gtest.h>

#include "CliRun.h"
#include "DocAssert.h"
#include "cli/HelpProject.h"

using namespace scrivet;

namespace {

TEST(OutputNames, OutputFolderRuleOfTheWindow) {
#ifdef _WIN32
  const std::string unit_folder = "C:\\src\\units";
  // A leading backslash without a drive already counts as absolute: \abs is neither joined to the
  // unit's folder nor given its drive.
  const std::pair<std::string, std::string> cases[] = {
      {"", "C:\\src\\units"},
      {"x", "C:\\src\\units"},  // one character: the unit's folder
      {"help", "C:\\src\\units\\help"},
      {"D:\\out", "D:\\out"},
      {"\\\\server\\share", "\\\\server\\share"},
      {"\\abs", "\\abs"},
  };
  const std::pair<std::string, std::string> join = {"C:\\src\\units\\", "C:\\src\\units\\help"};
#else
  const std::string unit_folder = "/src/units";
  // doc\help first becomes doc/help and, having no leading "/", is joined to the unit's folder;
  // \abs\out becomes /abs/out and replaces that folder.
  const std::pair<std::string, std::string> cases[] = {
      {"", "/src/units"},
      {"x", "/src/units"},  // one character: the unit's folder
      {"/", "/src/units"},  // also a lone separator
      {"help", "/src/units/help"},
      {"/abs/out", "/abs/out"},
      {"\\abs\\out", "/abs/out"},  // backslashes are read as "/"
      {"doc\\help", "/src/units/doc/help"},
      {"//net", "//net"},
      {"C:\\out", "/src/units/C:/out"},  // no drives on POSIX
  };
  const std::pair<std::string, std::string> join = {"/src/units/", "/src/units/help"};
#endif
  for (const auto& [setting, folder] : cases) {
    EXPECT_EQ(cli::OutputFolderFor(setting, unit_folder), folder) << setting;
  }
  // The join never doubles a separator.
  EXPECT_EQ(cli::OutputFolderFor("help", join.first), join.second);
}

#ifndef _WIN32
// A path already absolute and normal is taken as it is; any empty, "." or ".." part still
// goes through the normal form.
TEST(OutputNames, AbsolutePathsInTheirNormalForm) {
  // A last "." goes but the separator before it stays, while ".." also takes the part before it,
  // so "/src/units/.." becomes "/src/". Dots inside a name, as in .hidden or a..pas, stay.
  const std::pair<std::string, std::string> cases[] = {
      {"/src/units/Gauges.pas", "/src/units/Gauges.pas"},
      {"/src/units/", "/src/units/"},
      {"/", "/"},
      {"/src/./units/a.pas", "/src/units/a.pas"},
      {"/src/old/../units/a.pas", "/src/units/a.pas"},
      {"/src//units/a.pas", "/src/units/a.pas"},
      {"/src/units/.", "/src/units/"},
      {"/src/units/..", "/src/"},
      {"/src/.hidden/a..pas", "/src/.hidden/a..pas"},
  };
  for (const auto& [path, normal] : cases) EXPECT_EQ(cli::AbsolutePath(path), normal) << path;
  // The rest depends on the current folder, so just the leading "/" is checked.
  EXPECT_EQ(cli::AbsolutePath("units/a.pas").front(), '/');
}
#endif

TEST(HelpProject, ReadyForTheHelpCompiler) {
  // The root is passed with a separator at its end, which BMROOT drops, and TITLE is the name with
  // " Help" added.
  EXPECT_DOC_EQ(testing_support::CrLfLines({
                    "[OPTIONS]",
                    "TITLE=Shapes Help",
                    "BMROOT=/opt/scrivet",
                    "[FILES]",
                    "Shapes_gen.rtf",
                    "[WINDOWS]",
                    "example=\"Example\",(520,60,480,560),0,(255,255,255),(192,192,192)",
                    "[CONFIG]",
                    "BrowseButtons()",
                    "",
                }),
                cli::HelpProjectText("Shapes", "/opt/scrivet/", "Shapes_gen.rtf"));
}

}  // namespace

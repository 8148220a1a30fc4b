#pragma once
// A program folder for the window: "HelpParse.ini" written by the test, the shipped templates
// taken from the source tree, and copies of the example units.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "ScriptedUserInterface.h"
#include "TempDir.h"
#include "app/Help_Parser_Form.h"
#include "platform/UserInterface.h"

namespace scrivet::app_testing {

using namespace scrivet::app;

// The shipped settings with the given values put in place of theirs ("Section/key" -> value);
// the templates are read from the source tree.
std::string Settings(const std::map<std::string, std::string>& values = {});

// The bytes of a file under the source tree.
std::string SourceFile(const std::string& relative);

class AppTest : public ::testing::Test {
 protected:
  testing_support::TempDir dir;
  testing_support::ScriptedUserInterface ui;
  platform::ScopedUserInterface scoped{ui};

  // Writes the settings and creates the window on dir.
  std::unique_ptr<TForm1> MakeForm(const std::map<std::string, std::string>& values = {});
  // Copies examples/<name> into dir/<folder>; returns its path.
  std::string CopyExample(const std::string& name, const std::string& folder = "src");
  // Opens a unit through the File menu and the scripted dialog; returns when both views show
  // the new document.
  void OpenThroughMenu(TForm1& form, const std::string& path);
  // The error boxes shown so far.
  std::vector<std::string> Errors() const;
};

}  // namespace scrivet::app_testing

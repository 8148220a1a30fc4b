/*
 * Prepares a program folder in a temporary directory and drives the main window for the form
 * tests. The wanted values are merged into the shipped settings and written before the window is
 * created, because its constructor fails without that file. Units are copied into the same folder
 * and opened through the real menu item, with the dialog's answer queued beforehand. The scripted
 * user interface records the message boxes, from which the errors are picked out.
 */
#include "AppFixture.h"

#include <QAction>
#include <sstream>

#include "platform/StringList.h"
#include "platform/Text.h"

namespace scrivet::app_testing {

std::string SourceFile(const std::string& relative) {
  return testing_support::ReadBytes(std::string(SCRIVET_SOURCE_DIR) + "/" + relative);
}

std::string Settings(const std::map<std::string, std::string>& values) {
  std::map<std::string, std::string> wanted = values;
  // emplace leaves an existing entry alone, so a caller can still pass a template directory of its
  // own.
  wanted.emplace("templates/Directory", std::string(SCRIVET_SOURCE_DIR) + "/templates/");
  std::string section;
  std::string out;
  for (const std::string& line : platform::SplitLines(SourceFile("templates/HelpParse.ini"))) {
    const std::string trimmed = platform::Trim(line);
    if (!trimmed.empty() && trimmed.front() == '[') {
      // For "[Input]" the bracket is found at 6, so five characters from position 1 give "Input".
      section = trimmed.substr(1, trimmed.find(']') - 1);
    }
    const size_t equals = line.find('=');
    if (trimmed.empty() || trimmed.front() == ';' || equals == std::string::npos) {
      out += line + "\r\n";
      continue;
    }
    const std::string key = section + "/" + platform::Trim(line.substr(0, equals));
    auto it = wanted.find(key);
    if (it == wanted.end()) {
      out += line + "\r\n";
      continue;
    }
    out += platform::Trim(line.substr(0, equals)) + "=" + it->second + "\r\n";
    // What has been placed is removed, so the rest are the values the file lacks. A repeated key
    // is replaced at its first place only.
    wanted.erase(it);
  }
  // Values the shipped file does not have go into sections of their own.
  for (const auto& [key, value] : wanted) {
    const size_t slash = key.find('/');
    out += "[" + key.substr(0, slash) + "]\r\n" + key.substr(slash + 1) + "=" + value + "\r\n";
  }
  return out;
}

std::unique_ptr<TForm1> AppTest::MakeForm(const std::map<std::string, std::string>& values) {
  dir.Write("HelpParse.ini", Settings(values));
  return std::make_unique<TForm1>(dir.Path());
}

std::string AppTest::CopyExample(const std::string& name, const std::string& folder) {
  return dir.Write(folder + "/" + name, SourceFile("examples/" + name));
}

void AppTest::OpenThroughMenu(TForm1& form, const std::string& path) {
  ui.dialog_results.push_back(path);
  // Triggering a disabled item does nothing, so the states are refreshed first.
  form.UpdateActions();
  form.Open1->trigger();
  form.WaitForViews();
}

std::vector<std::string> AppTest::Errors() const {
  std::vector<std::string> errors;
  for (const auto& message : ui.messages) {
    if (message.icon == platform::MsgIcon::Error) errors.push_back(message.text);
  }
  return errors;
}

}  // namespace scrivet::app_testing

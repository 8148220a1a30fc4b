// What holds for any unit: balanced templates give a balanced document, and generations on
// different threads do not share their visibility section.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <thread>

#include "ScriptedUserInterface.h"
#include "components/qvINI_File.h"
#include "generator/Help_Parser.h"
#include "platform/StringList.h"
#include "platform/UserInterface.h"

using namespace scrivet;
using namespace scrivet::components;
using namespace scrivet::generator;

namespace {

// The closing slash matters: file names are appended to this string directly.
const std::string kShapes = std::string(SCRIVET_SOURCE_DIR) + "/tests/generator/data/shapes/";

// Group depth never below zero and zero at the end; "\{", "\}" and "\\" are text.
bool BalancedGroups(std::string_view rtf) {
  long depth = 0;
  for (size_t i = 0; i < rtf.size(); ++i) {
    if (rtf[i] == '\\') {
      // Skips the character after the backslash, so "\{" leaves the depth alone. In a control word
      // such as "\par" this passes over just the "p", which cannot change the depth.
      ++i;
    } else if (rtf[i] == '{') {
      ++depth;
    } else if (rtf[i] == '}' && --depth < 0) {
      // The decrement runs for a closing brace only, because && tests the character first.
      // Stopping at the first negative depth rejects "}{", whose final sum would be zero.
      return false;
    }
  }
  return depth == 0;
}

// Builds fresh settings and a fresh parser for each call, so what can carry over between calls
// lies outside these objects, as CurrentScope does. Callers install a user interface first.
std::string Generate(std::string_view unit) {
  TqvINI_File ini(nullptr);
  ini.SetFilename(kShapes + "HelpParse.ini");
  ini.LoadFile();
  THelp_Parser parser(nullptr);
  parser.ini_Parmeters = &ini;
  parser.SetBaseFolder(kShapes);
  platform::StringList lines;
  lines.SetText(unit);
  return parser.GenerateHelp(lines);
}

TEST(Guarantees, BalancedTemplatesGiveBalancedDocuments) {
  // Braces and backslashes stand in names, parameters, default values and comments, some of them
  // unclosed. A class named "T}" would close a group too early if its name reached the document
  // unescaped.
  const char* units[] = {
      "unit {A};\ninterface\ntype\n  T} = class({)\n  public\n"
      "    procedure P(const S: string = '}}}'); // {{{\n"
      "    property X: string read F write F; // }\n  published\n    property {Y};\n  end;\n"
      "procedure Q(A: \\{; B: }); // \\\nimplementation\n",
      "unit U;\ninterface\nprocedure Z; { comment that opens\nfunction F(A: Integer; {\n"
      "  B: string = '}'):\n  Integer; // \\par }\nimplementation\n",
      "unit \\;\ninterface\ntype\n  \\T = class(\\)\n  protected\n"
      "    function G(A: Integer)\n      : string; // {\\b bold}\n  end;\nimplementation\n",
      "unit U;\ninterface\ntype\n  TA = class(TB) { header comment\n  } public\n"
      "    property Items[I: Integer]: string read Get; default; // {\nend;\nimplementation\n",
  };
  testing_support::ScriptedUserInterface ui;
  platform::ScopedUserInterface scoped(ui);
  for (const char* unit : units) {
    const std::string document = Generate(unit);
    ASSERT_FALSE(document.empty()) << unit;
    EXPECT_TRUE(BalancedGroups(document)) << unit << "\n---\n" << document;
  }
  EXPECT_TRUE(ui.messages.empty());
}

TEST(Guarantees, EachThreadHasItsOwnScope) {
  // A value set on the main thread before the worker starts. The worker must begin with an empty
  // scope, and its generation, which stops inside a protected section, must leave this value as it
  // is.
  CurrentScope = "published";
  std::string seen_at_start;
  std::string document;
  std::thread worker([&] {
    seen_at_start = CurrentScope;
    testing_support::ScriptedUserInterface ui;
    platform::ScopedUserInterface scoped(ui);
    document = Generate("unit U;\ninterface\ntype\nTA = class\nprotected\n");
  });
  // The worker writes seen_at_start and document without a lock, so they may be read only after
  // the join.
  worker.join();
  EXPECT_EQ(seen_at_start, "");
  EXPECT_FALSE(document.empty());
  EXPECT_EQ(CurrentScope, "published");
}

TEST(Guarantees, ThreadsGenerateTheSameDocumentsAsOne) {
  const std::string unit =
      "unit Shapes;\ninterface\ntype\nTA = class(TB)\nprotected\nprocedure P;\npublic\n"
      "procedure Q; virtual; abstract;\nend;\nfunction F(A: Integer): Integer;\nimplementation\n";
  testing_support::ScriptedUserInterface ui;
  platform::ScopedUserInterface scoped(ui);
  const std::string expected = Generate(unit);
  // One slot per worker, so the threads need no lock. An empty slot means no difference was found,
  // and the loop stops at the first one because its slot is then filled. Assertions wait until all
  // workers have joined.
  std::string results[4];
  std::thread workers[4];
  for (int t = 0; t < 4; ++t) {
    workers[t] = std::thread([&, t] {
      testing_support::ScriptedUserInterface own;
      platform::ScopedUserInterface own_scoped(own);
      for (int i = 0; i < 50 && results[t].empty(); ++i) {
        const std::string document = Generate(unit);
        if (document != expected) results[t] = "differs at generation " + std::to_string(i);
      }
    });
  }
  for (auto& worker : workers) worker.join();
  for (const std::string& result : results) EXPECT_EQ(result, "");
}

}  // namespace

// The documents of the example units with the shipped defaults: sound help sources whose
// every jump and popup reaches a topic, and the committed copies in examples/ up to date.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "DocAssert.h"
#include "TempDir.h"
#include "components/qvINI_File.h"
#include "generator/Help_Parser.h"
#include "platform/StringList.h"
#include "platform/Text.h"
#include "rtf/HelpCheck.h"
#include "rtf/HelpTopics.h"
#include "rtf/Reader.h"

using namespace scrivet;
using namespace scrivet::components;
using namespace scrivet::generator;

namespace {

const std::string kTemplates = std::string(SCRIVET_SOURCE_DIR) + "/templates/";
const std::string kExamples = std::string(SCRIVET_SOURCE_DIR) + "/examples/";

// Makes the help document of one example unit from the shipped settings and templates. An empty
// examples keeps the shipped value of that option. The parser holds a pointer to ini, so ini is
// declared first and is destroyed last.
std::string Generate(const std::string& unit, const std::string& examples = "") {
  TqvINI_File ini(nullptr);
  ini.SetFilename(kTemplates + "HelpParse.ini");
  ini.LoadFile();
  if (!examples.empty()) ini.WriteString("options", "Examples", examples);
  THelp_Parser parser(nullptr);
  parser.ini_Parmeters = &ini;
  parser.SetBaseFolder(kTemplates);
  platform::StringList lines;
  lines.LoadFromFile(kExamples + unit);
  return parser.GenerateHelp(lines);
}

struct Example {
  std::string unit;
  // Names the committed copy in examples/ and labels the findings in failure messages.
  std::string document;
  // The problems the generator's rules force: list lines of redeclared "** " properties, whose
  // targets hold a blank and "*", and the one context string of all overloads of a name.
  std::vector<std::string> redeclared;  // list targets
  std::vector<std::string> overloaded;  // member context strings
};

const Example kExamplesTable[] = {
    {"Inventory.pas", "Inventory_gen.rtf", {"TWarehouse_** Tag"}, {"TWarehouse_Add"}},
    {"TextFilters.pp", "TextFilters_gen.rtf", {}, {"TFilterPipeline_Run"}},
    {"Gauges.pas",
     "Gauges_gen.rtf",
     {"TGauge_** Align", "TGauge_** OnClick", "TGauge_** Style", "TGauge_** Value"},
     {}},
};

// GoogleTest finds this through the argument's namespace and prints the unit's name for a
// parameter instead of the raw bytes of the struct.
void PrintTo(const Example& example, std::ostream* os) {
  *os << example.unit;
}

class ExampleDocuments : public testing::TestWithParam<Example> {};

// Tells whether a finding is one the table allows. Severity and the start of the message must both
// fit, and the closing quote in the compared text keeps "TWarehouse_Add" from also excusing a
// longer name that begins the same way.
bool Forced(const rtf::Finding& finding, const Example& example, bool with_examples) {
  for (const std::string& target : example.redeclared) {
    if (finding.severity == rtf::Severity::Error &&
        finding.message.starts_with("invalid context string \"" + target + "\" as a jump")) {
      return true;
    }
  }
  for (const std::string& context : example.overloaded) {
    // An overloaded member can clash twice, by its own topic and by its example's: TWarehouse_Add
    // and TWarehouse_Add_example. The second is excused only while examples are switched on.
    for (const std::string& name : {context, context + "_example"}) {
      if (name != context && !with_examples) continue;
      if (finding.severity == rtf::Severity::Warning &&
          finding.message.starts_with("context string \"" + name + "\" is already defined")) {
        return true;
      }
    }
  }
  return false;
}

// The first keyword of an ALink macro, quoted '...', "..." or `...'; empty for another macro.
std::string ALinkKeyword(const std::string& macro) {
  const size_t open = macro.find('(');
  // What stands before the bracket must be "alink" alone, in upper or lower case; a leading "!"
  // would make the result empty.
  if (open == std::string::npos || platform::LowerCase(macro.substr(0, open)) != "alink") return {};
  const size_t start = macro.find_first_not_of(' ', open + 1);
  if (start == std::string::npos) return {};
  // A backquote is closed by a plain quote, other quotes by themselves:
  // alink(`TGauge_Value_example',1) gives TGauge_Value_example.
  const char quote = macro[start] == '`' ? '\'' : macro[start];
  const size_t end = macro.find(quote, start + 1);
  return end == std::string::npos ? std::string() : macro.substr(start + 1, end - start - 1);
}

TEST_P(ExampleDocuments, SoundHelpSourceWithOnlyTheForcedProblems) {
  const Example& example = GetParam();
  // The empty string runs with the shipped setting, which has examples on; "No" turns them off.
  for (const std::string examples : {"", "No"}) {
    const bool with_examples = examples.empty();
    const std::string document = Generate(example.unit, examples);
    const rtf::CheckResult result = rtf::CheckHelpSource(document);
    for (const rtf::Finding& finding : result.findings) {
      EXPECT_TRUE(Forced(finding, example, with_examples))
          << rtf::FormatFinding(example.document, finding);
    }
    // A nearly empty document would have no findings and pass the loop above, so the counts make
    // sure there was something to check.
    EXPECT_GT(result.topics, 10u);
    EXPECT_GT(result.jumps, 10u);
    EXPECT_EQ(result.external_jumps, 0u);

    // Every example link finds an example topic through its A footnote, and every bitmap the
    // document shows is shipped.
    const std::vector<rtf::Topic> topics = rtf::ReadTopics(rtf::ReadDocument(document));
    // Keywords are collected from all topics before the first link is checked, because a link may
    // stand ahead of the topic it leads to.
    std::set<std::string> a_keywords;
    for (const rtf::Topic& topic : topics) {
      a_keywords.insert(topic.a_keywords.begin(), topic.a_keywords.end());
    }
    size_t example_links = 0;
    for (const rtf::Topic& topic : topics) {
      for (const rtf::Link& link : topic.links) {
        if (link.kind != rtf::LinkKind::Macro) continue;
        // A macro that is no ALink gives an empty keyword, which the lookup rejects unless a topic
        // carries an empty one too.
        const std::string keyword = ALinkKeyword(link.context);
        EXPECT_TRUE(a_keywords.contains(keyword)) << link.context;
        if (keyword.ends_with("_example")) ++example_links;
      }
      for (const std::string& bitmap : topic.bitmaps) {
        EXPECT_TRUE(testing_support::Exists(kTemplates + bitmap)) << bitmap;
      }
    }
    // Checks both ways: with examples on at least one link must lead to an example, with them off
    // none may.
    EXPECT_EQ(example_links > 0, with_examples);
  }
}

TEST_P(ExampleDocuments, CommittedDocumentIsWhatTheGeneratorMakesNow) {
  const Example& example = GetParam();
  // Line ends count as well. After an intended change to the generator, a template or a setting
  // that alters the output, the copy in examples/ must be made again; a missing copy reads as
  // empty and differs from byte 0.
  EXPECT_DOC_EQ(testing_support::ReadBytes(kExamples + example.document), Generate(example.unit));
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleDocuments, testing::ValuesIn(kExamplesTable),
                         [](const testing::TestParamInfo<Example>& info) {
                           std::string name = info.param.unit;
                           // GoogleTest does not accept a dot in a parameter's name, so
                           // "Inventory.pas" becomes "Inventory". The part before the dot must
                           // differ between units, as test names may not repeat.
                           return name.substr(0, name.find('.'));
                         });

}  // namespace

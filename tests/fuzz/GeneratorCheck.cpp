// The generator on any unit, with a template set of balanced groups that uses every
// placeholder. Whatever the unit holds, the document keeps its groups balanced (text from the
// source is escaped) or the generation stops with the declared "not closed" error.

#include <exception>
#include <regex>
#include <string>
#include <string_view>

#include "FuzzChecks.h"
#include "FuzzSupport.h"
#include "components/qvINI_File.h"
#include "generator/Help_Parser.h"
#include "platform/Errors.h"
#include "platform/StringList.h"

using namespace scrivet::components;
using namespace scrivet::generator;

namespace scrivet::fuzz_checks {
namespace {

struct TemplateFile {
  const char* key;
  const char* text;
};

// Each template's own groups are balanced; Header opens the document's outer group, which the
// generator closes.
constexpr TemplateFile kTemplates[] = {
    {"Header",
     "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n"
     "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green128\\blue0;}\n"
     "#{\\footnote %Unit}\n${\\footnote %Unit}\n{\\b\\fs28 %Unit}\\par\n"},
    {"Classes",
     "\\page\n#{\\footnote Txyz}\n${\\footnote Txyz}\nK{\\footnote Txyz}\n"
     "{\\b Txyz} {\\i in %Unit}, ancestor {\\uldb TComponent}{\\v TComponent}\\par\n"},
    {"UnitMethod",
     "\\page\n#{\\footnote %Unit_xx}\n${\\footnote xx}\n"
     "{\\b xFull_Property}\\par\n{\\f0 xProperty Txyz xx xMethodType %Unit}\\par\n"},
    {"ClassMethod",
     "\\page\n#{\\footnote Txyz_xx}\n${\\footnote Txyz.xx}\n"
     "{\\b xFull_Property}\\par\n{{\\i xProperty} Txyz xx xMethodType %Unit}\\par\n"},
    {"c_Example",
     "\\page\n#{\\footnote Txyz_xx_Example}\nA{\\footnote Txyz_xx_Example}\n"
     "{\\b xProperty} xx xMethodType Txyz %Unit\\par\n"},
    {"u_Example",
     "\\page\n#{\\footnote %Unit_xx_Example}\nA{\\footnote xx_Example}\n"
     "{\\b xProperty} xx xMethodType Txyz %Unit\\par\n"},
    {"pme_header", "\\page\n#{\\footnote %Class_%Type}\n{\\b %Type of %Class}\\par\n"},
    {"Unit_pme_header_C", "\\page\n#{\\footnote %Class_Classes}\n{\\b Classes of %Class}\\par\n"},
    {"Unit_pme_header_R", "\\page\n#{\\footnote %Class_Routines}\n{\\b Routines of %Class}\\par\n"},
};

// Written once per process: the templates and a settings file naming them.
const std::string& SettingsPath() {
  static const std::string path = [] {
    const std::string folder = fuzz_support::ScratchFolder() + "templates/";
    platform::Files().CreateFolders(folder);
    std::string ini = "[templates]\r\nDirectory=" + folder + "\r\n";
    for (const auto& t : kTemplates) {
      fuzz_support::WriteBytes(folder + t.key + ".rtf", t.text);
      ini += std::string(t.key) + "=" + t.key + ".rtf\r\n";
    }
    ini +=
        "pme_Item={\\uldb %Value}{\\v %Class_%Value} %Scope_Image %RO_Image\\par\r\n"
        "type={\\uldb %1}{\\v %2}\r\n"
        "[types]\r\nInteger={\\cf2 whole number}\r\nstring={\\b text}\r\n";
    const std::string ini_path = folder + "HelpParse.ini";
    fuzz_support::WriteBytes(ini_path, ini);
    return ini_path;
  }();
  return path;
}

// One generation: the document, or the message of the error it threw.
struct Outcome {
  bool threw = false;
  std::string text;
  bool operator==(const Outcome&) const = default;
};

// A settings component and a generator, as a worker of the command-line tool holds them.
struct Generator {
  components::TqvINI_File ini{nullptr};
  generator::THelp_Parser parser{nullptr};

  Generator() {
    ini.SetFilename(SettingsPath());
    ini.LoadFile();
    parser.ini_Parmeters = &ini;
  }

  Outcome Run(std::string_view bytes, const platform::StringList& lines) {
    // Both options, chosen by the input's length so the unit's bytes stay as they are.
    ini.WriteString("options", "Examples", bytes.size() % 2 ? "No" : "Yes");
    ini.WriteString("options", "Mark_Abstract", bytes.size() % 4 < 2 ? "Yes" : "No");
    try {
      return {false, parser.GenerateHelp(lines)};
    } catch (const platform::Error& e) {
      return {true, e.Message()};
    }
  }
};

std::string CheckOutcome(const Outcome& outcome, size_t line_count,
                         const fuzz_support::RecordingUserInterface& ui) {
  if (outcome.threw) {
    static const std::regex declared(
        "The declaration that starts at line ([0-9]+) is not closed before the end of the "
        "file\\.");
    std::smatch match;
    if (!std::regex_match(outcome.text, match, declared)) {
      return "GenerateHelp threw \"" + fuzz_support::Excerpt(outcome.text) + "\"";
    }
    const unsigned long line = std::stoul(match[1].str());
    if (line < 1 || line > line_count) {
      return "the open declaration is said to start at line " + match[1].str() + " of " +
             std::to_string(line_count);
    }
    return {};
  }
  if (!ui.texts.empty()) {
    return "GenerateHelp showed \"" + ui.captions[0] + "\": " + fuzz_support::Excerpt(ui.texts[0]);
  }
  const std::string& document = outcome.text;
  if (document.rfind("{\\rtf1", 0) != 0) return "the document does not start with the Header";
  const auto groups = fuzz_support::CheckGroups(document);
  if (!groups.balanced) {
    const size_t from = groups.offset > 80 ? groups.offset - 80 : 0;
    return "the document's groups are unbalanced: " + groups.problem + ", near \"" +
           fuzz_support::Excerpt(std::string_view(document).substr(from), 120) + "\"";
  }
  return {};
}

std::string RunChecks(std::string_view bytes) {
  fuzz_support::RecordingUserInterface ui;
  platform::ScopedUserInterface scoped_ui(ui);
  platform::StringList lines;
  lines.SetText(platform::SkipByteOrderMark(bytes));

  Generator fresh;
  const Outcome outcome = fresh.Run(bytes, lines);
  if (auto problem = CheckOutcome(outcome, lines.Count(), ui); !problem.empty()) return problem;

  // A generator that has already worked on other units (or failed on them) gives the same
  // result as a fresh one: the command-line tool keeps one per worker for a whole run.
  static Generator* reused = new Generator;
  if (!(reused->Run(bytes, lines) == outcome)) {
    return "a generator that worked on earlier inputs gives another result than a fresh one";
  }
  return {};
}

}  // namespace

std::string CheckGenerator(std::string_view bytes) {
  return fuzz_support::Guarded(RunChecks, bytes);
}

}  // namespace scrivet::fuzz_checks

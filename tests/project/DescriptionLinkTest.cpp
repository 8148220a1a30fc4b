// Descriptions in a help project: a cross reference that no topic of its own unit has jumps to
// the topic of another unit, one that the project lacks is plain bold text, and the site shows
// the descriptions with their jumps.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "components/qvINI_File.h"
#include "generator/Help_Parser.h"
#include "html/SiteWriter.h"
#include "project/Linker.h"
#include "rtf/HelpCheck.h"

using namespace scrivet;

namespace {

namespace fs = std::filesystem;
// The empty last part leaves a separator at the end, so a file name can be appended directly.
const std::string kTemplates = (fs::path(SCRIVET_SOURCE_DIR) / "templates" / "").string();

// Keeps the site in memory, keyed by path. The bytes are copied because a view does not own them
// and the pages are examined after WriteSite has returned.
class Site : public html::SiteOutput {
 public:
  void Write(const std::string& path, std::string_view bytes) override {
    files[path] = std::string(bytes);
  }
  std::map<std::string, std::string> files;
};

// The unit's document as the project run makes it.
project::UnitDocument Unit(const std::string& name, const std::string& source) {
  components::TqvINI_File settings(nullptr);
  settings.SetFilename(kTemplates + "HelpParse.ini");
  settings.LoadFile();
  // Changes the loaded settings in memory, before the parser is given them, and leaves the
  // template file as it is.
  settings.WriteString("options", "Examples", "no");
  generator::THelp_Parser parser(nullptr);
  // The parser gets addresses of the settings here and of the unit's outline below, so both must
  // stay alive and be set before Generate runs.
  parser.ini_Parmeters = &settings;
  parser.SetBaseFolder(kTemplates);
  parser.LinkedInProject = true;
  project::UnitDocument unit;
  unit.unit_name = name;
  unit.file_name = name + "_gen.rtf";
  parser.Outline = &unit.outline;
  platform::StringList lines;
  lines.SetText(source);
  unit.bytes = parser.Generate(lines);
  return unit;
}

TEST(DescriptionsInAProject, ReferencesReachOtherUnitsAndTheSiteShowsThem) {
  std::vector<project::UnitDocument> units;
  units.push_back(Unit("Base",
                       "unit Base;\ninterface\ntype\n  TBase = class\n  public\n"
                       "    /// Runs <c>Go</c> of <see cref=\"TOther.Go\"/>, never\n"
                       "    /// <see cref=\"Missing\"/>.\n"
                       "    procedure Run;\n  end;\nimplementation\n"));
  units.push_back(Unit("Other",
                       "unit Other;\ninterface\ntype\n  TOther = class\n  public\n"
                       "    procedure Go;\n  end;\nimplementation\n"));
  const project::Project linked = project::LinkProject("Lib", std::move(units));
  const std::string base = linked.documents[0].Linked();
  const std::string run =
      "Runs {\\f1 Go} of {\\b {\\uldb TOther.Go}{\\v TOther_Go}}, never {\\b {Missing}}.\\par\r\n";
  EXPECT_NE(base.find(run), std::string::npos) << base;

  std::vector<rtf::CheckPart> parts;
  std::vector<std::string> names;
  for (const project::LinkedDocument& document : linked.documents) {
    parts.push_back(rtf::CheckHelpPart(document.Linked()));
    names.push_back(document.file_name);
  }
  // The jump leads from one document into another, so the parts are joined before their results
  // are read.
  rtf::JoinHelpParts(parts, names);
  for (const rtf::CheckPart& part : parts) EXPECT_FALSE(part.result.HasErrors());

  std::vector<std::string> texts;
  html::SiteInput input;
  input.name = "Lib";
  for (const project::LinkedDocument& document : linked.documents)
    texts.push_back(document.Linked());
  for (size_t i = 0; i < texts.size(); ++i) {
    input.documents.push_back({linked.documents[i].file_name, texts[i]});
  }
  Site site;
  html::WriteSite(input, site);
  // Indexing the map creates an empty entry if the page was not written, so a missing page fails
  // the next check with an empty text. The reference stays valid when the other page is looked up,
  // as map entries do not move.
  const std::string& page = site.files["topics/TBase_Run.html"];
  EXPECT_NE(page.find("Runs "), std::string::npos) << page;
  EXPECT_NE(page.find("href=\"TOther_Go.html\""), std::string::npos) << page;
  // Run has a description, which replaces the placeholder; Go has none, so its page still shows
  // it.
  EXPECT_EQ(page.find("Describe the method here."), std::string::npos) << page;
  EXPECT_NE(site.files["topics/TOther_Go.html"].find("Describe the method here."),
            std::string::npos);
}

}  // namespace

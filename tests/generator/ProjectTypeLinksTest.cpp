// A project run reports every type name of a declaration and of a class's ancestors that
// [types] has no entry for, with the template to link it, so the project can link the types it
// documents.

#include <gtest/gtest.h>

#include <algorithm>

#include "GeneratorFixture.h"

using namespace scrivet;
using namespace scrivet::generator;

namespace {

class ProjectTypeLinks : public GeneratorFixture {
 protected:
  ProjectTypeLinks() {
    parser.ClassesTemplate = "C Txyz(TComponent) TComponent\r\n";
    parser.Outline = &outline;
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const HelpOutlineTypeLink& link : outline.type_links) texts.push_back(link.text);
    return texts;
  }

  HelpOutline outline;
};

const std::initializer_list<std::string_view> kUnit = {
    "unit U;",
    "interface",
    "type",
    "TGrid = class(specialize TList<TCell>, IShowable)",
    "public",
    "function Cell(ACol: Integer; const R: Classes.TRect = nil): array of TCell;",
    "procedure Fill(Values: array[0..9] of Caf\u00e9; N: TGr\u00fc\u00dfe);",
    "property Items[Index: Integer]: TCell read GetItem;",
    "property OnClick;",
    "end;",
    "implementation"};

TEST_F(ProjectTypeLinks, ReportsEachTypeNameWhereItStands) {
  parser.LinkProjectTypes = true;
  ini.WriteString("types", "Integer", "Integer@rtl.hlp");
  const std::string body = Scan(kUnit);
  // The entries of [types] are linked as ever; the other names are reported, both places of the
  // ancestors in the class template included.
  EXPECT_NE(body.find("method: Cell(ACol: {\\uldb Integer}{\\v Integer@rtl.hlp}; const R: "
                      "Classes.TRect = nil): array of TCell;"),
            std::string::npos)
      << body;
  EXPECT_EQ((std::vector<std::string>{"TList", "TCell", "IShowable", "TList", "TCell", "IShowable",
                                      "Classes.TRect", "TCell", "TCell"}),
            Texts());
  for (const HelpOutlineTypeLink& link : outline.type_links) {
    EXPECT_EQ(link.text, body.substr(link.begin, link.end - link.begin));
  }
  EXPECT_TRUE(std::is_sorted(outline.type_links.begin(), outline.type_links.end(),
                             [](const auto& a, const auto& b) { return a.end <= b.begin; }));
  EXPECT_EQ("{\\uldb %1}{\\v %2}", outline.type_link_template);

  // The document is the one of a run that links the names of [types] only.
  parser.LinkProjectTypes = false;
  parser.TypeTemplate = "{\\uldb %1}{\\v %2}";
  HelpOutline plain;
  parser.Outline = &plain;
  EXPECT_EQ(Scan(kUnit), body);
  EXPECT_TRUE(plain.type_links.empty());
}

TEST_F(ProjectTypeLinks, ABareRedeclarationIsReportedUntyped) {
  parser.LinkProjectTypes = true;
  Scan(kUnit);
  std::vector<std::pair<std::string, bool>> properties;
  for (const HelpOutlinePart& part : outline.parts) {
    if (part.kind == HelpOutlinePart::Kind::Member && part.kind_text != "method") {
      properties.emplace_back(part.name, part.typed);
    }
  }
  EXPECT_EQ((std::vector<std::pair<std::string, bool>>{{"Items", true}, {"OnClick", false}}),
            properties);
}

// A type template that leads into another help file serves the entries of [types]; the
// project's own types link within the project.
TEST_F(ProjectTypeLinks, ATemplateIntoAnotherFileServesOnlyTheEntries) {
  parser.LinkProjectTypes = true;
  parser.TypeTemplate = "{\\uldb %1}{\\v %2@rtl.hlp}";
  ini.WriteString("types", "Integer", "Integer");
  const std::string body = Scan(kUnit);
  EXPECT_NE(body.find("Cell(ACol: {\\uldb Integer}{\\v Integer@rtl.hlp}; const R: Classes.TRect"),
            std::string::npos)
      << body;
  EXPECT_EQ("{\\uldb %1}{\\v %2}", outline.type_link_template);
  parser.TypeTemplate = "[%1>%2]";
  Scan(kUnit);
  EXPECT_EQ("[%1>%2]", outline.type_link_template);
}

TEST_F(ProjectTypeLinks, OffTheDocumentIsAsTheSettingsMakeIt) {
  const std::string body = Scan(kUnit);
  EXPECT_NE(body.find("C TGrid(specialize TList<TCell>, IShowable) specialize"), std::string::npos);
  EXPECT_TRUE(outline.type_links.empty());
}

}  // namespace

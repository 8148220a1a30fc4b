// A project run links every type name of a declaration and of a class's ancestors, and reports
// each link it made without a [types] entry, so the project can keep it or put the text back.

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

  // The body with every reported link replaced by its text.
  std::string Undone(const std::string& body) const {
    std::string out;
    size_t pos = 0;
    for (const HelpOutlineTypeLink& link : outline.type_links) {
      out += body.substr(pos, link.begin - pos) + link.text;
      pos = link.end;
    }
    return out + body.substr(pos);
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

TEST_F(ProjectTypeLinks, LinksEachTypeNameAndReportsWhereItStands) {
  parser.LinkProjectTypes = true;
  ini.WriteString("types", "Integer", "Integer@rtl.hlp");
  const std::string body = Scan(kUnit);
  EXPECT_NE(body.find("C TGrid(specialize {\\uldb TList}{\\v TList}<{\\uldb TCell}{\\v TCell}>, "
                      "{\\uldb IShowable}{\\v IShowable}) specialize {\\uldb TList}"),
            std::string::npos)
      << body;
  EXPECT_NE(body.find("method: Cell(ACol: {\\uldb Integer}{\\v Integer@rtl.hlp}; const R: {\\uldb "
                      "Classes.TRect}{\\v Classes.TRect} = nil): array of {\\uldb TCell}{\\v "
                      "TCell};"),
            std::string::npos)
      << body;
  // The entry of [types] keeps its own target and is not reported; both places of the
  // ancestors in the class template are.
  EXPECT_EQ((std::vector<std::string>{"TList", "TCell", "IShowable", "TList", "TCell", "IShowable",
                                      "Classes.TRect", "TCell", "TCell"}),
            Texts());
  for (const HelpOutlineTypeLink& link : outline.type_links) {
    EXPECT_EQ("{\\uldb " + link.text + "}{\\v " + link.text + "}",
              body.substr(link.begin, link.end - link.begin));
  }
  EXPECT_TRUE(std::is_sorted(outline.type_links.begin(), outline.type_links.end(),
                             [](const auto& a, const auto& b) { return a.end <= b.begin; }));

  // Every reported link put back gives the document of a run that links nothing but the
  // names of [types].
  parser.LinkProjectTypes = false;
  parser.TypeTemplate = "{\\uldb %1}{\\v %2}";
  HelpOutline plain;
  parser.Outline = &plain;
  EXPECT_EQ(Scan(kUnit), Undone(body));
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
  EXPECT_NE(body.find("Cell(ACol: {\\uldb Integer}{\\v Integer@rtl.hlp}; const R: {\\uldb "
                      "Classes.TRect}{\\v Classes.TRect} = nil)"),
            std::string::npos)
      << body;
}

TEST_F(ProjectTypeLinks, OffTheDocumentIsAsTheSettingsMakeIt) {
  const std::string body = Scan(kUnit);
  EXPECT_NE(body.find("C TGrid(specialize TList<TCell>, IShowable) specialize"), std::string::npos);
  EXPECT_TRUE(outline.type_links.empty());
}

}  // namespace

// The member list blocks of a class and the unit's lists.

#include <gtest/gtest.h>

#include <string>

#include "DocAssert.h"
#include "GeneratorFixture.h"

using namespace scrivet;
using namespace scrivet::components;
using namespace scrivet::generator;

namespace {

// Replaces the compact templates with ones that use the placeholders for type, class, value and
// images. The tests fill the lists through RegisterMember or AddUnitClass, then compare the text
// of the block builders.
class Lists : public GeneratorFixture {
 protected:
  Lists() {
    // The header template brings its own line break, while the item template has none: the builder
    // ends each item line itself.
    parser.PmeHeaderTemplate = "{\\b %Type of %Class}\\par\r\n";
    parser.PmeItemTemplate = "%Scope_Image%RO_Image {\\uldb %Value}{\\v %Class_%Value}\\par";
    parser.UnitClassesHeaderTemplate = "{\\b Classes in %Class}\\par\r\n";
    parser.UnitRoutinesHeaderTemplate = "{\\b Routines in %Class}\\par\r\n";
    // A class name here sends registered members to the class lists. Tests of the unit lists set
    // it to empty first.
    parser.CurrentClass = "TShape";
    parser.AncestorClass = "TGraphicControl";
    parser.UnitName = "Shapes";
  }
  // The scope is not an argument of RegisterMember, which takes it from CurrentScope. It stays set
  // after the call, so a later direct call to RegisterMember uses the last scope given here.
  void Register(const char* scope, const char* kind, const char* name, bool read_only,
                bool abstract) {
    CurrentScope = scope;
    parser.RegisterMember(kind, name, read_only, abstract);
  }
};

TEST_F(Lists, ClassListsOfTheWorkedExample) {
  Register("published", "property", "Width", false, false);
  Register("public", "method", "Area", false, true);
  Register("published", "event", "OnResize", true, false);
  const std::string end =
      "\r\n{\\par \\par }\r\n{\\b Derived from TGraphicControl}\r\n{\r\n\\par\r\n\\par}\r\n";
  // A missing image becomes two blanks. Width has a scope image but no read-only one, so two
  // blanks and the template's own space give three before its link; Area, public and abstract,
  // starts with the two blanks instead. The action block keeps its header and closing lines
  // although nothing was registered for it.
  EXPECT_DOC_EQ(
      "{\\b Properties of TShape}\\par\r\n"
      "{\\{bmc Published.bmp\\}}   {\\uldb Width}{\\v TShape_Width}\\par\r\n" +
          end +
          "{\\b Methods of TShape}\\par\r\n"
          "  {\\{bmc Abstract.bmp\\}} {\\uldb Area}{\\v TShape_Area}\\par\r\n" +
          end +
          "{\\b Events of TShape}\\par\r\n"
          "{\\{bmc Published.bmp\\}}{\\{bmc ReadOnly.bmp\\}} {\\uldb OnResize}"
          "{\\v TShape_OnResize}\\par\r\n" +
          end + "{\\b Actions of TShape}\\par\r\n" + end,
      parser.MakeClassLists());
  // Building the blocks also empties these lists, so the members of one class do not show up under
  // the next.
  EXPECT_TRUE(parser.PropertyList.Empty());
  EXPECT_TRUE(parser.MethodList.Empty());
  EXPECT_TRUE(parser.EventList.Empty());
}

TEST_F(Lists, ImagesFollowScopeAndFlags) {
  parser.PmeItemTemplate = "%Value=%Scope_Image|%RO_Image";
  parser.PmeHeaderTemplate = "";
  Register("published", "method", "A", true, true);  // read-only wins over abstract
  Register("protected", "method", "B", false, true);
  Register("public", "method", "C", false, false);
  // "start" and "end" give a blank scope image, just as "public" does, and the read-only image
  // does not depend on the scope: E still shows it.
  Register("start", "method", "D", false, false);
  Register("end", "method", "E", true, false);
  Register("Published", "method", "F", false, false);  // the scope compares exactly
  EXPECT_DOC_EQ(
      "A={\\{bmc Published.bmp\\}}|{\\{bmc ReadOnly.bmp\\}}\r\n"
      "B={\\{bmc Protected.bmp\\}}|{\\{bmc Abstract.bmp\\}}\r\n"
      "C=  |  \r\nD=  |  \r\nE=  |{\\{bmc ReadOnly.bmp\\}}\r\nF=  |  \r\n" +
          BlockEnd("TGraphicControl"),
      parser.MakeMemberListBlock("Methods", parser.MethodList));
}

TEST_F(Lists, OneEntryPerNameWithTheLastRecord) {
  parser.PmeItemTemplate = "%Value %Scope_Image%RO_Image";
  parser.PmeHeaderTemplate = "";
  Register("protected", "method", "Draw", false, false);
  // Differs from the entry before only in case, so both share one line. The first spelling,
  // "Draw", stays, while scope and flags come from this later call: a blank scope image and the
  // abstract one.
  Register("public", "method", "draw", false, true);
  Register("published", "property", "Width", false, false);
  Register("published", "property", "** OnClick", false, false);
  Register("published", "property", "_Hidden", false, false);
  Register("published", "property", "2D", false, false);
  EXPECT_DOC_EQ("Draw   {\\{bmc Abstract.bmp\\}}\r\n" + BlockEnd("TGraphicControl"),
                parser.MakeMemberListBlock("Methods", parser.MethodList));
  const std::string published = " {\\{bmc Published.bmp\\}}  \r\n";
  // The lines are sorted, not in the order of registration. Plain byte order would put "Width"
  // before "_Hidden", since "W" is 0x57 and "_" is 0x5F; the expected order is the reverse.
  EXPECT_DOC_EQ("** OnClick" + published + "2D" + published + "_Hidden" + published + "Width" +
                    published + BlockEnd("TGraphicControl"),
                parser.MakeMemberListBlock("Properties", parser.PropertyList));
}

TEST_F(Lists, UnitListsOfTheWorkedExample) {
  parser.CurrentClass = "";
  parser.AddUnitClass("TShape");
  parser.AddUnitClass("TCircle");
  // A repeat in another case adds no line, and the first spelling is kept.
  parser.AddUnitClass("tshape");
  CurrentScope = "published";
  parser.RegisterMember("method", "MakeShape", true, true);  // images stay blank
  const std::string end = "{\r\n\\par\r\n\\par}\r\n";
  // In the unit headers %Class stands for the unit name. In the item lines "%Class_" disappears,
  // so the link target is the bare name, and five blanks lead each line: two for each image and
  // one from the template.
  EXPECT_DOC_EQ(
      "{\\b Classes in Shapes}\\par\r\n"
      "     {\\uldb TCircle}{\\v TCircle}\\par\r\n"
      "     {\\uldb TShape}{\\v TShape}\\par\r\n" +
          end +
          "{\\b Routines in Shapes}\\par\r\n"
          "     {\\uldb MakeShape}{\\v MakeShape}\\par\r\n" +
          end,
      parser.MakeUnitLists());
  EXPECT_TRUE(parser.UnitClassList.Empty());
  EXPECT_TRUE(parser.UnitRoutineList.Empty());
}

TEST_F(Lists, ClassWithoutUnderscoreStaysInUnitLines) {
  parser.PmeItemTemplate = "%Class.%Value %Class_%Value";
  parser.AddUnitClass("TShape");
  // Only "%Class_" is removed from a unit line; a plain %Class stays as literal text.
  EXPECT_DOC_EQ("{\\b Classes in Shapes}\\par\r\n%Class.TShape TShape\r\n{\r\n\\par\r\n\\par}\r\n",
                parser.MakeUnitListBlock(parser.UnitClassesHeaderTemplate, parser.UnitClassList));
  parser.AddUnitClass("TShape");
  // The same item template in a class block fills both forms with CurrentClass. The lambda sets
  // the header and registers the member just before the block is built.
  EXPECT_DOC_EQ("H TShape.TShape TShape_TShape\r\n" + BlockEnd("TGraphicControl"), [&] {
    parser.PmeHeaderTemplate = "H ";
    CurrentScope = "public";
    parser.RegisterMember("method", "TShape", false, false);
    return parser.MakeMemberListBlock("Methods", parser.MethodList);
  }());
}

TEST_F(Lists, EmptyListsAndTemplatesKeepTheFixedLines) {
  parser.PmeHeaderTemplate = "";
  parser.PmeItemTemplate = "";
  Register("public", "method", "Run", false, false);
  // Each entry still ends its line when the item template is empty, so one method leaves one line
  // break.
  EXPECT_DOC_EQ("\r\n" + BlockEnd("TGraphicControl"),
                parser.MakeMemberListBlock("Methods", parser.MethodList));
  EXPECT_DOC_EQ(BlockEnd("TGraphicControl"),
                parser.MakeMemberListBlock("Actions", parser.ActionItemList));
  parser.UnitRoutinesHeaderTemplate = "";
  EXPECT_DOC_EQ(UnitBlockEnd(), parser.MakeUnitListBlock("", parser.UnitRoutineList));
}

TEST_F(Lists, RegisterMemberChoosesTheList) {
  CurrentScope = "public";
  parser.RegisterMember("Property", "Wrong", false, false);  // kinds compare exactly
  parser.RegisterMember("other", "Wrong", false, false);
  EXPECT_TRUE(parser.PropertyList.Empty());
  EXPECT_TRUE(parser.MethodList.Empty());
  EXPECT_TRUE(parser.EventList.Empty());
  parser.RegisterMember("property", "Register", false, false);  // only unit level skips it
  EXPECT_EQ(parser.PropertyList.Count(), 1u);
  // With no current class, members go to UnitRoutineList whatever their kind.
  parser.CurrentClass = "";
  parser.RegisterMember("other", "Any", false, false);  // unit level: any kind
  parser.RegisterMember("method", "Register", false, false);
  parser.RegisterMember("method", "register", false, false);
  // Three calls leave two entries: "Register" is skipped at unit level, but the comparison is
  // exact, so "register" is kept.
  ASSERT_EQ(parser.UnitRoutineList.Count(), 2u);
  EXPECT_EQ(parser.UnitRoutineList[0], "Any");
  EXPECT_EQ(parser.UnitRoutineList[1], "register");
}

}  // namespace

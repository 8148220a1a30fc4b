// Taking a declaration apart: name, kind, flags, the cut of a property, the type links, the
// options, and the topic text ("keyword|class|name|kind|full" in these cases).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DocAssert.h"
#include "GeneratorFixture.h"

using namespace scrivet;
using namespace scrivet::components;
using namespace scrivet::generator;

namespace {

// Hands single Pascal declarations to parser.MakeMemberTopic and compares the topic text it
// returns and the record it files in the parser's lists. The parser belongs to the fixture and
// keeps its state between calls: CurrentClass picks the class or the unit template, ini_Parmeters
// supplies the options and type links, and the lists grow as members are filed. A loop over cases
// therefore has to set up settings, lists or class again before the next call. The last test
// checks the trimming of type names on its own.
constexpr const char* kClassLink =
    "{\\cs16\\uldb\\cf11 Example}{\\cs18\\v\\cf5 !alink('Txyz_xx_example',1,'','example')}";
// A routine outside a class has no class part in its link target: this one becomes Move_example,
// while the class link becomes TShape_Width_example. With examples off the link is found by its
// exact text, so one changed character here would leave it in the topic.
constexpr const char* kUnitLink =
    "{\\cs16\\uldb\\cf11 Example}{\\cs18\\v\\cf5 !alink('xx_example',1,'','example')}";

class MemberTopics : public GeneratorFixture {
 protected:
  // The bars between the placeholders show which one produced which text: "property Tag;" has to
  // give "property|TShape|Tag|property|Tag;". CurrentClass is not empty here, so declarations
  // count as class members until a test clears it.
  MemberTopics() {
    parser.UnitName = "Shapes";
    parser.CurrentClass = "TShape";
    parser.ClassMethodTemplate = "xProperty|Txyz|xx|xMethodType|xFull_Property";
    parser.UnitMethodTemplate = "xProperty|Txyz|xx|xMethodType|xFull_Property|%Unit";
  }
  // Gives null both for a name that is not listed and for an entry whose object has another type.
  // The record stays with the list, so the pointer must not be used after the list is cleared.
  const T_pme_Parameter* Record(const platform::StringList& list, const std::string& name) {
    const auto index = list.IndexOf(name);
    // The index is tested for being there, not for its value, so an entry at position 0 is found
    // too.
    return index ? dynamic_cast<const T_pme_Parameter*>(list.Objects(*index)) : nullptr;
  }
};

struct DeclarationCase {
  std::string declaration;
  std::vector<std::pair<std::string, std::string>> types;  // [types] entries; links "[%1>%2]"
  // Empty when the declaration has no name or no semicolon, as in "property ;" and "procedure X".
  std::string topic;
  const char* list;  // "property", "event", "method" or nullptr when nothing is registered
  // True for a property without a write clause, even if it has no read clause either, as in
  // "property Tag;". The method cases expect false.
  bool read_only;
  // Set by the directive in upper or lower case, not by the same letters inside a name:
  // Abstracted, AbstractMode and TAbstractShape do not count.
  bool abstract;
};

TEST_F(MemberTopics, Declarations) {
  // The cut of a property drops read, write and default but keeps index, so Size is looked up
  // under the whole key "Integer index 2". A name that begins with On makes an event whatever its
  // type, which is why Online: Boolean is filed as one. Each type is looked up where it stands: F
  // gets three links for its three Integers.
  const DeclarationCase cases[] = {
      {"property Size: Integer index 2 read GetSize write SetSize default 0;",
       {{"Integer index 2", "Sized"}},
       "property|TShape|Size|property|Size: [Integer index 2>Sized];",
       "property",
       false,
       false},
      {"property Mode: TMode write SetMode read GetMode;",
       {},
       "property|TShape|Mode|property|Mode: TMode;",
       "property",
       false,
       false},
      {"property Tag;", {}, "property|TShape|Tag|property|Tag;", "property", true, false},
      {"property Online: Boolean read FOnline write FOnline;",
       {},
       "property|TShape|Online|event|Online: Boolean;",
       "event",
       false,
       false},
      {"property Color: TColor read FColor write FColor;",
       {},
       "property|TShape|Color|property|Color: TColor;",
       "property",
       false,
       false},
      {"property ONCHANGE: TNotifyEvent READ FChange;",
       {},
       "property|TShape|ONCHANGE|event|ONCHANGE: TNotifyEvent;",
       "event",
       true,
       false},
      {"Property Cap: Integer;",
       {},
       "Property|TShape|Cap|property|Cap: Integer;",
       "property",
       true,
       false},
      {"procedure Clear; virtual; abstract;",
       {},
       "procedure|TShape|Clear|method|Clear; virtual; abstract;",
       "method",
       false,
       true},
      {"function Abstracted: Boolean;",
       {},
       "function|TShape|Abstracted|method|Abstracted: Boolean;",
       "method",
       false,
       false},
      {"procedure Reset(AbstractMode: Boolean); virtual;",
       {},
       "procedure|TShape|Reset|method|Reset(AbstractMode: Boolean); virtual;",
       "method",
       false,
       false},
      {"function Make(A: Integer): TAbstractShape; ABSTRACT;",
       {},
       "function|TShape|Make|method|Make(A: Integer): TAbstractShape; ABSTRACT;",
       "method",
       false,
       true},
      {"property Items[Index: Integer]: TItem read GetItem; default;",
       {{"Integer", "Int"}},
       "property|TShape|Items|property|Items[Index: [Integer>Int]]: TItem;",
       "property",
       true,
       false},
      {"procedure P(A: \\par   Integer);",
       {{"Integer", "Int"}},
       "procedure|TShape|P|method|P(A: \\par   [Integer>Int]);",
       "method",
       false,
       false},
      {"procedure R(A: Integer  );",
       {{"Integer", "Int"}},
       "procedure|TShape|R|method|R(A: [Integer>Int]);",
       "method",
       false,
       false},
      // "=" ends the type before a default value; the value itself is never looked up.
      {"procedure P(A: TColor = clRed);",
       {{"TColor", "Col"}, {"clRed", "Red"}},
       "procedure|TShape|P|method|P(A: [TColor>Col]= clRed);",
       "method",
       false,
       false},
      {"function D(A: TColor=clRed; B: Integer = 0): TColor;",
       {{"TColor", "Col"}, {"clRed", "Red"}, {"Integer", "Int"}},
       "function|TShape|D|method|D(A: [TColor>Col]=clRed; B: [Integer>Int]= 0): [TColor>Col];",
       "method",
       false,
       false},
      {"procedure Q; overload;",
       {{"overload", "Ov"}},
       "procedure|TShape|Q|method|Q; [overload>Ov];",
       "method",
       false,
       false},
      {"function F(A: Integer; B: Integer): Integer;",
       {{"Integer", "Int"}},
       "function|TShape|F|method|F(A: [Integer>Int]; B: [Integer>Int]): [Integer>Int];",
       "method",
       false,
       false},
      {"procedure S;",
       {{"", "Empty"}},
       "procedure|TShape|S|method|S;[>Empty]",
       "method",
       false,
       false},
      {"  procedure   Spaced;  ",
       {},
       "procedure|TShape|Spaced|method|Spaced;",
       "method",
       false,
       false},
      {"PROCEDURE Up;", {}, "PROCEDURE|TShape|Up|method|Up;", "method", false, false},
      {"procedure P\t(A: Integer);",
       {},
       "procedure|TShape|P|method|P\t(A: Integer);",
       "method",
       false,
       false},
      {"procedure X", {}, "", nullptr, false, false},
      {"property ;", {}, "", nullptr, false, false},
      {"procedure", {}, "", nullptr, false, false},
      {"", {}, "", nullptr, false, false},
  };
  for (const DeclarationCase& c : cases) {
    SCOPED_TRACE(c.declaration);
    // New settings for each case keep the type keys of one case from linking words in the next.
    // The parser is given their address, so it has to be set again before the topic is made.
    TqvINI_File settings(nullptr);
    parser.ini_Parmeters = &settings;
    // An absent key counts as on and would add an example after the topic.
    settings.WriteString("options", "Examples", "no");
    // %1 takes the type as written and %2 the value stored for it: with TColor=Col, "A: TColor"
    // becomes "A: [TColor>Col]".
    parser.TypeTemplate = c.types.empty() ? "" : "[%1>%2]";
    for (const auto& [key, value] : c.types) settings.WriteString("types", key, value);
    // The parser outlives the case, and entries left from the one before would be counted in the
    // total below.
    parser.PropertyList.Clear();
    parser.MethodList.Clear();
    parser.EventList.Clear();

    EXPECT_EQ(parser.MakeMemberTopic(c.declaration), c.topic);
    const platform::StringList* list = nullptr;
    if (c.list != nullptr) {
      list = std::string(c.list) == "property" ? &parser.PropertyList
             : std::string(c.list) == "event"  ? &parser.EventList
                                               : &parser.MethodList;
    }
    // The three lists are counted together, so a member filed in two of them gives 2 and fails.
    const size_t filed =
        parser.PropertyList.Count() + parser.MethodList.Count() + parser.EventList.Count();
    EXPECT_EQ(filed, list ? 1u : 0u);
    // The expectation above does not stop the test, so the count is checked again before the first
    // object is read.
    if (list != nullptr && list->Count() == 1) {
      const auto* record = dynamic_cast<const T_pme_Parameter*>(list->Objects(0));
      // ASSERT leaves the whole test, not just this case, because the lines below read through the
      // pointer.
      ASSERT_NE(record, nullptr);
      EXPECT_EQ(record->ReadOnly, c.read_only);
      EXPECT_EQ(record->Abstract, c.abstract);
      // The scope is not taken from the declaration but from CurrentScope, which is shared state
      // outside the parser.
      EXPECT_EQ(record->Scope, CurrentScope);
    }
  }
}

// The Mark_Abstract option decides whether the directive is noted on the record. An absent key
// counts as yes, and upper or lower case makes no difference to a yes.
TEST_F(MemberTopics, AbstractMarkingIsReadForEveryMethod) {
  struct Case {
    const char* value;  // nullptr: the key is absent
    bool abstract;
  };
  const Case cases[] = {{nullptr, true}, {"YES", true}, {"yes", true}, {"", false}, {"No", false}};
  for (const Case& c : cases) {
    TqvINI_File settings(nullptr);
    parser.ini_Parmeters = &settings;
    if (c.value != nullptr) settings.WriteString("options", "Mark_Abstract", c.value);
    // Each pass files the same name, so a record left from the pass before could answer for this
    // one.
    parser.MethodList.Clear();
    parser.MakeMemberTopic("procedure Clear; virtual; abstract;");
    EXPECT_EQ(Record(parser.MethodList, "Clear")->Abstract, c.abstract)
        << (c.value ? c.value : "absent");
  }
}

// Runs the same two declarations with examples on and off. On, the fixed link stays, its
// placeholders are filled and the example template is added as a last line. Off, the link is taken
// out and nothing is added.
TEST_F(MemberTopics, ExamplesOnKeepTheLinkAndAppendTheExample) {
  const std::string variant = "{\\cs16\\uldb\\cf12 Example}{\\v Txyz_xx}";
  // The square brackets make the removal visible, as "[]" remains where the link stood. The
  // variant differs from the fixed link in \cf12, among other things, and has to survive in both
  // settings.
  parser.ClassMethodTemplate = std::string("[") + kClassLink + "]" + variant + "\r\n";
  parser.UnitMethodTemplate = std::string("[") + kUnitLink + "]\r\n";
  // Filled for Width, this gives "property Width property TShape Shapes", which shows that the
  // unit name is available to a class example too.
  parser.ClassExampleTemplate = "xProperty xx xMethodType Txyz %Unit";
  parser.UnitExampleTemplate = "unit xx";
  struct Case {
    const char* value;  // nullptr: the key is absent
    std::string class_topic;
    std::string unit_topic;
  };
  const std::string class_link =
      "{\\cs16\\uldb\\cf11 Example}{\\cs18\\v\\cf5 !alink('TShape_Width_example',1,'','example')}";
  const std::string unit_link =
      "{\\cs16\\uldb\\cf11 Example}{\\cs18\\v\\cf5 !alink('Move_example',1,'','example')}";
  const std::string kept = "{\\cs16\\uldb\\cf12 Example}{\\v TShape_Width}";
  const Case cases[] = {
      {nullptr, "[" + class_link + "]" + kept + "\r\nproperty Width property TShape Shapes\r\n",
       "[" + unit_link + "]\r\nunit Move\r\n"},
      {"Yes", "[" + class_link + "]" + kept + "\r\nproperty Width property TShape Shapes\r\n",
       "[" + unit_link + "]\r\nunit Move\r\n"},
      // Off: the fixed link goes, a link that differs in any character stays.
      {"no", "[]" + kept + "\r\n", "[]\r\n"},
      {"", "[]" + kept + "\r\n", "[]\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "absent");
    TqvINI_File settings(nullptr);
    parser.ini_Parmeters = &settings;
    if (c.value != nullptr) settings.WriteString("options", "Examples", c.value);
    // The second half of the pass clears the class, so it has to be set again or Width would be
    // treated as a unit member.
    parser.CurrentClass = "TShape";
    EXPECT_DOC_EQ(c.class_topic, parser.MakeMemberTopic("property Width: Integer read F write F;"));
    parser.CurrentClass = "";
    EXPECT_DOC_EQ(c.unit_topic, parser.MakeMemberTopic("procedure Move;"));
  }
}

// With no current class the unit template is used, the class field stays empty ("procedure||Move")
// and the name goes to UnitRoutineList.
TEST_F(MemberTopics, UnitLevelRoutinesUseTheUnitTemplate) {
  parser.CurrentClass = "";
  EXPECT_EQ(parser.MakeMemberTopic("procedure Move(X: Integer);"),
            "procedure||Move|method|Move(X: Integer);|Shapes");
  ASSERT_EQ(parser.UnitRoutineList.Count(), 1u);
  EXPECT_EQ(parser.UnitRoutineList[0], "Move");
  // A routine named exactly Register gets its topic and no list entry.
  EXPECT_EQ(parser.MakeMemberTopic("function Register: Integer;"),
            "function||Register|method|Register: Integer;|Shapes");
  EXPECT_EQ(parser.UnitRoutineList.Count(), 1u);
  parser.MakeMemberTopic("procedure register(A: Integer);");
  // The exception for Register depends on the case of the letters: register in lower case is
  // listed like another routine, after Move.
  EXPECT_EQ(parser.UnitRoutineList.Count(), 2u);
}

// Class, unit and parameters contain placeholder texts themselves. Replacing one placeholder after
// the other over the whole text would turn TBoxxer into TBoPacker once xx is filled with Pack, so
// the template has to be filled in a single pass.
TEST_F(MemberTopics, PutInTextIsNotSearchedAgain) {
  parser.CurrentClass = "TBoxxer";
  parser.UnitName = "xx%Unit";
  EXPECT_EQ(parser.MakeMemberTopic("procedure Pack(xx: Integer; Txyz: xMethodType);"),
            "procedure|TBoxxer|Pack|method|Pack(xx: Integer; Txyz: xMethodType);");
  EXPECT_EQ(parser.MakeExampleTopic("Txyz.xx %Unit", "Pack", "procedure", "method"),
            "TBoxxer.Pack xx%Unit\r\n");
}

// The join mark goes only when a blank follows it, so "\parx" stays whole. Blanks at the ends are
// trimmed first, which is why " \par " ends as "\par".
TEST(CleanTypeName, TrimsAndDropsTheLineJoin) {
  const std::pair<std::string, std::string> cases[] = {
      {" Integer ", "Integer"},
      {" \\par   Integer", "Integer"},
      {"\\par Integer index 2 ", "Integer index 2"},
      {"\\parx Integer", "\\parx Integer"},
      {"", ""},
      {" \\par ", "\\par"},
  };
  for (const auto& [segment, name] : cases) EXPECT_EQ(CleanTypeName(segment), name) << segment;
}

}  // namespace

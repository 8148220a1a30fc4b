// The unit scanner's rules, one case per line of behaviour, on compact templates (see
// GeneratorFixture): "C" lines are class topics, "M" lines member topics, "U" lines routine
// topics, followed by the list blocks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DocAssert.h"
#include "GeneratorFixture.h"
#include "ThrowAssert.h"
#include "generator/GeneratorErrors.h"
#include "platform/Errors.h"

using namespace scrivet;
using namespace scrivet::components;
using namespace scrivet::generator;

namespace {

// GoogleTest makes a new fixture object for each TEST_F, so templates that one test sets on the
// parser are gone in the next. CurrentScope is no member of the parser: generators on one thread
// share it.
class Scanner : public GeneratorFixture {};

struct BodyCase {
  const char* name;
  // This list does not own its strings. It points to an array that lives as long as the table it
  // is written in, so write a case in place with braces, as below, and do not fill this member
  // from a temporary list.
  std::initializer_list<std::string_view> lines;
  std::string body;
};

// Topics come in the order of the source, list entries in sorted order. In the case on brace
// comments the topics run Shown, Opens, Inside, After, Last, while the unit's list reads After,
// Inside, Last, Opens, Shown. A class's four blocks follow its last member topic, the unit's two
// blocks follow everything else, and "}" closes the body.
TEST_F(Scanner, Bodies) {
  // A unit without an "implementation" line gets its lists at the end of the text.
  const std::string none = UnitLists("", "");
  // Some cases turn on one detail. After the private nested class ends, the outer section is
  // strict private again, so Hidden stays out although the nested class had said public. The
  // registration rule drops a procedure named Register without parameters, in any letter case and
  // inside a class too; with a parameter, or as a function, it is documented. An untyped property
  // is filed as an event with a topic when public, but when published it becomes a "** " entry
  // among the properties without one.
  const BodyCase cases[] = {
      {"visibility words in any letter case",
       {"TA = class(TB)", "Private", "procedure P;", "END;", "end;"},
       "C TA(TB)\r\n" + ClassLists("TB", "", "", "") + UnitLists("TA\r\n", "") + "}"},
      {"a comment after end; closes the class all the same",
       {"TA = class", "end; // done", "procedure Q;", "end;"},
       "C TA(TObject)\r\n" + ClassLists("TObject", "", "", "") + "U procedure Q method: Q;\r\n" +
           UnitLists("TA\r\n", "Q\r\n") + "}"},
      {"brace comments hide only what they enclose",
       {"{ a } procedure Shown; { b }", "{ a } procedure Opens;", "procedure Inside;",
        "} procedure After;", "procedure Last;"},
       "U procedure Shown method: Shown;\r\nU procedure Opens method: Opens;\r\n"
       "U procedure Inside method: Inside;\r\nU procedure After method: After;\r\n"
       "U procedure Last method: Last;\r\n" +
           UnitLists("", "After\r\nInside\r\nLast\r\nOpens\r\nShown\r\n") + "}"},
      {"a comment that closes on a later line",
       {"{ open", "procedure Hidden; }", "procedure Seen;"},
       "U procedure Seen method: Seen;\r\n" + UnitLists("", "Seen\r\n") + "}"},
      {"(* comments and // comments",
       {"(*", "procedure Hidden;", "*) procedure Seen; // procedure Not;",
        "{$IFDEF X} // procedure Neither;", "procedure Also; (* procedure Nor; *)"},
       "U procedure Seen method: Seen;\r\nU procedure Also method: Also;\r\n" +
           UnitLists("", "Also\r\nSeen\r\n") + "}"},
      {"no comment inside a string",
       {"procedure P(const S: string = '{'); procedure Q;"},
       "U procedure P method: P(const S: string = '\\{');\r\nU procedure Q method: Q;\r\n" +
           UnitLists("", "P\r\nQ\r\n") + "}"},
      {"forward declarations and class references give no class topic; one-line classes do",
       {"type", "TFwd = class;", "TRef = class of TFwd;", "EOne = class(Exception);",
        "TA = class(TB)", "procedure P;", "end;"},
       "C EOne(Exception)\r\n" + ClassLists("Exception", "", "", "") +
           "C TA(TB)\r\nM procedure TA.P method: P;\r\n" + ClassLists("TB", "", "P\r\n", "") +
           UnitLists("EOne\r\nTA\r\n", "") + "}"},
      {"an ancestor on the next line",
       {"TA = class", "(TB)", "end;"},
       "C TA(TB)\r\n" + ClassLists("TB", "", "", "") + UnitLists("TA\r\n", "") + "}"},
      {"class, not another word",
       {"TA = CLASS(TB)", "end;", "TC = Classic;"},
       "C TA(TB)\r\n" + ClassLists("TB", "", "", "") + UnitLists("TA\r\n", "") + "}"},
      {"class methods are members",
       {"TA = class", "class procedure Make;", "class function Count: Integer; static;", "end;"},
       "C TA(TObject)\r\nM class procedure TA.Make method: Make;\r\n"
       "M class function TA.Count method: Count: Integer; static;\r\n" +
           ClassLists("TObject", "", "Count\r\nMake\r\n", "") + UnitLists("TA\r\n", "") + "}"},
      {"without an interface template an interface is passed over",
       {"IShape = interface", "procedure Draw;", "end;", "implementation"},
       none + "}"},
      {"a record inside a class does not close it",
       {"TA = class", "FRec: record", "X: Integer;", "end;", "procedure AfterRecord;", "end;"},
       "C TA(TObject)\r\nM procedure TA.AfterRecord method: AfterRecord;\r\n" +
           ClassLists("TObject", "", "AfterRecord\r\n", "") + UnitLists("TA\r\n", "") + "}"},
      {"a nested class: the outer one goes on after it",
       {"TA = class", "public type", "TB = class(TA)", "procedure P;", "end;", "public",
        "procedure Q;", "end;"},
       "C TA(TObject)\r\nC TA.TB(TA)\r\nM procedure TA.TB.P method: P;\r\n" +
           ClassLists("TA", "", "P\r\n", "") + "M procedure TA.Q method: Q;\r\n" +
           ClassLists("TObject", "", "Q\r\n", "") + UnitLists("TA\r\nTA.TB\r\n", "") + "}"},
      {"a private nested class has no topics",
       {"TA = class", "strict private type", "TB = class", "public", "procedure P;", "end;",
        "procedure Hidden;", "protected", "procedure Q;", "end;"},
       "C TA(TObject)\r\nM procedure TA.Q method: Q;\r\n" + ClassLists("TObject", "", "Q\r\n", "") +
           UnitLists("TA\r\n", "") + "}"},
      {"a default parameter value is documented",
       {"procedure P(A: Integer = 0);"},
       "U procedure P method: P(A: Integer = 0);\r\n" + UnitLists("", "P\r\n") + "}"},
      {"the registration routine",
       {"TA = class", "procedure register;", "end;", "procedure REGISTER;",
        "procedure Register(A: Integer);", "function Register: Integer;", "implementation"},
       "C TA(TObject)\r\n" + ClassLists("TObject", "", "", "") +
           "U procedure Register method: Register(A: Integer);\r\n"
           "U function Register method: Register: Integer;\r\n" +
           UnitLists("TA\r\n", "") + "}"},
      {"a declaration joined until its semicolon",
       {"procedure P(A,", "  B: Integer);", "procedure Q;"},
       "U procedure P method: P(A, \\par     B: Integer);\r\nU procedure Q method: Q;\r\n" +
           UnitLists("", "P\r\nQ\r\n") + "}"},
      {"a declaration joined until its closing parenthesis",
       {"function F(A: Integer;", "  B: Integer;", "  C: Integer): Integer;"},
       "U function F method: F(A: Integer; \\par     B: Integer; \\par     C: Integer): "
       "Integer;\r\n" +
           UnitLists("", "F\r\n") + "}"},
      {"comments are no part of a joined declaration",
       {"function G(A: Integer; // the first", "  { the second }", "  B: Integer): Integer;"},
       "U function G method: G(A: Integer; \\par     B: Integer): Integer;\r\n" +
           UnitLists("", "G\r\n") + "}"},
      {"directives stay in a declaration, comments go",
       {"function Q(A: Integer {a}; {b}B: Integer{c}): Integer; {$IFDEF "
        "W}stdcall{$ELSE}cdecl{$ENDIF};",
        "procedure R(X{one}Y: Integer);"},
       "U function Q method: Q(A: Integer; B: Integer): Integer; \\{$IFDEF "
       "W\\}stdcall\\{$ELSE\\}cdecl"
       "\\{$ENDIF\\};\r\nU procedure R method: R(X Y: Integer);\r\n" +
           UnitLists("", "Q\r\nR\r\n") + "}"},
      {"a macro of directives after the semicolon belongs to the declaration",
       {"function K: cint; extdecl;", "procedure L; cdecl; libraryX; procedure M;"},
       "U function K method: K: cint; extdecl;\r\nU procedure L method: L; cdecl; libraryX;\r\n"
       "U procedure M method: M;\r\n" +
           UnitLists("", "K\r\nL\r\nM\r\n") + "}"},
      {"directives with arguments and in brackets after the semicolon belong to it",
       {"function AlmInit: Err; syscall sysTrapAlmInit;",
        "procedure avr_cli;[INTERNPROC: in_avr_cli];", "[Weak] procedure N;",
        "procedure S; cdecl; weakexternal name 's'; platform;"},
       "U function AlmInit method: AlmInit: Err; syscall sysTrapAlmInit;\r\n"
       "U procedure avr_cli method: avr_cli;[INTERNPROC: in_avr_cli];\r\n"
       "U procedure N method: N;\r\n"
       "U procedure S method: S; cdecl; weakexternal name 's'; platform;\r\n" +
           UnitLists("", "AlmInit\r\navr_cli\r\nN\r\nS\r\n") + "}"},
      {"a directive that closes a declaration's last line stays with it",
       {"procedure F; {$IF X}override;{$ENDIF} // note"},
       "U procedure F method: F; \\{$IF X\\}override;\\{$ENDIF\\}\r\n" + UnitLists("", "F\r\n") +
           "}"},
      {"a declaration without its semicolon ends at the next one",
       {"function G(A: Integer;", "  B: Integer)", "  // result below", "procedure N;"},
       "U function G method: G(A: Integer; \\par     B: Integer)\r\n"
       "U procedure N method: N;\r\n" +
           UnitLists("", "G\r\nN\r\n") + "}"},
      {"a tab after the first word",
       {"procedure\tX;", "function\tY(A: Integer);"},
       "U procedure X method: X;\r\nU function Y method: Y(A: Integer);\r\n" +
           UnitLists("", "X\r\nY\r\n") + "}"},
      {"private members are passed over",
       {"TA = class", "private", "procedure Hidden;", "property Secret: Integer read F;",
        "protected", "procedure Shown;", "end;"},
       "C TA(TObject)\r\nM procedure TA.Shown method: Shown;\r\n" +
           ClassLists("TObject", "", "Shown\r\n", "") + UnitLists("TA\r\n", "") + "}"},
      {"a published property without a type gets a list entry and no topic",
       {"TA = class", "public", "property OnDone;", "published", "property OnClick;",
        "property Color: Integer read F write F;", "end;"},
       "C TA(TObject)\r\nM property TA.OnDone event: OnDone;\r\n"
       "M property TA.Color property: Color: Integer;\r\n" +
           ClassLists("TObject", "** OnClick\r\nColor\r\n", "", "OnDone\r\n") +
           UnitLists("TA\r\n", "") + "}"},
      {"overloads get a topic each and one list entry",
       {"TA = class", "procedure Draw;", "procedure draw(A: Integer);", "end;"},
       "C TA(TObject)\r\nM procedure TA.Draw method: Draw;\r\n"
       "M procedure TA.draw method: draw(A: Integer);\r\n" +
           ClassLists("TObject", "", "Draw\r\n", "") + UnitLists("TA\r\n", "") + "}"},
      {"implementation ends the scan",
       {"procedure Before;", "implementation", "procedure After;"},
       "U procedure Before method: Before;\r\n" + UnitLists("", "Before\r\n") + "}"},
  };
  for (const BodyCase& c : cases) {
    // The cases fail on the same source line, so the trace gives the name of the one that did.
    SCOPED_TRACE(c.name);
    // One parser serves the whole table: an entry left in a list by one case would show up in the
    // body of the next.
    EXPECT_DOC_EQ(c.body, Scan(c.lines));
  }
}

TEST_F(Scanner, UnitName) {
  struct Case {
    std::initializer_list<std::string_view> lines;
    std::string unit_name;
  };
  // A single blank means that no name was found. A later unit line wins over an earlier one (A,
  // then B), and words after the name, such as "experimental", are dropped. The first word must be
  // exactly "unit", so "unitimportsymsderefs" leaves fppu in place. A byte order mark is passed
  // over at the start of the text but not on a later line. The literals are split after \x9F
  // because the "e" that follows would be read as another hex digit.
  const Case cases[] = {
      {{}, " "},
      {{"unit Shapes;"}, "Shapes"},
      {{"unit  Spaced  ;  "}, "Spaced"},
      {{"unit\t\tTabbed;"}, "Tabbed"},
      {{"unit", "  Shapes;"}, "Shapes"},
      {{"Unit System;"}, "System"},
      {{"UNIT Memory;"}, "Memory"},
      {{"uNiT Mixed.Case_2;"}, "Mixed.Case_2"},
      {{"unit Rtti experimental;"}, "Rtti"},
      {{"unit XMLCfg deprecated 'gone';"}, "XMLCfg"},
      {{"unit Dotted.Name{comment};"}, "Dotted.Name"},
      {{"unit Gr\xC3\xBC\xC3\x9F"
        "e;"},
       "Gr\xC3\xBC\xC3\x9F"
       "e"},
      {{"unit A;", "type", "unit B;"}, "B"},
      // No unit lines: the lines go on to the other rules.
      {{"unit;"}, " "},
      {{"unit ;"}, " "},
      {{"unit NoSemicolon"}, " "},
      {{"unit ????????;"}, " "},
      {{"unitywsctrls{%H-};"}, " "},
      {{"unit fppu;", "unitimportsymsderefs : tfplist;"}, "fppu"},
      {{"unitType: SIGNEDLONG;"}, " "},
      {{"units Plural;"}, " "},
      {{"{ open", "} unit Late;"}, "Late"},
      {{"\xEF\xBB\xBFunit Marked;"}, "Marked"},
      {{"", "\xEF\xBB\xBFunit Inside;"}, " "},
  };
  for (const Case& c : cases) {
    // The body is not looked at; the scan leaves the name in the parser. As the parser is reused,
    // the cases that expect a blank also show that the name of the case before them is cleared.
    Scan(c.lines);
    // The first case has no lines, and reading the first element of an empty list is undefined,
    // hence the test of its size.
    EXPECT_EQ(parser.UnitName, c.unit_name) << (c.lines.size() ? *c.lines.begin() : "");
  }
}

TEST_F(Scanner, ScopeIsKeptAcrossClassHeaders) {
  // A class that the text ends in is closed there: its lists are made.
  EXPECT_DOC_EQ("C TA(TObject)\r\nM procedure TA.First method: First;\r\n" +
                    ClassLists("TObject", "", "First\r\n", "") + UnitLists("TA\r\n", "") + "}",
                Scan({"TA = class", "procedure First;"}));
  // The class is left even without its "end;", so a following scan does not start inside TA.
  EXPECT_EQ(parser.CurrentClass, "");

  // Members before a class's first visibility word keep the section left by the lines before.
  parser.PmeItemTemplate = "%Scope_Image|%Value";
  // The "end;" of TA replaces "published" as the scope, so Second, which stands before any
  // visibility word of TB, gets blanks for its picture. Third comes after TB's own "published" and
  // gets the bitmap.
  const std::string scan = Scan({"TA = class", "published", "end;", "TB = class",
                                 "procedure Second;", "published", "procedure Third;", "end;"});
  EXPECT_NE(scan.find("  |Second"), std::string::npos) << scan;
  EXPECT_NE(scan.find("{\\{bmc Published.bmp\\}}|Third"), std::string::npos) << scan;
  EXPECT_EQ(CurrentScope, "end");
}

TEST_F(Scanner, AnOpenDeclarationStopsTheScanWithItsLine) {
  struct Case {
    std::initializer_list<std::string_view> lines;
    int line;
  };
  // The two lines of G are accepted in Bodies, where another declaration follows and ends them.
  // Here nothing follows, so the same lines are an error.
  const Case cases[] = {
      {{"procedure A;", "procedure B"}, 2},
      {{"unit U;", "function F(A: Integer;", "  B: Integer"}, 2},
      {{"function G(A: Integer;", "  B: Integer)"}, 1},
      {{"TA = class", "", "property P: Integer"}, 3},
  };
  for (const Case& c : cases) {
    // The error itself is needed, not just its type, since its message and its line are both
    // compared.
    const auto e = testing_support::Caught<DeclarationNotClosedError>([&] { Scan(c.lines); });
    // This has to be an ASSERT: the lines below read through e, which holds nothing when no error
    // came.
    ASSERT_TRUE(e) << "no error for line " << c.line;
    EXPECT_EQ(e->Message(), "The declaration that starts at line " + std::to_string(c.line) +
                                " is not closed before the end of the file.");
    EXPECT_EQ(e->Line(), static_cast<size_t>(c.line));
  }
  // What was filed before the error stays filed.
  EXPECT_THROW(Scan({"procedure A;", "procedure B"}), platform::Error);
  // The list holds A alone: B was never closed and so never filed. The ASSERT keeps the next line
  // from reading an entry that is not there.
  ASSERT_EQ(parser.UnitRoutineList.Count(), 1u);
  EXPECT_EQ(parser.UnitRoutineList[0], "A");
}

TEST_F(Scanner, GenerationsOnOneThreadShareTheScope) {
  THelp_Parser other(nullptr);
  other.ini_Parmeters = &ini;
  platform::StringList lines;
  lines.SetText("TA = class\r\nprotected\r\n");
  // The text ends inside TA. Closing the class at the end of the text leaves the scope word as it
  // was, whereas an "end;" line would have turned it into "end".
  other.ScanUnit(lines);
  EXPECT_EQ(CurrentScope, "protected");
  // The first generator registers with the scope that the other one left.
  parser.RegisterMember("method", "Run", false, false);
  // With no class open the member is filed among the unit's routines, and its record keeps the
  // scope of that moment. The cast checks nothing at run time; it relies on the list holding
  // T_pme_Parameter objects.
  EXPECT_EQ(static_cast<T_pme_Parameter*>(parser.UnitRoutineList.Objects(0))->Scope, "protected");
}

}  // namespace

namespace {

// A fill that would take the document past 1 GiB is refused before anything is made of it:
// a template that puts the declaration in 1.2 million times, for a declaration of 1,000 bytes.
TEST_F(Scanner, ADocumentOverOneGibibyteIsRefused) {
  // The template itself takes only about 17 MB (1,200,000 times 14 characters). Filled with "P(A:
  // ", 1,000 letters and ");", 1,007 characters in all, it would come to 1,208,400,000 bytes, past
  // the limit of 1,073,741,824.
  std::string huge;
  for (int i = 0; i < 1200000; ++i) huge += "xFull_Property";
  parser.UnitMethodTemplate = huge;
  EXPECT_THROW_MSG(Scan({"unit Huge;", "procedure P(A: " + std::string(1000, 'x') + ");"}),
                   DocumentTooLargeError,
                   "The document of the unit \"Huge\" would be larger than 1 GiB, the limit for "
                   "a document.");
  // Below the limit the same template is filled.
  parser.UnitMethodTemplate = huge.substr(0, 14 * 1000);
  // The shortened template was cut at 14 * 1000 characters, so it holds 1,000 whole placeholders.
  // The topic is then 1,007,000 characters, followed by the unit's list blocks and one more for
  // the closing "}".
  EXPECT_EQ(Scan({"unit Small;", "procedure P(A: " + std::string(1000, 'x') + ");"}).size(),
            1000 * std::string("P(A: " + std::string(1000, 'x') + ");").size() +
                UnitLists("", "P\r\n").size() + 1);
}

}  // namespace

namespace {

// Which comment a declaration takes: the block right above it (no blank line, directive or code
// between), else a "//" comment after it on its last line; never a banner that only names it, a
// comment inside it, or one that belongs to the code before it on its line.
TEST_F(Scanner, EachDeclarationTakesTheCommentThatStandsBesideIt) {
  // A topic shrinks to its name with "=", then the description with "-" right after it. A
  // declaration that takes no comment therefore reads exactly "-". The empty header templates keep
  // list headings out of the searched text.
  parser.UnitMethodTemplate = "xx=\r\n%Description-\r\n";
  parser.ClassesTemplate = "Txyz=\r\n%Description-\r\n";
  parser.UnitClassesHeaderTemplate = "";
  parser.UnitRoutinesHeaderTemplate = "";
  parser.PmeHeaderTemplate = "";
  const std::string scan = Scan({"type",
                                 "  { TShape }",
                                 "  TShape = class(TObject) end;",
                                 "  { TPanel",
                                 "    Holds controls. }",
                                 "  TPanel = class(TObject) end;",
                                 "/// Above A.",
                                 "procedure A; // beside A",
                                 "procedure B;",
                                 "",
                                 "{ far from C }",
                                 "",
                                 "procedure C;",
                                 "{ above D }",
                                 "{$IFDEF X}",
                                 "procedure D;",
                                 "procedure E(// not E's",
                                 "  X: Integer);",
                                 "// E2 one",
                                 "// E2 two",
                                 "procedure E2; // not taken: E2 has a block above"});
  // Gives the first line of a topic's description. The search also matches the end of a longer
  // name, so a declaration added to the list must not have a name that ends in one of the others.
  const auto described = [&](std::string_view name) {
    const size_t at = scan.find(std::string(name) + "=\r\n");
    if (at == std::string::npos) return std::string("(no topic)");
    // The 3 skips "=" and the line break after it.
    const size_t from = at + name.size() + 3;
    return scan.substr(from, scan.find("\r\n", from) - from);
  };
  // The comment holds nothing but the class's name, so no description is left of it.
  EXPECT_EQ(described("TShape"), "-") << scan;
  // Here the name is only the first line of the comment: it is dropped and the rest is kept. A
  // missing topic would pass this check as well, so the next one asks for the text that must be
  // there.
  EXPECT_EQ(described("TPanel").find("TPanel"), std::string::npos) << scan;
  EXPECT_NE(described("TPanel").find("Holds controls."), std::string::npos) << scan;
  EXPECT_NE(described("A").find("Above A."), std::string::npos) << scan;
  // The block above wins, and the comment beside the declaration is not added to it.
  EXPECT_EQ(described("A").find("beside A"), std::string::npos) << scan;
  // The comment on the line above B stands after A's code and belongs to A, even though A did not
  // use it.
  EXPECT_EQ(described("B"), "-") << scan;
  EXPECT_EQ(described("C"), "-") << scan;
  EXPECT_EQ(described("D"), "-") << scan;
  // The comment within the parentheses is not taken, nor is "// E2 one": it follows E's last line
  // but does not stand on it.
  EXPECT_EQ(described("E"), "-") << scan;
  // Two "//" lines in a row form one block. Its first line is checked, as described() reads no
  // further than the first line break.
  EXPECT_NE(described("E2").find("E2 one"), std::string::npos) << scan;
  EXPECT_EQ(described("E2").find("not taken"), std::string::npos) << scan;
}

}  // namespace

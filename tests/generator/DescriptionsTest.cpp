// The description mark of the templates filled from THelp_Parser::CurrentComment: the mark's
// own text without a comment, the description with one, today's topics with Comments=no or
// templates without the mark, and cross references resolved against the topics of the document.

#include <gtest/gtest.h>

#include <string>

#include "DocAssert.h"
#include "GeneratorFixture.h"
#include "TempDir.h"
#include "rtf/HelpCheck.h"

using namespace scrivet;
using namespace scrivet::generator;

namespace {

// Checks what the parser puts at the %Description mark of its topic templates, at two scales. The
// Descriptions fixture sets a comment on the parser and makes a single topic, which is enough to
// test the choice between the comment and the mark's own text. DescribedDocument generates whole
// units from template files in a temporary folder, because a reference may name a topic that comes
// after it. Options and templates stay set between calls, so a test that changes one changes what
// its later calls return.
const std::string kListEnd = "{\r\n\\par\r\n\\par}\r\n";

class Descriptions : public GeneratorFixture {
 protected:
  Descriptions() {
    parser.UnitName = "Shapes";
    parser.CurrentClass = "TShape";
    // The mark's own text is filled like the rest of the template: Txyz gives the class, xx the
    // routine, and xMethodType becomes "method" for a procedure of a class.
    parser.ClassMethodTemplate =
        "M Txyz.xx\r\n%Description Describe the xMethodType here.\\par\r\n";
    parser.UnitMethodTemplate = "U xx\r\n%Description Describe the routine here.\\par\r\n";
    parser.ClassesTemplate = "C Txyz(TComponent)\r\n%Description Describe the class here.\\par\r\n";
  }
  // The comment is set anew on each call, so none is left over from the call before. CurrentClass
  // decides the template: with a class it is ClassMethodTemplate, without one UnitMethodTemplate.
  std::string Member(const std::string& comment, const char* declaration = "procedure Draw;") {
    parser.CurrentComment = comment;
    return parser.MakeMemberTopic(declaration);
  }
};

TEST_F(Descriptions, TheCommentOrTheTextOfTheMark) {
  EXPECT_DOC_EQ("M TShape.Draw\r\nDescribe the method here.\\par\r\n", Member(""));
  EXPECT_DOC_EQ("M TShape.Draw\r\nDraws the shape.\\par\r\n", Member("/// Draws the shape."));
  // Put-in text is never searched: the placeholders of the template stay in the comment.
  EXPECT_DOC_EQ("M TShape.Draw\r\nTxyz xx %Unit xMethodType\\par\r\n",
                Member("{ Txyz xx %Unit xMethodType }"));
  // A comment without words is no description.
  EXPECT_DOC_EQ("M TShape.Draw\r\nDescribe the method here.\\par\r\n", Member("//\n{ }"));
  // Without a class, Move is a routine of the unit. Its comment has a tag but no summary, so the
  // description opens with the Parameters heading and no empty paragraph before it.
  parser.CurrentClass.clear();
  EXPECT_DOC_EQ("U Move\r\n{\\b Parameters}\\par\r\n{\\i DX}\\tab pixels\\par\r\n",
                Member("// @param DX pixels", "procedure Move(DX: Integer);"));
  parser.CurrentClass = "TShape";
  // Member makes no class topics, so the comment is set directly. "TShape = class" names no
  // ancestor, and TComponent in the template becomes TObject.
  parser.CurrentComment = "(* A shape. *)";
  EXPECT_DOC_EQ("C TShape(TObject)\r\nA shape.\\par\r\n", parser.MakeClassTopic("TShape = class"));
}

TEST_F(Descriptions, WithExamplesOffTheLinkStillGoes) {
  // The link goes together with its hidden macro, but the blank before it is template text and
  // stays, hence "M Draw " with a blank at its end.
  const std::string link =
      "{\\cs16\\uldb\\cf11 Example}{\\cs18\\v\\cf5 !alink('Txyz_xx_example',1,'','example')}";
  parser.ClassMethodTemplate = "M xx " + link + "\r\n%Description -\r\n";
  EXPECT_DOC_EQ("M Draw \r\nDraws.\\par\r\n", Member("/// Draws."));
}

TEST_F(Descriptions, CommentsOffOrNoMarkGiveTodaysTopic) {
  const std::string without = Member("");
  // Case does not matter, and an option that is present but empty counts as off.
  for (const char* value : {"no", "NO", ""}) {
    ini.WriteString("options", "Comments", value);
    EXPECT_DOC_EQ(without, Member("/// Draws the shape.")) << value;
  }
  ini.WriteString("options", "Comments", "Yes");
  EXPECT_NE(without, Member("/// Draws the shape."));
  // Comments is still Yes here, so only the missing mark keeps the comment out.
  parser.ClassMethodTemplate = "M Txyz.xx\r\nDescribe the xMethodType here.\\par\r\n";
  EXPECT_DOC_EQ(Member(""), Member("/// Draws the shape."));
}

// A whole generation from template files, so that the references are resolved at its end.
class DescribedDocument : public testing::Test {
 protected:
  DescribedDocument() : ini(nullptr), parser(nullptr) {
    dir.Write("Header.rtf", "{\\rtf1\\ansi\r\n");
    dir.Write("Classes.rtf", "\\page\r\n#{\\footnote Txyz}\r\n%Description -\\par\r\n");
    dir.Write("ClassMethod.rtf", "\\page\r\n#{\\footnote Txyz_xx}\r\n%Description -\\par\r\n");
    dir.Write("UnitMethod.rtf", "\\page\r\n#{\\footnote  xx }\r\n%Description -\\par\r\n");
    // Empty files, so that these parts add nothing to the expected documents.
    for (const char* empty :
         {"c_Example", "u_Example", "pme_header", "Unit_pme_header_C", "Unit_pme_header_R"}) {
      dir.Write(std::string(empty) + ".rtf", "");
    }
    for (const char* key : {"Header", "Classes", "ClassMethod", "UnitMethod", "c_Example",
                            "u_Example", "pme_header", "Unit_pme_header_C", "Unit_pme_header_R"}) {
      ini.WriteString("templates", key, std::string(key) + ".rtf");
    }
    // Unlike the keys above, which name files in the base folder, this one holds the template text
    // itself. It gives lines such as "I Draw".
    ini.WriteString("templates", "pme_Item", "I %Value");
    ini.WriteString("options", "Examples", "no");
    parser.ini_Parmeters = &ini;
    parser.SetBaseFolder(dir.Path());
  }
  std::string Generate(const std::string& unit) {
    platform::StringList lines;
    lines.SetText(unit);
    return parser.Generate(lines);
  }
  // Members are destroyed in reverse order: the parser, which was given a pointer to ini, goes
  // before ini, and the folder goes last.
  testing_support::TempDir dir;
  components::TqvINI_File ini;
  THelp_Parser parser;
};

// A unit whose comments name topics before and after them.
const std::string kShapes =
    "unit Shapes;\ninterface\ntype\n"
    "  /// See <see cref=\"Later\"/>, <see cref=\"tshape\">the class</see>, @link(Shapes.Move)\n"
    "  /// and <see cref=\"Nowhere\"/>.\n"
    "  TShape = class\n  public\n"
    "    /// Draws, then <see cref=\"Later\"/>.\n"
    "    procedure Draw;\n"
    "    procedure Later; // after <see cref=\"Draw\"/>\n"
    "  end;\n"
    "/// Not <see cref=\"Later\"/> but <see cref=\"TShape.Later\"/>.\n"
    "procedure Move;\nimplementation\n";

// A plain name is looked up in the class its comment belongs to: "Later" is found from TShape and
// from Draw, but stays bold in the comment of Move, which needs "TShape.Later". Case is ignored
// ("tshape"), and a unit name in front is dropped from the target ("Shapes.Move" jumps to Move).
TEST_F(DescribedDocument, ReferencesJumpToTopicsBeforeAndAfterTheirComment) {
  // Ends one member list. There are four, and only the second has items, Draw and Later.
  const std::string tail = "\r\n{\\par \\par }\r\n{\\b Derived from TObject}\r\n" + kListEnd;
  EXPECT_DOC_EQ(
      "{\\rtf1\\ansi\r\n\\page\r\n#{\\footnote TShape}\r\n"
      "See {\\uldb Later}{\\v TShape_Later}, {\\uldb the class}{\\v TShape}, "
      "{\\uldb Shapes.Move}{\\v Move} and {\\b Nowhere}.\\par\r\n"
      "\\page\r\n#{\\footnote TShape_Draw}\r\nDraws, then {\\uldb Later}{\\v "
      "TShape_Later}.\\par\r\n"
      "\\page\r\n#{\\footnote TShape_Later}\r\nafter {\\uldb Draw}{\\v TShape_Draw}\\par\r\n" +
          tail + "I Draw\r\nI Later\r\n" + tail + tail + tail +
          "\\page\r\n#{\\footnote  Move }\r\n"
          "Not {\\b Later} but {\\uldb TShape.Later}{\\v TShape_Later}.\\par\r\n"
          "I TShape\r\n" +
          kListEnd + "I Move\r\n" + kListEnd + "}",
      Generate(kShapes));
}

TEST_F(DescribedDocument, TheOutlineFollowsTheMovedBytes) {
  const std::string plain = Generate(kShapes);
  HelpOutline outline;
  parser.Outline = &outline;
  EXPECT_DOC_EQ(plain, Generate(kShapes));
  for (const HelpOutlinePart& part : outline.parts) {
    if (part.kind != HelpOutlinePart::Kind::Class && part.kind != HelpOutlinePart::Kind::Member) {
      continue;
    }
    const std::string text = plain.substr(part.begin, part.end - part.begin);
    EXPECT_TRUE(text.starts_with("\\page\r\n#{\\footnote ")) << part.name << ": " << text;
    EXPECT_TRUE(text.ends_with("\\par\r\n")) << part.name << ": " << text;
  }
  EXPECT_FALSE(rtf::CheckHelpSource(plain).HasErrors());
}

// The second overload's context string is made unique after its fill: its reference is still
// found, and both jump to the first.
TEST_F(DescribedDocument, ReferencesOfATopicWhoseIdWasMadeUnique) {
  const std::string document = Generate(
      "unit U;\ninterface\n"
      "/// Like <see cref=\"Go\"/>.\nprocedure Go(A: Integer); overload;\n"
      "/// Like <see cref=\"Go\"/> too.\nprocedure Go; overload;\nimplementation\n");
  EXPECT_NE(document.find("#{\\footnote  Go }\r\nLike {\\uldb Go}{\\v Go}.\\par"),
            std::string::npos)
      << document;
  // The reference still stands right behind the changed footnote, though "Go_2" is longer than
  // "Go".
  EXPECT_NE(document.find("#{\\footnote  Go_2}\r\nLike {\\uldb Go}{\\v Go} too.\\par"),
            std::string::npos)
      << document;
  EXPECT_FALSE(rtf::CheckHelpSource(document).HasErrors());
}

// In a project an unknown name may belong to another unit, so it becomes a jump inside the bold
// group. Its target is made from the name alone: the last dot turns into an underscore, as in
// Classes.TStrings_Add. Move has a topic here and gets a plain jump.
TEST_F(DescribedDocument, InAProjectAReferenceOfNoTopicHereIsAJumpForTheLinker) {
  parser.LinkedInProject = true;
  const std::string document = Generate(
      "unit Shapes;\ninterface\n"
      "/// <see cref=\"Classes.TStrings.Add\"/>, <see cref=\"TList\"/>, <see cref=\"Move\"/>.\n"
      "procedure Move;\nimplementation\n");
  EXPECT_NE(document.find("{\\b {\\uldb Classes.TStrings.Add}{\\v Classes.TStrings_Add}}, "
                          "{\\b {\\uldb TList}{\\v TList}}, {\\uldb Move}{\\v Move}."),
            std::string::npos)
      << document;
}

TEST_F(DescribedDocument, CommentsOffGiveTheDocumentWithoutDescriptions) {
  const std::string unit =
      "unit U;\ninterface\n/// See <see cref=\"P\"/>.\nprocedure P;\nimplementation\n";
  const std::string with = Generate(unit);
  ini.WriteString("options", "Comments", "no");
  const std::string without = Generate(unit);
  EXPECT_NE(with, without);
  // The option is still "no", and both documents show the mark's own text, "-".
  EXPECT_DOC_EQ(Generate("unit U;\ninterface\nprocedure P;\nimplementation\n"), without);
}

}  // namespace

// The descriptions made from raw comments: the comment forms (marks and indentation taken
// off) and the tags of both documentation styles, as the RTF that goes into a topic.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DocAssert.h"
#include "generator/Comment_Text.h"
#include "generator/Description_Template.h"
#include "generator/Doc_Comments.h"

using namespace scrivet;
using namespace scrivet::generator;

namespace {

// Tests the steps between a raw comment and the text of a topic, each with a table of its own.
// CommentText takes the marks off, DescribeComment turns the remaining words into RTF and notes
// where each reference lies in it, and SplitDescription prepares a template to receive the result.
// The steps are not chained here: the second table starts from words that are already stripped.
// References come out in bold first, and ReferenceRtf writes both that form and the jump that can
// replace it.
struct TextCase {
  const char* name;
  std::string raw;   // as the scanner hands the comments over
  std::string text;  // the words, lines joined by "\n"
};

// Only indentation that the lines share is taken off. After "///" the two lines have 1 and 3
// blanks, so 1 goes and the second keeps 2. In a brace block the first line does not count: the
// next lines have 4 and 6 blanks and keep 0 and 2. A change of comment form starts a new
// paragraph, while an empty line within a run of slashes stays an empty line. A switched-off
// directive is dropped, but "$FF is a mask" is not one and stays.
TEST(CommentText, EachFormLosesItsMarksAndSharedIndentation) {
  const TextCase cases[] = {
      {"triple slash", "/// Moves the shape.\n///   Keeps its size.",
       "Moves the shape.\n  Keeps its size."},
      {"double slash", "//   Moves the shape.\n//   Keeps its size.",
       "Moves the shape.\nKeeps its size."},
      {"slash run with an empty line", "// one\n//\n// two", "one\n\ntwo"},
      {"braces on one line", "{ Moves the shape. }", "Moves the shape."},
      {"braces over lines", "{ Moves the shape\n    by DX,\n      DY. }",
       "Moves the shape\nby DX,\n  DY."},
      {"parenthesis star", "(* Moves\n   the shape. *)", "Moves\nthe shape."},
      {"double star", "(** Moves the shape. **)", "Moves the shape."},
      {"framed", "(*\n * Moves\n * the shape.\n *)", "Moves\nthe shape."},
      {"rules dropped", "// ---------\n// Moves.\n// =========", "Moves."},
      {"blocks are paragraphs", "/// First.\n{ Second. }\n// Third.",
       "First.\n\nSecond.\n\nThird."},
      {"CR LF inside a block", "{ One\r\n  two }", "One\ntwo"},
      {"an empty comment", "//\n{ }\n(* *)", ""},
      {"nothing", "", ""},
      {"a rule alone", "// -----", ""},
      {"text after a comment's end", "(* one *) two", "one\n\ntwo"},
      {"an unclosed brace", "{ open", "open"},
      {"directives out of use", "{ $IFDEF DEBUG}\n// $ENDIF\n// kept\n{ $FF is a mask }",
       "kept\n\n$FF is a mask"},
  };
  // A mismatch does not end the loop, so one run reports each failing form by its name.
  for (const TextCase& c : cases) {
    EXPECT_EQ(CommentText(c.raw), c.text) << c.name;
  }
}

// The references hold the names looked up, not the words shown: "the height" is displayed for a
// reference to Height.
struct DescriptionCase {
  const char* name;
  std::string text;  // the words of the comment
  std::string rtf;
  std::vector<std::string> references;  // the names referred to, in order
};

// The parts of a description in the order they are written; "P" is "\par", "N" a new line.
std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (std::string_view line : lines) {
    // Breaks go between the pieces and none follows the last, since the template has its own break
    // after the mark. An empty first piece would get no break either, so an empty paragraph is
    // written as "\par".
    if (!out.empty()) out += "\r\n";
    out += line;
  }
  return out;
}

// Sections such as Parameters or See also follow the text after one empty paragraph, and Returns
// follows Parameters without another. Whatever is not a known tag stays as words: "TList<T>",
// "a<b", "@author", "&bogus;" and an "@code(" that is never closed. An unknown XML tag such as
// "<em>" is dropped, but its content stays.
TEST(DescribeComment, TagsOfBothStyles) {
  const DescriptionCase cases[] = {
      {"plain words", "Moves the\nshape.", "Moves the shape.\\par", {}},
      {"paragraphs", "One.\n\nTwo\nlines.", Lines({"One.\\par", "Two lines.\\par"}), {}},
      {"escaped", "Sets {Mode} to C:\\Temp.", "Sets \\{Mode\\} to C:\\\\Temp.\\par", {}},
      {"summary and text outside",
       "<summary>Moves.</summary> Also keeps size.",
       "Moves. Also keeps size.\\par",
       {}},
      {"param and returns",
       "<summary>Area.</summary>\n<param name=\"Scale\">How much.</param>\n"
       "<param name=\"Exact\">Round or not.</param>\n<returns>The area.</returns>",
       Lines({"Area.\\par", "\\par", "{\\b Parameters}\\par", "{\\i Scale}\\tab How much.\\par",
              "{\\i Exact}\\tab Round or not.\\par", "{\\b Returns}\\tab The area.\\par"}),
       {}},
      {"remarks",
       "<summary>Draws.</summary><remarks>Slow on\nold cards.</remarks>",
       Lines({"Draws.\\par", "\\par", "Slow on old cards.\\par"}),
       {}},
      {"inline code", "Call <c>Invalidate</c> after.", "Call {\\f1 Invalidate} after.\\par", {}},
      {"code block",
       "Use:\n<code>\n  if A < B then\n    X := 1;\n</code>",
       Lines({"Use:\\par", "{\\f1 if A < B then}\\par", "{\\f1   X := 1;}\\par"}),
       {}},
      {"see",
       "Like <see cref=\"TShape.Width\"/> and <see cref=\"Height\">the height</see>.",
       "Like {\\b TShape.Width} and {\\b the height}.\\par",
       {"TShape.Width", "Height"}},
      {"seealso",
       "Moves.<seealso cref=\"Resize\"/><seealso cref=\"TShape\"/>",
       Lines({"Moves.\\par", "\\par", "{\\b See also}\\par", "{\\b Resize}\\par",
              "{\\b TShape}\\par"}),
       {"Resize", "TShape"}},
      {"para", "<summary>One.<para>Two.</para></summary>", Lines({"One.\\par", "Two.\\par"}), {}},
      {"paramref, langword, bold and italic",
       "Uses <paramref name=\"DX\"/>, <see langword=\"nil\"/>, <b>bold</b> and <i>it</i>.",
       "Uses {\\i DX}, {\\f1 nil}, {\\b bold} and {\\i it}.\\par",
       {}},
      {"exception",
       "Reads.<exception cref=\"EReadError\">When the file ends.</exception>",
       Lines({"Reads.\\par", "\\par", "{\\b Exceptions}\\par",
              "{\\b EReadError}\\tab When the file ends.\\par"}),
       {"EReadError"}},
      {"unknown tags keep their text",
       "<summary>Runs <em>fast</em>.</summary><example>Go.</example>",
       "Runs fast. Go.\\par",
       {}},
      {"no tag",
       "TList<T> and a < b or a<b and c>d.",
       "TList<T> and a < b or a<b and c>d.\\par",
       {}},
      {"entities",
       "&lt;= &amp; &quot;x&quot; &#65;&#x42; &#169; &#x1F600; &nbsp;&bogus; &#0;",
       "<= & \"x\" AB \\u169? \\u-10179?\\u-8704? \\~&bogus; &#0;\\par",
       {}},
      {"xml comment", "Keeps<!-- not this --> this.", "Keeps this.\\par", {}},
      {"control characters",
       "<b>a</b> b\x01"
       "c  d\x02",
       "{\\b a} bc d\\par",
       {}},
      {"at param and returns",
       "Sets the width.\n@param Value the new width\n@returns nothing",
       Lines({"Sets the width.\\par", "\\par", "{\\b Parameters}\\par",
              "{\\i Value}\\tab the new width\\par", "{\\b Returns}\\tab nothing\\par"}),
       {}},
      {"at raises",
       "Reads.\n@raises EReadError at the end",
       Lines({"Reads.\\par", "\\par", "{\\b Exceptions}\\par",
              "{\\b EReadError}\\tab at the end\\par"}),
       {"EReadError"}},
      {"at code balanced", "Call @code(Move(1, 2)) now.", "Call {\\f1 Move(1, 2)} now.\\par", {}},
      {"at link",
       "See @link(TShape) or @link(TShape.Move the move).",
       "See {\\b TShape} or {\\b the move}.\\par",
       {"TShape", "TShape.Move"}},
      {"at seealso",
       "Moves.\n@seealso Resize, @seealso(TShape)",
       Lines({"Moves.\\par", "\\par", "{\\b See also}\\par", "{\\b Resize}\\par",
              "{\\b TShape}\\par"}),
       {"Resize", "TShape"}},
      {"at bold italic and unknown",
       "@bold(Never) @italic(ever) @name(kept) @author Me, me@host.org, @@.",
       "{\\b Never} {\\i ever} kept @author Me, me@host.org, @.\\par",
       {}},
      {"at code without its parenthesis", "@code(open", "@code(open\\par", {}},
      {"nothing but tags", "<summary></summary>", "", {}},
      {"a tag longer than any read",
       "<c a=\"" + std::string(5000, 'x') + "\">",
       "<c a=\"" + std::string(5000, 'x') + "\">\\par",
       {}},
  };
  RtfEscaper escape;
  // The table holds ASCII only, with other characters given as entities, so the handling of higher
  // bytes plays no part here. The UTF-8 test below covers it.
  escape.KeepBytes();
  for (const DescriptionCase& c : cases) {
    const Description d = DescribeComment(c.text, escape);
    EXPECT_DOC_EQ(c.rtf, d.rtf) << c.name;
    std::vector<std::string> names;
    for (const DescriptionReference& r : d.references) {
      names.push_back(r.name);
      // The noted range must cover exactly the bold group, as a jump is put in its place. In "Like
      // {\b TShape.Width}" it starts at 5 and is 17 long; one byte off would break the braces.
      EXPECT_EQ(d.rtf.substr(r.at, r.size), ReferenceRtf(r.text, {})) << c.name;
    }
    EXPECT_EQ(names, c.references) << c.name;
  }
}

TEST(DescribeComment, TextOfAUtf8UnitGoesIntoTheCodePage) {
  RtfEscaper escape;
  escape.FromUtf8(1252);
  // The literal is split before the "e" because a hexadecimal escape takes every hex digit that
  // follows, and "\x9Fe" would be read as one number.
  EXPECT_EQ(DescribeComment("Gr\xC3\xB6\xC3\x9F"
                            "e \xE2\x82\xAC \xD0\x96",
                            escape)
                .rtf,
            "Gr\\'f6\\'dfe \\'80 \\u1046?\\par");
}

// The target stands as hidden text directly behind the underlined words, which is how Windows Help
// source marks a jump. An empty target gives the bold form, used for a name that has no topic.
TEST(ReferenceRtf, JumpOrBold) {
  EXPECT_EQ(ReferenceRtf("Width", "TShape_Width"), "{\\uldb Width}{\\v TShape_Width}");
  EXPECT_EQ(ReferenceRtf("Width", ""), "{\\b Width}");
}

// The slot replaces the mark and the rest of its line, while the line break stays in the template.
// One blank after the mark is a separator and is dropped; a second belongs to the text, so "x
// %Description  y" lends " y". With two marks both become slots, but only the text of the first,
// "a", is kept.
TEST(SplitDescription, MarksGiveWayToTheSlotAndTheFirstLendsItsText) {
  struct Case {
    std::string tmpl, slotted, fallback;
  };
  // Made a std::string so that it can be joined to the literals with "+".
  const std::string slot(kDescriptionSlot);
  const Case cases[] = {
      {"A\r\n%Description Describe xx.\\par\r\nB\r\n", "A\r\n" + slot + "\r\nB\r\n",
       "Describe xx.\\par"},
      {"%Description\r\n", slot + "\r\n", ""},
      {"x %Description  y", "x " + slot, " y"},
      {"%Description a\r\n%Description b\r\n", slot + "\r\n" + slot + "\r\n", "a"},
  };
  for (const Case& c : cases) {
    const DescriptionForms forms = SplitDescription(c.tmpl);
    EXPECT_TRUE(forms.marked) << c.tmpl;
    EXPECT_EQ(forms.slotted, c.slotted) << c.tmpl;
    EXPECT_EQ(forms.fallback, c.fallback) << c.tmpl;
  }
  // A template without the mark has no place for a description, and marked is how a caller can
  // tell.
  EXPECT_FALSE(SplitDescription("no mark\r\n").marked);
}

}  // namespace

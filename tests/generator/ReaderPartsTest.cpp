// The two parts under the unit reader: the tokens of a unit (where comments, strings and
// directives end) and the context strings of a document (valid and unique).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/Pascal_Lexer.h"
#include "generator/Source_Lines.h"
#include "generator/Text_Views.h"
#include "generator/Topic_Ids.h"

using namespace scrivet::generator;

namespace {

// Each token as "Kind:text" (a comment over several lines: its first line).
std::vector<std::string> Tokens(std::string_view Source) {
  SourceLines lines(Source);
  PascalLexer lexer(lines);
  std::vector<std::string> out;
  // The kind's number is the index into this table, so the letters must stand in the order of the
  // enumerators. A kind added in between needs its letter at the same place, or the later letters
  // shift.
  static const char* const kKinds[] = {"W", "N", "S", "Y", "C", "D", "E"};
  for (;;) {
    const PascalToken t = lexer.Next();
    if (t.kind == PascalToken::Kind::End) return out;
    out.push_back(std::string(kKinds[static_cast<int>(t.kind)]) + ":" + std::string(t.text));
  }
}

using List = std::vector<std::string>;

// A comment ends at its own closer: the "}" in "(* x } y *)" is text, and z is the next token. An
// open "{" runs over line ends to its "}" or to the end of the text, while an open string stops
// with its line. A string token keeps its quotes, a doubled one included.
TEST(PascalLexer, CommentsEndWhereTheLanguageEndsThem) {
  struct Case {
    const char* source;
    List tokens;
  };
  const Case cases[] = {
      {"{$M+} // note\nprocedure A;", {"D:{$M+}", "C:// note", "W:procedure", "W:A", "Y:;"}},
      {"{ a } text { b }", {"C:{ a }", "W:text", "C:{ b }"}},
      {"(* x } y *) z", {"C:(* x } y *)", "W:z"}},
      {"{ open\nprocedure Hidden; }\nSeen", {"C:{ open", "W:Seen"}},
      {"S = '{'; T = 'it''s // no comment';",
       {"W:S", "Y:=", "S:'{'", "Y:;", "W:T", "Y:=", "S:'it''s // no comment'", "Y:;"}},
      {"'not closed\nnext", {"S:'not closed", "W:next"}},
      {"{ never closed\nat all", {"C:{ never closed"}},
      {"(*$IFDEF X*)a", {"D:(*$IFDEF X*)", "W:a"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Tokens(c.source), c.tokens) << c.source;
  }
}

// The dots decide here: "1..10" is a number, a range symbol and a number, yet "1.5e3" is one
// number. "&Begin" keeps its "&" and "#13" counts as a number.
TEST(PascalLexer, WordsNumbersAndSymbols) {
  EXPECT_EQ(Tokens("&Begin := $FF + #13 + 1.5e3; R = 1..10; P^ <> <= >= ."),
            (List{"W:&Begin", "Y::=", "N:$FF", "Y:+",  "N:#13", "Y:+",  "N:1.5e3",
                  "Y:;",      "W:R",  "Y:=",   "N:1",  "Y:..",  "N:10", "Y:;",
                  "W:P",      "Y:^",  "Y:<>",  "Y:<=", "Y:>=",  "Y:."}));
}

// Lines count from 1 and columns from 0. The comment starts at column 2, after "a ", and ends one
// past its "}": "three }" has seven characters, so the end column is 7.
TEST(PascalLexer, ATokenKnowsWhereItEnds) {
  SourceLines lines(std::string_view("a { one\ntwo\nthree } b"));
  PascalLexer lexer(lines);
  lexer.Next();
  const PascalToken comment = lexer.Next();
  EXPECT_EQ(comment.line, 1u);
  EXPECT_EQ(comment.column, 2u);
  EXPECT_EQ(comment.end_line, 3u);
  EXPECT_EQ(comment.end_column, 7u);
  const PascalToken b = lexer.Next();
  EXPECT_EQ(b.text, "b");
  EXPECT_EQ(b.line, 3u);
  EXPECT_EQ(lexer.Line(2), "two");
}

TEST(TopicIds, ValidContextStrings) {
  const std::pair<const char*, const char*> cases[] = {
      {"TBox<T>", "TBox_T_"},
      {"TDictionary<TKey, TValue>", "TDictionary_TKey__TValue_"},
      {"TOuter.TInner_Run", "TOuter.TInner_Run"},
      {"Gr\\'fc\\'dfe", "Gr__e"},
      {"\\u1055?\\u1088?", "__"},
      {"T\\{A\\}\\\\", "T_A__"},
      {"TGauge_** Align", "TGauge____Align"},
  };
  for (const auto& [escaped, valid] : cases) {
    EXPECT_EQ(ValidContext(escaped), valid) << escaped;
    EXPECT_TRUE(IsValidContext(ValidContext(escaped)));
  }
  // A longer name is cut to 255 characters; 256 are turned down even when each of them is valid.
  EXPECT_EQ(ValidContext(std::string(300, 'a')).size(), 255u);
  EXPECT_FALSE(IsValidContext(std::string(256, 'a')));
}

// The first place of a word in any letter case, against a plain search, in texts where it
// stands at every place, in pieces, and not at all.
TEST(TextViews, FindNoCaseFindsTheFirstPlace) {
  // The sum in the loop's condition keeps a word longer than the text from wrapping an unsigned
  // difference. An empty word would give 0 here but npos from FindNoCase, so it is checked apart
  // at the end.
  const auto reference = [](std::string_view text, std::string_view lower) {
    for (size_t at = 0; at + lower.size() <= text.size(); ++at) {
      if (SameNoCase(text.substr(at, lower.size()), lower)) return at;
    }
    return std::string_view::npos;
  };
  const std::string filler = "proc PROCEDUR procedurE; rocedure x";
  for (size_t at = 0; at <= filler.size(); ++at) {
    for (const char* word : {"Procedure", "PROCEDURE", "procedur"}) {
      const std::string text = filler.substr(0, at) + word + filler.substr(at);
      for (std::string_view lower : {"procedure", "p", "rocedure x", "register"}) {
        EXPECT_EQ(FindNoCase(text, lower), reference(text, lower)) << text << " / " << lower;
      }
    }
  }
  EXPECT_EQ(FindNoCase("abc", ""), std::string_view::npos);
  EXPECT_EQ(FindNoCase("ab", "abc"), std::string_view::npos);
}

// Every byte at every place of an id of two words' length: valid exactly when it is an ASCII
// letter or digit, "_" or "."; a jump target's value ends at "@" or ">".
TEST(TopicIds, EveryByteAtEveryPlace) {
  for (int c = 0; c < 256; ++c) {
    const bool valid = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '.';
    for (size_t at = 0; at < 17; ++at) {
      std::string id = "TForm1.Button_10x";
      id[at] = static_cast<char>(c);
      EXPECT_EQ(IsValidContext(id), valid) << c << " at " << at;
      // Nothing after the "@" or ">" is judged, and the value before it may be empty: a ">" at
      // place 0 still passes.
      EXPECT_EQ(IsValidTargetContext("%" + id + ">main"), valid || c == '@' || c == '>')
          << c << " at " << at;
    }
  }
}

// Names clash in any letter case and are taken in document order. FOO meets Foo, finds _2 held by
// foo_2 and becomes FOO_3, in its own spelling. TBox<T> is made valid first, so the TBox_T_ after
// it clashes and gets _2.
TEST(TopicIds, LaterDefinitionsGetTheSmallestFreeSuffix) {
  TopicIds ids;
  std::string doc =
      "#{\\footnote Foo}x#{\\footnote foo_2}y#{\\footnote FOO}z#{\\footnote TBox<T>}"
      "#{\\footnote TBox_T_}";
  ids.Rewrite(doc);
  EXPECT_EQ(doc,
            "#{\\footnote Foo}x#{\\footnote foo_2}y#{\\footnote FOO_3}z#{\\footnote TBox_T_}"
            "#{\\footnote TBox_T__2}");
  EXPECT_FALSE(ids.IsFree("foo"));
  EXPECT_FALSE(ids.IsFree("tbox_t__2"));
  EXPECT_TRUE(ids.IsFree("Foo_4"));
  EXPECT_FALSE(ids.IsFree("Not<Valid>"));
}

// Many definitions of one name (overloads) and of many names, and a set emptied for the next
// document.
TEST(TopicIds, ManyDefinitionsAndAnEmptiedSet) {
  TopicIds ids;
  std::string doc;
  // These take Run and Run_2 to Run_40. RUN_42 is still free and stays as written, so the three
  // definitions after it get 41, 43 and 44.
  for (int i = 0; i < 40; ++i) doc += "#{\\footnote Run}";
  doc += "#{\\footnote RUN_42}#{\\footnote run}#{\\footnote run}#{\\footnote run}";
  ids.Rewrite(doc);
  EXPECT_TRUE(doc.starts_with("#{\\footnote Run}#{\\footnote Run_2}#{\\footnote Run_3}")) << doc;
  EXPECT_TRUE(
      doc.ends_with("#{\\footnote Run_40}#{\\footnote RUN_42}#{\\footnote run_41}"
                    "#{\\footnote run_43}#{\\footnote run_44}"))
      << doc;
  for (int i = 0; i < 5000; ++i) ids.Define("Name" + std::to_string(i));
  EXPECT_FALSE(ids.IsFree("NAME4999"));
  EXPECT_TRUE(ids.IsFree("Name5000"));
  ids.Clear();
  EXPECT_TRUE(ids.IsFree("Name4999"));
  EXPECT_TRUE(ids.IsFree("Run"));
  std::string again = "#{\\footnote Run}#{\\footnote Run}";
  ids.Rewrite(again);
  EXPECT_EQ(again, "#{\\footnote Run}#{\\footnote Run_2}");
}

// The first ">" of "TBox<T>_Run>main" closes the "<" and is part of the name; the second one
// starts the window. The macro that begins with "!" and the nested group are not plain targets and
// come through unchanged.
TEST(TopicIds, JumpTargetsKeepTheirPrefixWindowAndFile) {
  TopicIds ids;
  std::string doc =
      "{\\uldb A}{\\v TBox<T>_Run>main}{\\uldb B}{\\v %TBox<T>@other.hlp}"
      "{\\uldb C}{\\cs18\\v\\cf5 !alink('TBox<T>_x',1)}{\\v {nested}}";
  ids.Rewrite(doc);
  EXPECT_EQ(doc,
            "{\\uldb A}{\\v TBox_T__Run>main}{\\uldb B}{\\v %TBox_T_@other.hlp}"
            "{\\uldb C}{\\cs18\\v\\cf5 !alink('TBox<T>_x',1)}{\\v {nested}}");
}

// The hidden target is replaced whole, its blank included, while the visible "** Align" stays.
TEST(TopicIds, JumpsRetargeted) {
  std::string other = "\\pard {\\uldb ** Align}{\\v TGauge_** Align}\\par";
  TopicIds::Retarget(other, "TControl_Align");
  EXPECT_EQ(other, "\\pard {\\uldb ** Align}{\\v TControl_Align}\\par");
}

}  // namespace

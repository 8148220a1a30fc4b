/*
 * Checks how keyword lists are split and how link targets resolve to topics. Short RTF bodies go
 * through the reader to become topics, an index takes them in, and jump targets are then resolved
 * against it. Answers are pairs of document number and topic number, both counted from zero.
 */
#include "rtf/Links.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ModelText.h"

using namespace scrivet;

namespace {

using Keywords = std::vector<std::string>;

TEST(Keywords, SplitAtSemicolonsTrimmedWithoutEmptyOnes) {
  // The extra parentheses keep the preprocessor from splitting the macro's arguments at the commas
  // inside the braces.
  EXPECT_EQ((Keywords{"Draw", "TShape.Draw", "a b"}),
            rtf::SplitKeywords(" Draw; TShape.Draw;;a b ;"));
  EXPECT_EQ(Keywords{}, rtf::SplitKeywords(" ; "));
}

struct ALinkCase {
  const char* macro;
  // No value means the macro is not an ALink call, while an empty list means a call without
  // keywords: "ALink" against "ALink()".
  std::optional<Keywords> keywords;
};

TEST(ALink, TakesTheKeywordsOfTheFirstArgumentInEveryQuoting) {
  // A comma ends the argument only outside quotes, so "a, b; c" in quotes gives "a, b" and "c". An
  // ALink inside another macro's argument does not count.
  const ALinkCase cases[] = {
      {R"(ALink("Txyz__Properties", 1))", Keywords{"Txyz__Properties"}},
      {"alink('Txyz_xx_example',1,'','example')", Keywords{"Txyz_xx_example"}},
      {"ALINK(`a;b', 1)", Keywords{"a", "b"}},
      {R"(ALink("a, b; c"))", Keywords{"a, b", "c"}},
      {"ALink(bare; word, 2)", Keywords{"bare", "word"}},
      {"  aLiNk ( 'x' )", Keywords{"x"}},
      {"ALink()", Keywords{}},
      {"KLink(x)", std::nullopt},
      {"ExecProgram(`ALink(x)')", std::nullopt},
      {"ALink", std::nullopt},
  };
  for (const ALinkCase& c : cases) EXPECT_EQ(c.keywords, rtf::ALinkKeywords(c.macro)) << c.macro;
}

std::vector<rtf::Topic> TopicsOf(const std::string& body) {
  return rtf::ReadTopics(rtf_test::ReadBody(body));
}

rtf::Link JumpTo(const std::string& target) {
  return rtf::ParseLinkTarget(target, false);
}

using Kind = rtf::Resolution::Kind;

TEST(LinkIndex, ResolvesJumpsWithoutRegardToCaseFirstDefinitionWins) {
  rtf::LinkIndex index;
  // Topic 1 repeats the name of topic 0 in another case and has a second name. Topic 3 has a
  // keyword but no context name.
  index.AddDocument(
      TopicsOf("#{\\footnote TShape}a\\page #{\\footnote tshape}#{\\footnote Other}b\\page "
               "#{\\footnote Third}A{\\footnote Key; More}c\\page A{\\footnote key}d\\page"));
  rtf::Resolution where = index.Resolve(JumpTo("TSHAPE"));
  EXPECT_EQ(Kind::Topic, where.kind);
  EXPECT_EQ((std::vector<rtf::TopicRef>{{0, 0}}), where.topics);
  EXPECT_EQ((std::vector<rtf::TopicRef>{{0, 1}}), index.Resolve(JumpTo("%other>main")).topics);
  EXPECT_EQ(Kind::Undefined, index.Resolve(JumpTo("Missing")).kind);
  EXPECT_EQ(Kind::OtherFile, index.Resolve(JumpTo("TShape@other.hlp")).kind);
  EXPECT_EQ(Kind::Macro, index.Resolve(JumpTo("!CloseWindow()")).kind);

  // Topic 2 matches both KEY and more, yet is listed once. The keywords keep the macro's spelling,
  // including one that finds nothing.
  rtf::Resolution alink = index.Resolve(JumpTo("!ALink(`KEY;more;none', 1)"));
  EXPECT_EQ(Kind::ALink, alink.kind);
  EXPECT_EQ((std::vector<rtf::TopicRef>{{0, 2}, {0, 3}}), alink.topics);
  EXPECT_EQ((Keywords{"KEY", "more", "none"}), alink.keywords);
  rtf::Resolution none = index.Resolve(JumpTo("!ALink(none)"));
  EXPECT_EQ(Kind::ALink, none.kind);
  EXPECT_TRUE(none.topics.empty());
}

TEST(LinkIndex, PrefersTheLinksOwnDocumentThenTheFirstAdded) {
  rtf::LinkIndex index;
  EXPECT_EQ(0u, index.AddDocument(TopicsOf("#{\\footnote TGauge}#{\\footnote Shared}a\\page")));
  EXPECT_EQ(1u, index.AddDocument(TopicsOf("#{\\footnote X}x\\page #{\\footnote TGAUGE}b\\page")));
  EXPECT_EQ(2u, index.AddDocument(TopicsOf("#{\\footnote Y}c\\page")));
  // Documents 0 and 1 both define this name, so the number passed in, that of the link's own
  // document, decides. Document 2 lacks it and gets the first added, document 0.
  EXPECT_EQ((rtf::TopicRef{1, 1}), index.FindContext("TGauge", 1));
  EXPECT_EQ((rtf::TopicRef{0, 0}), index.FindContext("TGauge", 0));
  EXPECT_EQ((rtf::TopicRef{0, 0}), index.FindContext("tgauge", 2));
  EXPECT_EQ((std::vector<rtf::TopicRef>{{0, 0}}), index.Resolve(JumpTo("shared"), 2).topics);
  EXPECT_EQ((rtf::TopicRef{2, 0}), index.FindContext("y", 0));
}

}  // namespace

#include "rtf/HelpTopics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModelText.h"

using namespace scrivet;

namespace {

using rtf::LinkKind;
using rtf_test::ReadBody;

std::vector<rtf::Topic> TopicsOf(const std::string& body) {
  return rtf::ReadTopics(ReadBody(body));
}

struct LinkCase {
  const char* name;
  std::string body;
  LinkKind kind;
  std::string hotspot;
  std::string context;
  std::string file = "";
  std::string window = "";
  bool no_colour = false;
  bool underline_only = false;
};
// Shows a case by its name in test listings.
void PrintTo(const LinkCase& c, std::ostream* os) {
  *os << c.name;
}

class HotspotTest : public testing::TestWithParam<LinkCase> {};

TEST_P(HotspotTest, FindsTheLinkAndItsTarget) {
  const LinkCase& c = GetParam();
  std::vector<rtf::Topic> topics = TopicsOf("x " + c.body + " y");
  ASSERT_EQ(1u, topics.size());
  ASSERT_EQ(1u, topics[0].links.size());
  const rtf::Link& link = topics[0].links[0];
  EXPECT_EQ(c.kind, link.kind);
  EXPECT_EQ(c.hotspot, link.hotspot);
  EXPECT_EQ(c.context, link.context);
  EXPECT_EQ(c.file, link.file);
  EXPECT_EQ(c.window, link.window);
  EXPECT_EQ(c.no_colour, link.no_colour);
  EXPECT_EQ(c.underline_only, link.underline_only);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HotspotTest,
    testing::Values(
        LinkCase{"jump", R"({\uldb Methods}{\v TShape_Methods})", LinkKind::Jump, "Methods",
                 "TShape_Methods"},
        LinkCase{"jump_by_strike", R"({\strike Go}{\v Target})", LinkKind::Jump, "Go", "Target"},
        LinkCase{"popup", R"({\ul Note}{\v Popup_Note})", LinkKind::Popup, "Note", "Popup_Note"},
        LinkCase{"macro", R"({\uldb Run}{\v !ExecProgram(`x')})", LinkKind::Macro, "Run",
                 "ExecProgram(`x')"},
        LinkCase{
            "example_link_of_the_generator",
            R"({\cs16\uldb\cf11 Example}{\cs18\v\cf5 !alink('TShape_Width_example',1,'','example')})",
            LinkKind::Macro, "Example", "alink('TShape_Width_example',1,'','example')"},
        LinkCase{"other_file", R"({\uldb Other}{\v ctx@other.hlp})", LinkKind::Jump, "Other", "ctx",
                 "other.hlp"},
        LinkCase{"window", R"({\uldb Win}{\v ctx>second})", LinkKind::Jump, "Win", "ctx", "",
                 "second"},
        LinkCase{"file_then_window", R"({\uldb Both}{\v ctx@o.hlp>w})", LinkKind::Jump, "Both",
                 "ctx", "o.hlp", "w"},
        LinkCase{"window_then_file", R"({\uldb Both}{\v ctx>w@o.hlp})", LinkKind::Jump, "Both",
                 "ctx", "o.hlp", "w"},
        LinkCase{"no_colour_prefix", R"({\uldb Plain}{\v %ctx})", LinkKind::Jump, "Plain", "ctx",
                 "", "", true, false},
        LinkCase{"underline_only_prefix", R"({\ul Pop}{\v *ctx})", LinkKind::Popup, "Pop", "ctx",
                 "", "", false, true},
        LinkCase{"bitmap_hotspot", R"({\uldb \{bmc go.bmp\}}{\v ctx})", LinkKind::Jump,
                 "{bmc go.bmp}", "ctx"},
        LinkCase{"hotspot_of_several_runs", R"({\uldb A}{\uldb\i B}{\v ctx})", LinkKind::Jump, "AB",
                 "ctx"},
        LinkCase{"hidden_text_of_several_runs", R"({\uldb A}{\v\cs18 ct}{\v x})", LinkKind::Jump,
                 "A", "ctx"},
        LinkCase{"hidden_inside_the_hotspot_group", R"({\uldb Go{\v Ctx}})", LinkKind::Jump, "Go",
                 "Ctx"}),
    [](const testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

TEST(Hotspots, NeedHotspotTextDirectlyBeforeTheHiddenText) {
  EXPECT_TRUE(TopicsOf(R"({\uldb A} {\v ctx})").at(0).links.empty());
  EXPECT_TRUE(TopicsOf(R"(plain{\v ctx})").at(0).links.empty());
  EXPECT_TRUE(TopicsOf(R"({\v ctx}{\uldb A})").at(0).links.empty());
  EXPECT_TRUE(TopicsOf(R"({\uldb A}\par{\v ctx})").at(0).links.empty());
}

TEST(Hotspots, GiveThePositionOfTheTarget) {
  rtf::Link link = TopicsOf("\r\n{\\uldb A}{\\v ctx}").at(0).links.at(0);
  EXPECT_EQ(2u, link.line);
  EXPECT_EQ(27u, link.offset);
}

TEST(Topics, ReadFootnotesByMark) {
  std::vector<rtf::Topic> topics = TopicsOf(
      "#{\\footnote  TShape_Draw }#{\\footnote Second}${\\footnote TShape.Draw method}"
      "K{\\footnote Draw; TShape.Draw;;}k{\\footnote low}A{\\footnote TShape_Draw_Example}"
      "+{\\footnote Shapes:0020}!{\\footnote CopyTopic()}>{\\footnote main}"
      "*{\\footnote tag}@{\\footnote comment}\r\n\\pard text\\par");
  ASSERT_EQ(1u, topics.size());
  const rtf::Topic& topic = topics[0];
  ASSERT_EQ(2u, topic.contexts.size());
  EXPECT_EQ("TShape_Draw", topic.contexts[0].name);
  EXPECT_EQ("Second", topic.contexts[1].name);
  EXPECT_EQ("TShape.Draw method", topic.title);
  EXPECT_EQ((std::vector<std::string>{"Draw", "TShape.Draw", "low"}), topic.keywords);
  EXPECT_EQ((std::vector<std::string>{"TShape_Draw_Example"}), topic.a_keywords);
  EXPECT_EQ("Shapes:0020", topic.browse);
  EXPECT_EQ((std::vector<std::string>{"CopyTopic()"}), topic.entry_macros);
  EXPECT_EQ("main", topic.window);
}

TEST(Topics, SplitAtPageAndSkipEmptyPages) {
  std::vector<rtf::Topic> topics = TopicsOf(
      "#{\\footnote One}\r\none\\par\r\n\\page\r\n"
      "\\page\r\n\\pard \\par\r\n\\page\r\n"
      "${\\footnote Two}\r\n{\\{bmc Published.bmp\\}}   {\\uldb Width}{\\v TShape_Width}\\par\r\n"
      "\\page\r\n");
  ASSERT_EQ(2u, topics.size());
  EXPECT_EQ("One", topics[0].contexts.at(0).name);
  EXPECT_EQ(0u, topics[0].page);
  EXPECT_EQ(1u, topics[0].line);
  EXPECT_TRUE(topics[1].contexts.empty());
  EXPECT_EQ("Two", topics[1].title);
  EXPECT_EQ(3u, topics[1].page);
  EXPECT_EQ(7u, topics[1].line);
  EXPECT_EQ((std::vector<std::string>{"Published.bmp"}), topics[1].bitmaps);
  EXPECT_EQ("TShape_Width", topics[1].links.at(0).context);
}

}  // namespace

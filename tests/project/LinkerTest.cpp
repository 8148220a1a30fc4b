// Linking hand-written documents: context strings made valid and unique, jumps sent to their
// definition, dangling hotspots made plain text, everything else copied byte for byte.

#include "project/Linker.h"

#include <gtest/gtest.h>

#include "DocAssert.h"
#include "project/Contents.h"
#include "rtf/HelpTopics.h"
#include "rtf/Reader.h"

namespace scrivet::project {
namespace {

// Input and expected bodies go through the same wrapper, so a difference found in a comparison
// lies in the body.
std::string Rtf(const std::string& body) {
  return "{\\rtf1\\ansi\r\n" + body + "}";
}

// The position of a body is its place in the input order, which decides who keeps a context string
// defined twice. The outline stays empty here; a test about lists has to fill it in itself.
std::vector<UnitDocument> Units(const std::vector<std::string>& bodies) {
  std::vector<UnitDocument> units;
  for (size_t i = 0; i < bodies.size(); ++i) {
    UnitDocument unit;
    unit.unit_name = "U" + std::to_string(i + 1);
    unit.file_name = unit.unit_name + "_gen.rtf";
    unit.bytes = Rtf(bodies[i]);
    units.push_back(std::move(unit));
  }
  return units;
}

// One project per case: expected[i] is the body of documents[i] after linking, so both lists need
// the same length.
struct LinkCase {
  const char* name;
  std::vector<std::string> documents;
  std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LinkCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const LinkCase& c, std::ostream* os) {
  *os << c.name;
}

class LinkEdits : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkEdits, RewritesOnlyContextStringsAndTargets) {
  const LinkCase& c = GetParam();
  const Project project = LinkProject("P", Units(c.documents));
  // Stops the test on a mismatch, since the loop below indexes the documents by the expected
  // count.
  ASSERT_EQ(project.documents.size(), c.expected.size());
  for (size_t i = 0; i < c.expected.size(); ++i) {
    EXPECT_DOC_EQ(Rtf(c.expected[i]), project.documents[i].Linked()) << "document " << i + 1;
  }
}

const LinkCase kLinkCases[] = {
    {"GenericNamesBecomeUnderscores",
     {"#{\\footnote TEnumerator<T>}T\\par {\\uldb T}{\\v TEnumerator<T>}\\page\r\n"},
     {"#{\\footnote TEnumerator_T_}T\\par {\\uldb T}{\\v TEnumerator_T_}\\page\r\n"}},
    {"EscapesCountAsOneCharacter",
     {"#{\\footnote A\\{B\\'fcC\\u1055?D E}T\\par {\\uldb T}{\\v A\\{B\\'fcC\\u1055?D "
      "E}\\page\r\n"},
     {"#{\\footnote A_B_C_D_E}T\\par {\\uldb T}{\\v A_B_C_D_E}\\page\r\n"}},
    {"DirectiveInAName",
     {"#{\\footnote TControl_Disable\\{$IFDEF}T\\par {\\uldb T}{\\v TControl_Disable\\{$IFDEF>main}"
      "\\page\r\n"},
     {"#{\\footnote TControl_Disable__IFDEF}T\\par {\\uldb T}{\\v TControl_Disable__IFDEF>main}"
      "\\page\r\n"}},
    {"PrefixAndSuffixStay",
     {"#{\\footnote A<B>}T\\par {\\uldb x}{\\v %A<B>>main} {\\ul y}{\\v *A<B>} {\\uldb z}"
      "{\\v F<G>@other.hlp}\\page\r\n"},
     {"#{\\footnote A_B_}T\\par {\\uldb x}{\\v %A_B_>main} {\\ul y}{\\v *A_B_} {\\uldb z}"
      "{\\v F_G_@other.hlp}\\page\r\n"}},
    {"DuplicatesGetTheSmallestFreeSuffixLetterCaseIgnored",
     {"#{\\footnote Foo}A\\page\r\n#{\\footnote Foo_2}B\\page\r\n#{\\footnote foo}C\\page\r\n",
      "#{\\footnote FOO}D\\page\r\n"},
     {"#{\\footnote Foo}A\\page\r\n#{\\footnote Foo_2}B\\page\r\n#{\\footnote foo_3}C\\page\r\n",
      "#{\\footnote FOO_4}D\\page\r\n"}},
    {"ASuffixTakenInAnotherLetterCaseIsNotGivenTwice",
     {"#{\\footnote Foo}A\\page\r\n#{\\footnote foo_2}B\\page\r\n#{\\footnote FOO}C\\page\r\n"},
     {"#{\\footnote Foo}A\\page\r\n#{\\footnote foo_2}B\\page\r\n#{\\footnote FOO_3}C\\page\r\n"}},
    {"TheLaterOfTwoStringsWithOneHashTakesASuffix",
     {"#{\\footnote ZXOR.0WS}A\\page\r\n",
      "#{\\footnote oehtx7k29h0}B\\par {\\uldb x}{\\v OEHTX7K29H0}\\page\r\n"},
     {"#{\\footnote ZXOR.0WS}A\\page\r\n",
      "#{\\footnote oehtx7k29h0_2}B\\par {\\uldb x}{\\v oehtx7k29h0_2}\\page\r\n"}},
    {"JumpsGoToTheirOwnDocumentFirstThenTheFirstInInputOrder",
     {"#{\\footnote X}A\\par {\\uldb x}{\\v X}\\page\r\n",
      "#{\\footnote X}B\\par {\\uldb x}{\\v x}\\page\r\n",
      "#{\\footnote C}C\\par {\\uldb x}{\\v X}\\page\r\n"},
     {"#{\\footnote X}A\\par {\\uldb x}{\\v X}\\page\r\n",
      "#{\\footnote X_2}B\\par {\\uldb x}{\\v X_2}\\page\r\n",
      "#{\\footnote C}C\\par {\\uldb x}{\\v X}\\page\r\n"}},
    {"DanglingHotspotsBecomePlainText",
     {"#{\\footnote A}A\\par {\\uldb Foo}{\\v Nowhere} {\\cs16\\uldb\\cf11 Ex}{\\cs18\\v\\cf5 "
      "Gone>main}"
      " {\\ul\\b pop}{\\v Lost} {\\strike s}{\\v Off}\\page\r\n"},
     {"#{\\footnote A}A\\par {Foo} {\\cs16\\cf11 Ex} {\\b pop} {s}\\page\r\n"}},
    {"HiddenTextWithoutAGroupOfItsOwn",
     {"#{\\footnote A}A\\par \\uldb Foo\\uldb0\\v Nowhere\\v0  rest\\page\r\n"},
     {"#{\\footnote A}A\\par Foo\\uldb0\\v \\v0  rest\\page\r\n"}},
    {"MacrosAndOtherHelpFilesStay",
     {"#{\\footnote A}A{\\footnote x<y>}A\\par {\\uldb E}{\\v !ALink(\"x<y>\", 1)} {\\uldb "
      "F}{\\v Far@other.hlp} {\\uldb B}{\\v !Back()}\\page\r\n"},
     {"#{\\footnote A}A{\\footnote x<y>}A\\par {\\uldb E}{\\v !ALink(\"x<y>\", 1)} {\\uldb "
      "F}{\\v Far@other.hlp} {\\uldb B}{\\v !Back()}\\page\r\n"}},
    {"AKeywordsOfALaterDocumentTakeASuffixInItsOwnALinks",
     {"#{\\footnote A}A{\\footnote T__Methods}A\\par {\\uldb M}{\\v !ALink(\"T__Methods\", 1)}"
      "\\page\r\n",
      "#{\\footnote B}A{\\footnote t__methods;Other}B\\par {\\uldb M}{\\v !ALink(`T__Methods', "
      "1)} {\\uldb N}{\\v !ALink(\"Other\", 1)}\\page\r\n"},
     {"#{\\footnote A}A{\\footnote T__Methods}A\\par {\\uldb M}{\\v !ALink(\"T__Methods\", 1)}"
      "\\page\r\n",
      "#{\\footnote B}A{\\footnote t__methods_2;Other}B\\par {\\uldb M}{\\v "
      "!ALink(`T__Methods_2', 1)} {\\uldb N}{\\v !ALink(\"Other\", 1)}\\page\r\n"}},
    {"AnALinkThatFindsNothingBecomesPlainText",
     {"#{\\footnote A}A\\par {\\uldb E}{\\v !ALink(\"Nowhere;Neither\", 1)}\\page\r\n"},
     {"#{\\footnote A}A\\par {E}\\page\r\n"}},
    {"BlanksAroundATargetAreNoPartOfIt",
     {"#{\\footnote  __Contents}A\\par {\\uldb U}{\\v  __Contents}\\page\r\n"},
     {"#{\\footnote  __Contents}A\\par {\\uldb U}{\\v __Contents}\\page\r\n"}},
};

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LinkEdits, ::testing::ValuesIn(kLinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The second document defines x again, so it becomes x_2, and its jump to X stays within the
// document. The first document's jumps give one of each kind: X within, Y across, Gone made plain.
// The macro is not counted as a jump, which leaves 4 = 2 + 1 + 1.
TEST(LinkStatsTest, CountsWhatLinkingDid) {
  const Project project = LinkProject(
      "P", Units({"#{\\footnote X}A\\par {\\uldb a}{\\v X}{\\uldb b}{\\v Y}{\\uldb c}{\\v Gone}"
                  "{\\uldb m}{\\v !Macro()}\\page\r\n",
                  "#{\\footnote Y}#{\\footnote x}B\\par {\\uldb d}{\\v X}\\page\r\n"}));
  const LinkStats& s = project.stats;
  EXPECT_EQ(s.topics, 3u);  // the contents topic counts
  EXPECT_EQ(s.jumps, 4u);
  EXPECT_EQ(s.within_document, 2u);
  EXPECT_EQ(s.across_documents, 1u);
  EXPECT_EQ(s.made_plain, 1u);
  EXPECT_EQ(s.ids_made_unique, 1u);
  // Two # footnotes on one page give one topic with two ids, in the order they were written. Only
  // the one that collides is renamed.
  EXPECT_EQ(project.documents[1].topics[0].ids, (std::vector<std::string>{"Y", "x_2"}));
}

// A list that lists nothing goes with its page when its bytes are a whole page; the jumps to
// it become plain text and the pages after it move up. Bytes that are no whole page stay.
TEST(EmptyListTest, ALeftOutListTakesItsPageAndItsLinks) {
  using Part = generator::HelpOutlinePart;
  const std::string body =
      "#{\\footnote A}A\\par {\\uldb L}{\\v A__Methods}\\page\r\n#{\\footnote "
      "A__Methods}Methods\\page\r\n#{\\footnote B}B\\page\r\n";
  for (const bool whole_page : {true, false}) {
    SCOPED_TRACE(whole_page ? "whole page" : "part of a page");
    std::vector<UnitDocument> units = Units({body});
    // The offsets are searched in the wrapped bytes, not in the body, because the header moves
    // everything along. They must be taken before the units are moved into LinkProject.
    const std::string& bytes = units[0].bytes;
    // The whole-page range starts at the page break before the list and ends before the one after
    // it, so cutting it leaves one break between A and B. The other range starts after the first
    // break; cutting that would leave two breaks in a row and an empty page.
    const size_t list = whole_page ? bytes.find("\\page\r\n#{\\footnote A__Methods")
                                   : bytes.find("#{\\footnote A__Methods");
    const size_t end = bytes.find("\\page\r\n#{\\footnote B}");
    Part part;
    part.kind = Part::Kind::MemberList;
    part.begin = list;
    part.end = end;
    part.name = part.kind_text = "Methods";
    // No entry is recorded inside the range of the list, which is what makes it count as empty.
    units[0].outline.parts = {Part{}, part};
    const Project project = LinkProject("P", std::move(units));
    const LinkedDocument& doc = project.documents[0];
    if (whole_page) {
      EXPECT_DOC_EQ(Rtf("#{\\footnote A}A\\par {L}\\page\r\n#{\\footnote B}B\\page\r\n"),
                    doc.Linked());
      ASSERT_EQ(doc.topics.size(), 2u);
      EXPECT_EQ(doc.topics[1].ids, std::vector<std::string>{"B"});
      // Pages count from 0: B was on page 2 and moves up to 1 when the list's page goes.
      EXPECT_EQ(doc.topics[1].page, 1u);
      EXPECT_EQ(project.stats.lists_left_out, 1u);
      EXPECT_FALSE(project.Find("A__Methods"));
    } else {
      // The jump to A__Methods stays as well, since its topic is still there.
      EXPECT_DOC_EQ(Rtf(body), doc.Linked());
      EXPECT_EQ(doc.topics.size(), 3u);
      EXPECT_EQ(project.stats.lists_left_out, 0u);
    }
  }
}

TEST(ProjectModelTest, FindsTopicsByIdAndResolvesLinks) {
  const Project project = LinkProject(
      "My Help", Units({"#{\\footnote X}${\\footnote The X}A\\par {\\uldb b}{\\v y}\\page\r\n",
                        "#{\\footnote Y}${\\footnote The Y}B\\page\r\n"}));
  // The id is built from the project name, with the blank turned into an underscore.
  EXPECT_EQ(project.contents_id, "My_Help__Project");
  ASSERT_TRUE(project.Find("my_help__project"));
  // The contents topic is in none of the unit documents, so its reference carries
  // kContentsDocument in place of a document index.
  EXPECT_EQ(project.Find("MY_HELP__PROJECT")->document, kContentsDocument);
  ASSERT_TRUE(project.Find("x"));
  EXPECT_EQ(project.Topic(*project.Find("x")).title, "The X");
  // A link is read from the linked bytes and followed by its context string.
  const std::vector<rtf::Topic> topics =
      rtf::ReadTopics(rtf::ReadDocument(project.documents[0].Linked()));
  ASSERT_EQ(topics.size(), 1u);
  const rtf::Link& link = topics[0].links.at(0);
  // The source has a lower-case y; linking wrote the definition's spelling into the bytes.
  EXPECT_EQ(link.context, "Y");
  ASSERT_TRUE(project.Find(link.context));
  EXPECT_EQ(*project.Find(link.context), (TopicRef{1, 0}));
  EXPECT_FALSE(project.Find("Nowhere"));
}

// A title that breaks its line stays on one line of the contents file: the compiler reads a
// line per entry.
TEST(ContentsFileTest, ATitleWithALineBreakGivesOneLine) {
  Project project =
      LinkProject("P", Units({"#{\\footnote X}${\\footnote Two\\line Lines}A\\page\r\n"}));
  const ProjectTopic& topic = project.documents[0].topics[0];
  // The entries are set by hand so that only the writing of the file is tested. The first has no
  // id and gives a heading without "="; the second gives title=id, with the line break of the
  // title turned into a blank.
  project.contents = {{1, "U1", "", std::nullopt}, {2, topic.title, "X", TopicRef{0, 0}}};
  EXPECT_EQ(ContentsFileText(project), ":Base P.hlp>main\r\n:Title P\r\n1 U1\r\n2 Two Lines=X\r\n");
}

}  // namespace
}  // namespace scrivet::project

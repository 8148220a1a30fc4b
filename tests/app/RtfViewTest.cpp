// The formatted view: documents generated from the example units, and small documents that
// show one rule each.
#include <QApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include "AppFixture.h"
#include "app/RtfDocumentBuilder.h"
#include "app/RtfView.h"
#include "generator/Help_Parser.h"
#include "platform/Text.h"
#include "rtf/HelpTopics.h"
#include "rtf/Reader.h"

using namespace scrivet::components;
using namespace scrivet::generator;
using namespace scrivet::app;
using namespace scrivet::rtfview;

namespace scrivet::app_testing {
namespace {

// Every fragment's anchor target, in order.
std::vector<QString> Hrefs(const QTextDocument& doc) {
  std::vector<QString> hrefs;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (format.isAnchor() && !format.anchorHref().isEmpty()) hrefs.push_back(format.anchorHref());
    }
  }
  return hrefs;
}

class GeneratedDocumentTest : public AppTest, public ::testing::WithParamInterface<const char*> {
 protected:
  std::string Generate(const std::string& unit) {
    dir.Write("HelpParse.ini", Settings());
    TqvINI_File ini(nullptr);
    ini.SetFilename(dir.File("HelpParse.ini"));
    ini.LoadFile();
    THelp_Parser parser(nullptr);
    parser.ini_Parmeters = &ini;
    parser.SetBaseFolder(dir.Path());
    platform::StringList lines;
    lines.SetText(SourceFile("examples/" + unit));
    std::string text = parser.GenerateHelp(lines);
    template_folder_ = parser.TemplateFolder();
    return text;
  }
  std::string template_folder_;
};

TEST_P(GeneratedDocumentTest, ShowsNoHiddenTextAndFollowsItsLinks) {
  const std::string text = Generate(GetParam());
  ASSERT_FALSE(text.empty());
  ASSERT_TRUE(Errors().empty());
  const rtf::Document model = rtf::ReadDocument(text);
  const std::vector<rtf::Topic> topics = rtf::ReadTopics(model);
  ASSERT_GT(topics.size(), 2u);

  TRtfView view;
  view.resize(500, 300);
  view.show();
  view.SetRtf(text, {template_folder_});
  const QString shown = view.toPlainText();

  // Neither footnotes nor hidden targets are on the screen.
  for (const rtf::Page& page : model.pages) {
    for (const rtf::Footnote& note : page.footnotes) {
      if (note.mark == "A" || note.mark == "+") {
        EXPECT_FALSE(shown.contains(QString::fromStdString(note.text).trimmed())) << note.text;
      }
    }
  }
  EXPECT_FALSE(shown.contains("!ALink", Qt::CaseInsensitive));
  // What is shown is exactly the text of the runs that are not hidden (blanks aside), bitmaps
  // being pictures.
  QString visible;
  for (const rtf::Page& page : model.pages) {
    for (const rtf::Paragraph& paragraph : page.paragraphs) {
      for (const rtf::Run& run : paragraph.runs) {
        if (!run.format.hidden && run.kind == rtf::Run::Kind::Text) {
          visible += QString::fromStdString(run.text);
        }
      }
    }
  }
  const auto squeeze = [](QString text) {
    text.remove(QChar(0x200B)).remove(QChar::ObjectReplacementCharacter);
    return text.simplified().remove(' ');
  };
  EXPECT_EQ(squeeze(shown), squeeze(visible));
  EXPECT_FALSE(shown.contains("{bm"));
  EXPECT_FALSE(shown.contains("\\"));

  // Each link leads where the topics say, found here on their own: the first topic defining
  // the context (letter case ignored) or, for an example macro, holding the keyword in its A
  // footnote. The lists' entries of redeclared properties have no topic and lead nowhere.
  const auto first_page = [&](const std::string& name, bool keyword) {
    for (const rtf::Topic& topic : topics) {
      if (keyword) {
        for (const std::string& k : topic.a_keywords) {
          if (platform::SameText(k, name)) return static_cast<int>(topic.page);
        }
      } else {
        for (const rtf::ContextDefinition& context : topic.contexts) {
          if (platform::SameText(context.name, name)) return static_cast<int>(topic.page);
        }
      }
    }
    return -1;
  };
  std::vector<rtf::Link> expected_links;
  for (const rtf::Topic& topic : topics) {
    expected_links.insert(expected_links.end(), topic.links.begin(), topic.links.end());
  }
  const rtfview::BuildResult& built = view.Built();
  ASSERT_EQ(built.links.size(), expected_links.size());
  EXPECT_EQ(Hrefs(*view.document()).size(), built.links.size());
  int followed_down = 0;
  int examples = 0;
  for (size_t i = 0; i < built.links.size(); ++i) {
    const rtf::Link& expected = expected_links[i];
    const rtfview::BuiltLink& link = built.links[i];
    SCOPED_TRACE(expected.target);
    int page = -1;
    if (expected.kind == rtf::LinkKind::Macro) {
      const std::vector<std::string> keywords = rtfview::ALinkKeywords(expected.context);
      ASSERT_EQ(keywords.size(), 1u);
      page = first_page(keywords[0], true);
      EXPECT_GE(page, 0);
      ++examples;
    } else {
      page = first_page(expected.context, false);
      if (expected.context.find("** ") == std::string::npos) {
        EXPECT_GE(page, 0);
      }
    }
    EXPECT_EQ(rtfview::LinkedPage(link.href), page);
    if (page < 0) continue;
    view.verticalScrollBar()->setValue(0);
    emit view.anchorClicked(link.href);
    EXPECT_EQ(view.textCursor().position(), built.page_starts[page]);
    if (view.verticalScrollBar()->value() > 0) ++followed_down;
  }
  EXPECT_GT(examples, 0);
  EXPECT_GT(followed_down, 0);
}

INSTANTIATE_TEST_SUITE_P(Examples, GeneratedDocumentTest,
                         ::testing::Values("Gauges.pas", "Inventory.pas", "TextFilters.pp"));

struct LinkCase {
  const char* name;
  const char* hotspot;  // the link's text in the body of topic 0
  int page;             // where it leads, -1: nowhere
  const char* tooltip;  // a part of the tooltip
};

TEST_F(AppTest, LinksLeadWhereTheHelpReaderGoes) {
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
      "#{\\footnote Start}\\pard Jump {\\uldb Second}{\\v SECOND_topic} "
      "Popup {\\ul Pop}{\\v second_TOPIC} Window {\\uldb Win}{\\v second_topic>main} "
      "Strike {\\strike Struck}{\\v Third} "
      "Far {\\uldb Other}{\\v Start@other.hlp} Ex {\\uldb Example}{\\v !ALink(`Kw_Two', 1)} "
      "Macro {\\uldb Run}{\\v !ExecProgram(\"x\")} Lost {\\uldb Nowhere}{\\v no_such}\\par\\page "
      "#{\\footnote Second_Topic}\\pard Second body\\par\\page "
      "#{\\footnote Third}#{\\footnote second_topic}A{\\footnote kw_one;KW_TWO}"
      "\\pard Third body\\par\\page}";
  const LinkCase cases[] = {
      {"jump, any letter case", "Second", 1, "SECOND_topic"},
      {"popup", "Pop", 1, "second_TOPIC"},
      {"window", "Win", 1, "second_topic"},
      {"struck out", "Struck", 2, "Third"},
      {"other help file", "Other", -1, "other.hlp"},
      {"example macro", "Example", 2, "Kw_Two"},
      {"other macro", "Run", -1, "ExecProgram"},
      {"unknown context", "Nowhere", -1, "no_such"},
  };
  TRtfView view;
  view.SetRtf(rtf, {});
  const rtfview::BuildResult& built = view.Built();
  ASSERT_EQ(built.links.size(), std::size(cases));
  const QString text = view.toPlainText();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const LinkCase& c = cases[i];
    SCOPED_TRACE(c.name);
    const rtfview::BuiltLink& link = built.links[i];
    QTextCursor cursor(view.document());
    cursor.setPosition(link.start);
    cursor.setPosition(link.end, QTextCursor::KeepAnchor);
    EXPECT_EQ(cursor.selectedText(), c.hotspot);
    EXPECT_EQ(rtfview::LinkedPage(link.href), c.page);
    EXPECT_TRUE(link.tooltip.contains(c.tooltip)) << link.tooltip.toStdString();
    EXPECT_EQ(view.FollowLink(link.href), c.page >= 0);
  }
  EXPECT_FALSE(text.contains("SECOND_topic"));
  EXPECT_FALSE(text.contains("kw_one"));
  EXPECT_FALSE(text.contains("ExecProgram"));
  EXPECT_TRUE(text.contains("Second body"));
}

TEST_F(AppTest, EachTopicEndsInASeparator) {
  QTextDocument doc;
  const rtfview::BuildResult built = rtfview::BuildDocumentFromRtf(
      "{\\rtf1 #{\\footnote a}One\\par\\page #{\\footnote b}Two\\par\\page}", {}, doc);
  int rules = 0;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    if (block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) ++rules;
  }
  EXPECT_EQ(rules, 2);
  ASSERT_GE(built.page_starts.size(), 2u);
  EXPECT_EQ(built.page_starts[0], 0);
  EXPECT_LT(built.page_starts[0], built.page_starts[1]);
}

TEST_F(AppTest, BitmapsFromTheFoldersOrAPlaceholder) {
  const std::string folder = dir.Path() + "bitmaps/";
  dir.Write("bitmaps/found.bmp", SourceFile("templates/Published.bmp"));
  QTextDocument doc;
  rtfview::BuildDocumentFromRtf("{\\rtf1 \\{bmc FOUND.BMP\\} and \\{bml missing.bmp\\}\\par}",
                                rtfview::BuildOptions{{dir.Path() + "none/", folder}}, doc);
  std::vector<QImage> images;
  std::vector<QString> tooltips;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (!format.isImageFormat()) continue;
      const QVariant image =
          doc.resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()));
      images.push_back(image.value<QImage>());
      tooltips.push_back(format.toolTip());
    }
  }
  ASSERT_EQ(images.size(), 2u);
  const QImage expected(QString::fromStdString(folder + "found.bmp"));
  ASSERT_FALSE(expected.isNull());
  EXPECT_EQ(images[0].size(), expected.size());
  EXPECT_FALSE(images[1].isNull());  // the placeholder
  EXPECT_EQ(tooltips, (std::vector<QString>{"FOUND.BMP", "missing.bmp"}));
  EXPECT_FALSE(doc.toPlainText().contains("bm"));
}

TEST_F(AppTest, MalformedRtfShowsWhatCanBeRead) {
  const std::string deep(100000, '{');
  const std::string cases[] = {
      "",
      "plain text, no RTF",
      "{\\rtf1 unclosed {\\b bold",
      "{\\rtf1 }}}}} stray closers \\par}",
      "{\\rtf1 " + deep + "deep",
      "{\\rtf1 \\fs999999999 huge \\li-99999999 \\fi99999999 indent \\cf77 colour \\f12345 font}",
      "{\\rtf1 {\\uldb} {\\v} {\\ul x}{\\v } {\\uldb y}{\\v !ALink(} {\\uldb z}{\\v "
      "@}\\page\\page}",
      std::string("{\\rtf1 \0\x01\xFF\\'zz\\u-1? \\u999999999?}", 34),
  };
  for (const std::string& rtf : cases) {
    SCOPED_TRACE(rtf.substr(0, 60));
    TRtfView view;
    view.SetRtf(rtf, {});
    EXPECT_GE(view.document()->characterCount(), 1);
  }
  TRtfView view;
  view.SetRtf("{\\rtf1 unclosed {\\b bold", {});
  EXPECT_TRUE(view.toPlainText().contains("bold"));
}

TEST(ALinkMacro, Keywords) {
  EXPECT_EQ(rtfview::ALinkKeywords("ALink(`a_b', 1)"), std::vector<std::string>{"a_b"});
  EXPECT_EQ(rtfview::ALinkKeywords(" alink ( \"x; y\" , 1, \"\", \"w\")"),
            (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(rtfview::ALinkKeywords("ALink(plain)"), std::vector<std::string>{"plain"});
  EXPECT_TRUE(rtfview::ALinkKeywords("KLink(a)").empty());
  EXPECT_TRUE(rtfview::ALinkKeywords("ALink").empty());
}

}  // namespace
}  // namespace scrivet::app_testing

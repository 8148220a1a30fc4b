// The formatted view: documents generated from the example units, and small documents that
// show one rule each.
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QToolTip>

#include "AppFixture.h"
#include "app/LinkTargets.h"
#include "app/RtfDocumentBuilder.h"
#include "app/RtfView.h"
#include "generator/Help_Parser.h"
#include "platform/Text.h"
#include "rtf/HelpTopics.h"
#include "rtf/Links.h"
#include "rtf/Reader.h"

namespace scrivet::app_testing {
namespace {

// Every fragment's anchor target, in order.
std::vector<QString> Hrefs(const QTextDocument& doc) {
  std::vector<QString> hrefs;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    // Qt starts a new fragment where the character format changes, so a hotspot with mixed
    // formatting would give its target more than once. Comparing the number of targets with the
    // number of links rests on each hotspot being one fragment.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      // An anchor may have a name but no target, so the target is checked as well as the anchor
      // flag.
      if (format.isAnchor() && !format.anchorHref().isEmpty()) hrefs.push_back(format.anchorHref());
    }
  }
  return hrefs;
}

// The parameter is the name of an example unit. Deriving from AppTest brings in the folder and the
// scripted message boxes, so errors raised while generating can be checked without a window.
class GeneratedDocumentTest : public AppTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // Runs the generator as far as the RTF text, with no form involved. The parser gets a pointer to
  // the settings, so they are declared first and outlive it. The template folder is copied to the
  // member before the parser goes, since the view needs it afterwards to find the bitmaps.
  std::string Generate(const std::string& unit) {
    dir.Write("HelpParse.ini", Settings());
    components::TqvINI_File ini(nullptr);
    ini.SetFilename(dir.File("HelpParse.ini"));
    ini.LoadFile();
    generator::THelp_Parser parser(nullptr);
    parser.ini_Parmeters = &ini;
    parser.SetBaseFolder(dir.Path());
    platform::StringList lines;
    lines.SetText(SourceFile("examples/" + unit));
    std::string text = parser.GenerateHelp(lines);
    template_folder_ = parser.TemplateFolder();
    return text;
  }
  // Empty until Generate has run, so a test must generate before it hands this folder to a view.
  std::string template_folder_;
};

TEST_P(GeneratedDocumentTest, ShowsNoHiddenTextAndFollowsItsLinks) {
  const std::string text = Generate(GetParam());
  ASSERT_FALSE(text.empty());
  ASSERT_TRUE(Errors().empty());
  // The expectations come from reading the same text directly with the RTF reader, and the view is
  // then held against this model.
  const rtf::Document model = rtf::ReadDocument(text);
  const std::vector<rtf::Topic> topics = rtf::ReadTopics(model);
  ASSERT_GT(topics.size(), 2u);

  RtfView view;
  // The view is kept small so that the topics don't fit into it at once. Otherwise no link would
  // have to scroll, and the count of links followed downwards would stay at zero.
  view.resize(500, 300);
  view.show();
  view.SetRtf(text, {template_folder_});
  view.WaitForBuild();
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
        // Hidden runs hold the targets of links. Runs of other kinds, such as bitmaps, have no
        // letters to expect on the screen, so they are passed over too.
        if (!run.format.hidden && run.kind == rtf::Run::Kind::Text) {
          visible += QString::fromStdString(run.text);
        }
      }
    }
  }
  const auto squeeze = [](QString text) {
    // Qt puts this character into the plain text in place of a picture, and the model's text has
    // nothing to match it.
    text.remove(QChar::ObjectReplacementCharacter);
    // simplified() turns line ends and runs of blanks into single blanks, which are then removed:
    // "One\nTwo" and "One Two" both become "OneTwo". The comparison is thus about the letters and
    // their order, not about layout.
    return text.simplified().remove(' ');
  };
  EXPECT_EQ(squeeze(shown), squeeze(visible));
  EXPECT_FALSE(shown.contains("{bm"));
  // No control word shows: a backslash only where the text itself has one (a description
  // may quote one).
  EXPECT_EQ(shown.count('\\'), visible.count('\\'));

  // Each link leads where the topics say, found here on their own: the first topic defining
  // the context (letter case ignored) or, for an example macro, every topic holding the keyword
  // in its A footnote. The lists' entries of redeclared properties have no topic and lead
  // nowhere.
  const auto pages_of = [&](const std::string& name, bool keyword) {
    std::vector<size_t> pages;
    for (const rtf::Topic& topic : topics) {
      if (keyword) {
        for (const std::string& k : topic.a_keywords) {
          if (platform::SameText(k, name)) pages.push_back(topic.page);
        }
      } else {
        for (const rtf::ContextDefinition& context : topic.contexts) {
          // The test for an empty list keeps the first topic that defines a context and ignores
          // later ones. The keyword branch above has no such test, because an example macro may
          // lead to several topics.
          if (platform::SameText(context.name, name) && pages.empty()) {
            pages.push_back(topic.page);
          }
        }
      }
    }
    return pages;
  };
  // Taken topic by topic, the links are in document order, the order in which the view lists its
  // own. The loop pairs them by index, so the sizes are asserted first.
  std::vector<rtf::Link> expected_links;
  for (const rtf::Topic& topic : topics) {
    expected_links.insert(expected_links.end(), topic.links.begin(), topic.links.end());
  }
  const rtfview::BuildResult& built = view.Built();
  ASSERT_EQ(built.links.size(), expected_links.size());
  EXPECT_EQ(Hrefs(*view.document()).size(), built.links.size());
  // The two counters guard against a loop that passes without having tried what matters: at the
  // end there must have been an example macro and a link that really scrolled.
  int followed_down = 0;
  int examples = 0;
  for (size_t i = 0; i < built.links.size(); ++i) {
    const rtf::Link& expected = expected_links[i];
    const rtfview::BuiltLink& link = built.links[i];
    SCOPED_TRACE(expected.target);
    std::vector<size_t> pages;
    if (expected.kind == rtf::LinkKind::Macro) {
      // A macro that can't be read as an ALink gives an empty list here, and the assertion that
      // follows stops the test. The generator is expected to write one keyword per macro.
      const std::vector<std::string> keywords =
          rtf::ALinkKeywords(expected.context).value_or(std::vector<std::string>{});
      ASSERT_EQ(keywords.size(), 1u);
      pages = pages_of(keywords[0], true);
      EXPECT_FALSE(pages.empty());
      ++examples;
    } else {
      pages = pages_of(expected.context, false);
      // Contexts containing "** " are the entries that may lack a topic. For another target an
      // empty result means a broken link in the generated help.
      if (expected.context.find("** ") == std::string::npos) {
        EXPECT_FALSE(pages.empty());
      }
    }
    EXPECT_EQ(view.Resolve(link.href).pages, pages);
    if (pages.empty()) continue;
    // Going back to the top before each link makes a scroll value above zero the work of this link
    // and not a leftover of the one before.
    view.verticalScrollBar()->setValue(0);
    emit view.anchorClicked(link.href);
    if (pages.size() > 1) {
      // Several topics: their titles are offered instead.
      EXPECT_EQ(view.TopicMenu()->actions().size(), static_cast<qsizetype>(pages.size()));
      // The menu stays open until it is closed, and it would still be there while the next link is
      // tried.
      view.TopicMenu()->close();
      continue;
    }
    // page_starts counts from the beginning of the whole document, the cursor from the beginning
    // of what is shown. They can be compared directly as long as the view shows the document from
    // its first page.
    EXPECT_EQ(view.textCursor().position(), built.page_starts[pages[0]]);
    if (view.verticalScrollBar()->value() > 0) ++followed_down;
  }
  EXPECT_GT(examples, 0);
  EXPECT_GT(followed_down, 0);
}

// A unit added here has to produce more than two topics, an example macro and a link that scrolls
// down, or the checks in the test fail for it.
INSTANTIATE_TEST_SUITE_P(Examples, GeneratedDocumentTest,
                         ::testing::Values("Gauges.pas", "Inventory.pas", "TextFilters.pp"));

// The rows are matched with the links of the document by index, so they must stand in the order in
// which the hotspots appear in topic 0.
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
  // second_topic is defined by topics 1 and 2, and the first one counts, so three spellings of it
  // lead to 1. The window name after ">" plays no part in the search. Kw_Two is found in topic 2,
  // whose footnote lists two keywords parted by a semicolon. A target in another help file,
  // another macro and an unknown name lead nowhere.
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
  RtfView view;
  view.SetRtf(rtf, {});
  view.WaitForBuild();
  const rtfview::BuildResult& built = view.Built();
  ASSERT_EQ(built.links.size(), std::size(cases));
  const QString text = view.toPlainText();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const LinkCase& c = cases[i];
    SCOPED_TRACE(c.name);
    const rtfview::BuiltLink& link = built.links[i];
    QTextCursor cursor(view.document());
    // Selecting from start to end must give exactly the hotspot's text, which checks that the
    // range neither takes in a neighbouring blank nor loses a letter.
    cursor.setPosition(link.start);
    cursor.setPosition(link.end, QTextCursor::KeepAnchor);
    EXPECT_EQ(cursor.selectedText(), c.hotspot);
    const rtfview::Destination to = view.Resolve(link.href);
    EXPECT_EQ(to.pages.empty() ? -1 : static_cast<int>(to.pages.front()), c.page);
    EXPECT_TRUE(to.description.contains(c.tooltip)) << to.description.toStdString();
    // A popup shows its topic over the view, which stays where it is.
    EXPECT_EQ(to.popup, std::string(c.name) == "popup");
    // The return value tells whether the view itself went to a topic. It is false for a target
    // that leads nowhere and also for a popup, although the popup does show its topic.
    EXPECT_EQ(view.FollowLink(link.href), c.page >= 0 && !to.popup);
    if (to.popup) {
      ASSERT_NE(view.PopupWindow(), nullptr);
      EXPECT_TRUE(view.PopupWindow()->isVisible());
      EXPECT_TRUE(view.PopupWindow()->toPlainText().contains("Second body"));
      // The popup is closed at once, so it isn't left lying over the view during the remaining
      // links.
      view.PopupWindow()->close();
    }
  }
  EXPECT_FALSE(text.contains("SECOND_topic"));
  EXPECT_FALSE(text.contains("kw_one"));
  EXPECT_FALSE(text.contains("ExecProgram"));
  EXPECT_TRUE(text.contains("Second body"));

  // Pointing at a hotspot shows where it leads.
  view.resize(600, 200);
  view.show();
  QTextCursor at(view.document());
  // The last link is the unknown context. One position past its start lies inside the word, so the
  // point worked out from it falls on the hotspot and not on its edge.
  at.setPosition(built.links.back().start + 1);
  const QPoint spot = view.cursorRect(at).center();
  // The event goes to the viewport, where a scrolling Qt view receives its mouse and help events,
  // and its first position is relative to that viewport.
  QHelpEvent tip(QEvent::ToolTip, spot, view.viewport()->mapToGlobal(spot));
  QApplication::sendEvent(view.viewport(), &tip);
  EXPECT_EQ(QToolTip::text(), "No topic defines no_such");
  // The tooltip belongs to the application and not to the view, so it would outlast this test.
  QToolTip::hideText();
}

TEST_F(AppTest, EachTopicEndsInASeparator) {
  QTextDocument doc;
  const rtfview::BuildResult built = rtfview::BuildDocumentFromRtf(
      "{\\rtf1 #{\\footnote a}One\\par\\page #{\\footnote b}Two\\par\\page}", {}, doc);
  int rules = 0;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    // The separator is a property of a block, not a character, so it can't be found in the plain
    // text and has to be counted by going through the blocks.
    if (block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) ++rules;
  }
  EXPECT_EQ(rules, 2);
  // The document ends in a page break after the second topic, so a further, empty page may be
  // counted. The check asks for at least two starts.
  ASSERT_GE(built.page_starts.size(), 2u);
  EXPECT_EQ(built.page_starts[0], 0);
  EXPECT_LT(built.page_starts[0], built.page_starts[1]);
}

TEST_F(AppTest, EachParagraphKeepsItsIndents) {
  QTextDocument doc;
  rtfview::BuildDocumentFromRtf(
      "{\\rtf1 \\pard\\li600\\fi-300 First\\par Second\\par \\pard\\li600 Third\\par Fourth\\par "
      "\\pard Fifth\\par}",
      {}, doc);
  // The indents are in pixels: li600 gives 600 / 15 = 40 and fi-300 gives -20. Second repeats the
  // values of First, since they last until the next pard. Third sets the left indent anew but no
  // first-line indent, so that one is back at 0, and Fifth has neither.
  struct Expected {
    const char* text;
    double left;
    double first_line;
  };
  // 15 twips a pixel.
  const Expected expected[] = {{"First", 40, -20},
                               {"Second", 40, -20},
                               {"Third", 40, 0},
                               {"Fourth", 40, 0},
                               {"Fifth", 0, 0}};
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.text);
    const QTextCursor found = doc.find(e.text);
    ASSERT_FALSE(found.isNull());
    // The block is looked up by the text in it and not by its number, so the test doesn't fix how
    // paragraphs of equal format are spread over blocks.
    const QTextBlock block = found.block();
    EXPECT_DOUBLE_EQ(block.blockFormat().leftMargin(), e.left);
    EXPECT_DOUBLE_EQ(block.blockFormat().textIndent(), e.first_line);
    // A first-line indent applies to the first line of a block: such a paragraph starts one.
    if (e.first_line != 0) {
      EXPECT_EQ(found.selectionStart(), block.position());
    }
  }
}

TEST_F(AppTest, BitmapsFromTheFoldersOrAPlaceholder) {
  const std::string folder = dir.Path() + "bitmaps/";
  // The file is written in small letters while the document asks for FOUND.BMP, so the search has
  // to ignore letter case even where the file system doesn't.
  dir.Write("bitmaps/found.bmp", SourceFile("templates/Published.bmp"));
  QTextDocument doc;
  // The first folder doesn't exist, so the search must go on to the second. The second bitmap is
  // in neither folder and has to get the placeholder.
  rtfview::BuildDocumentFromRtf("{\\rtf1 \\{bmc FOUND.BMP\\} and \\{bml missing.bmp\\}\\par}",
                                rtfview::BuildOptions{{dir.Path() + "none/", folder}}, doc);
  std::vector<QImage> images;
  std::vector<QString> tooltips;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (!format.isImageFormat()) continue;
      // The picture is fetched from the document under the name the image format gives, so this
      // also checks that the builder has registered it there.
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
  // The only word between the pictures is "and", so a "bm" would be a remainder of one of the
  // bitmap commands.
  EXPECT_FALSE(doc.toPlainText().contains("bm"));
}

TEST_F(AppTest, MalformedRtfShowsWhatCanBeRead) {
  struct Case {
    const char* name;
    std::string rtf;
    QString visible;  // the view's text, blanks squeezed
  };
  // A reader that called itself for each opening brace would need 100000 nested calls for this
  // text and could run out of stack.
  const std::string deep(100000, '{');
  // The literal is split after \x01 because a hex escape takes in as many hex digits as follow,
  // and the "b" would become part of it. There is a zero byte inside, so the string is later built
  // with an explicit length: sizeof less one, for the closing zero.
  static const char kControlBytes[] =
      "{\\rtf1 a\0\x01"
      "b \\'zzc d}";
  // Text outside an RTF group isn't shown, and what follows the closing brace of the document is
  // dropped, so "stray closers" leaves just "a". An escape without hex digits loses its mark but
  // keeps its letters: \'zz shows as "zz".
  const Case cases[] = {
      {"empty", "", ""},
      {"plain text, no RTF", "plain text, no RTF", ""},
      {"unclosed groups", "{\\rtf1 unclosed {\\b bold", "unclosed bold"},
      {"stray closers", "{\\rtf1 a}}}}} stray closers \\par}", "a"},
      {"deep nesting", "{\\rtf1 top " + deep + "deep", "top"},
      {"values out of range",
       "{\\rtf1 \\fs999999999 huge \\li-99999999 \\fi99999999 indent \\cf77 colour \\f12345 "
       "font}",
       "huge indent colour font"},
      {"broken hotspots",
       "{\\rtf1 {\\uldb} {\\v} {\\ul x}{\\v } {\\uldb y}{\\v !ALink(} {\\uldb z}{\\v "
       "@}\\page\\page}",
       "x y z"},
      {"control bytes and bad escapes", std::string(kControlBytes, sizeof(kControlBytes) - 1),
       "ab zzc d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RtfView view;
    view.SetRtf(c.rtf, {});
    view.WaitForBuild();
    const QString shown = view.toPlainText().simplified();
    EXPECT_EQ(shown, c.visible);
  }
}

// Three topics that share the keyword "shared"; the first has a body with an ALink of it, one
// of a keyword nobody has, and a jump to the third topic.
const char kKeywordDocument[] =
    "{\\rtf1\\ansi "
    "#{\\footnote start}${\\footnote Start}\\pard Start {\\uldb Several}{\\v !ALink(shared)} "
    "{\\uldb None}{\\v !ALink(nobody, 1)} {\\uldb Jump}{\\v third}\\par\\page "
    "#{\\footnote second}${\\footnote Second title}A{\\footnote shared}\\pard Second\\par\\page "
    "#{\\footnote third}${\\footnote Third title}A{\\footnote Shared;other}\\pard "
    "Third\\par\\page}";

TEST_F(AppTest, AnALinkOffersItsTopicsOrSaysThatThereAreNone) {
  RtfView view;
  view.SetRtf(kKeywordDocument, {});
  view.WaitForBuild();
  const std::vector<rtfview::BuiltLink>& links = view.Built().links;
  ASSERT_EQ(links.size(), 3u);
  // The spy records from here on, so the one message counted below comes from the link that is
  // followed next.
  QSignalSpy status(&view, &RtfView::StatusMessage);

  EXPECT_FALSE(view.FollowLink(links[1].href));
  ASSERT_EQ(status.size(), 1);
  EXPECT_EQ(status[0][0].toString(), "No topic has the keyword nobody");

  // The keyword is "shared" in one topic and "Shared" in the other, and both are offered, under
  // the titles from their $ footnotes. The view moves when an entry is chosen: the second one
  // leads to page 2, counted from 0.
  EXPECT_FALSE(view.FollowLink(links[0].href));  // several: a menu instead of a jump
  std::vector<QString> titles;
  for (QAction* item : view.TopicMenu()->actions()) titles.push_back(item->text());
  EXPECT_EQ(titles, (std::vector<QString>{"Second title", "Third title"}));
  view.TopicMenu()->actions()[1]->trigger();
  EXPECT_EQ(view.CurrentPage(), 2);
  view.TopicMenu()->close();
}

// The keyword document with every topic longer than the view.
std::string LongTopics() {
  std::string rtf = kKeywordDocument;
  const std::string lines = [] {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "\\par line";
    return text;
  }();
  // After the insertion the break just handled stands lines.size() further on. Searching from one
  // character past that spot finds the next one. Starting any earlier would find the same break
  // again, and the loop wouldn't end.
  for (size_t at = rtf.find("\\par\\page"); at != std::string::npos;
       at = rtf.find("\\par\\page", at + lines.size() + 1)) {
    rtf.insert(at, lines);
  }
  return rtf;
}

TEST_F(AppTest, BackAndForwardGoThroughTheFollowedLinks) {
  RtfView view;
  // Forty added lines a topic are far more than this height holds, so going to a topic must
  // scroll, and the topic can be brought right to the top.
  view.resize(300, 120);
  view.show();
  view.SetRtf(LongTopics(), {});
  view.WaitForBuild();
  const std::vector<rtfview::BuiltLink>& links = view.Built().links;
  EXPECT_FALSE(view.CanGoBack());
  ASSERT_TRUE(view.FollowLink(links[2].href));
  EXPECT_EQ(view.CurrentPage(), 2);
  // The followed topic is at the top of the view.
  EXPECT_EQ(rtfview::PageAt(view.Built(), view.cursorForPosition(QPoint(4, 4)).position()), 2);
  EXPECT_GT(view.verticalScrollBar()->value(), 0);
  EXPECT_TRUE(view.CanGoBack());

  EXPECT_TRUE(view.Back());
  EXPECT_EQ(view.CurrentPage(), 0);
  EXPECT_FALSE(view.CanGoBack());
  EXPECT_TRUE(view.Forward());
  EXPECT_EQ(view.CurrentPage(), 2);
  // At the newest entry there is nothing to go forward to: the call reports false, and the mouse
  // checks that follow start from page 2.
  EXPECT_FALSE(view.Forward());

  // The mouse's back button and Alt+Left of the view go back as well.
  QMouseEvent back(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::BackButton,
                   Qt::BackButton, Qt::NoModifier);
  // Mouse presses are sent to the viewport, where a scrolling view receives them, while Alt+Left
  // goes to the view itself, which has the keys.
  QApplication::sendEvent(view.viewport(), &back);
  EXPECT_EQ(view.CurrentPage(), 0);
  QMouseEvent forward(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::ForwardButton,
                      Qt::ForwardButton, Qt::NoModifier);
  QApplication::sendEvent(view.viewport(), &forward);
  EXPECT_EQ(view.CurrentPage(), 2);
  QTest::keyClick(&view, Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(view.CurrentPage(), 0);
}

TEST_F(AppTest, ANewDocumentKeepsTheTopicOrStartsAtTheTop) {
  RtfView view;
  view.resize(300, 120);
  view.show();
  view.SetRtf(kKeywordDocument, {});
  view.WaitForBuild();
  ASSERT_TRUE(view.FollowLink(view.Built().links[2].href));
  // The same topics with one more in front: the third is found again by its context string.
  const std::string longer =
      std::string(kKeywordDocument).replace(11, 0, "#{\\footnote added}\\pard Added\\par\\page ");
  // With true as the last argument the reader's place is kept. The added topic moves the others by
  // one, so the third goes from page 2 to 3. The history is carried over in the same way: Back
  // leads to the start topic, now page 1 instead of 0.
  view.SetRtf(longer, {}, true);
  view.WaitForBuild();
  EXPECT_EQ(view.CurrentPage(), 3);
  EXPECT_TRUE(view.Back());
  EXPECT_EQ(view.CurrentPage(), 1);

  // With false the same text counts as a new document: the view begins at page 0 and the history
  // is empty, although there was a place to keep.
  view.SetRtf(longer, {}, false);
  view.WaitForBuild();
  EXPECT_EQ(view.CurrentPage(), 0);
  EXPECT_FALSE(view.CanGoBack());
}

TEST_F(AppTest, ALaterDocumentReplacesABuildStillRunning) {
  RtfView view;
  QSignalSpy finished(&view, &RtfView::BuildFinished);
  std::string large = "{\\rtf1 ";
  for (int i = 0; i < 20000; ++i)
    large += "#{\\footnote t" + std::to_string(i) + "}\\pard Large\\par\\page ";
  // The document has 20000 topics so that its build is still going on when the next call comes.
  // Nothing is waited for between the two calls.
  view.SetRtf(large + "}", {});
  view.SetRtf("{\\rtf1 Small\\par}", {});
  EXPECT_TRUE(view.Building());
  view.WaitForBuild();
  QTest::qWait(50);  // a late result of the first build would arrive by now
  // The replaced build must not report itself as finished, neither at once nor later, so there is
  // one signal for two documents.
  EXPECT_EQ(finished.size(), 1);
  EXPECT_EQ(view.toPlainText().simplified(), "Small");
}

// Forty topics "Topic N" of a few lines each; topic 0 links to topic 35, topic 35 back to 0.
std::string ManyTopics() {
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}";
  for (int i = 0; i < 40; ++i) {
    const std::string n = std::to_string(i);
    rtf += "#{\\footnote T" + n + "}\\pard Topic " + n + " begins";
    if (i == 0) rtf += " {\\uldb Far}{\\v T35}";
    if (i == 35) rtf += " {\\uldb Home}{\\v T0}";
    // With its first line a topic has a little over 100 characters, so the whole text comes to
    // more than 4000 and a limit of 1200 shows roughly ten topics of the forty.
    for (int line = 0; line < 6; ++line) rtf += "\\par Topic " + n + " goes on";
    rtf += "\\par\\page ";
  }
  return rtf + "}";
}

// The number in "Topic N" of the line at the top of the view, -1 on a separator.
int TopicAtTop(const RtfView& view) {
  const QString line = view.cursorForPosition(QPoint(4, 4)).block().text();
  const qsizetype at = line.indexOf("Topic ");
  // In "Topic 35 goes on" the part after the six characters of "Topic " is "35 goes on", and its
  // first section up to a blank gives 35.
  return at < 0 ? -1 : line.mid(at + 6).section(' ', 0, 0).toInt();
}

TEST_F(AppTest, ALargeDocumentShowsThePagesNearTheReader) {
  RtfView view;
  // The limit is set before the document, so the first build already keeps to it and topic 39 is
  // not in the view.
  view.SetShownCharacters(1200);
  view.resize(300, 120);
  view.show();
  view.SetRtf(ManyTopics(), {});
  view.WaitForBuild();
  const rtfview::BuildResult& built = view.Built();
  EXPECT_EQ(view.ShownOffset(), 0);
  EXPECT_TRUE(view.toPlainText().contains("Topic 0 begins"));
  EXPECT_FALSE(view.toPlainText().contains("Topic 39"));

  // A link to a page not shown brings it in, at the top, with its own links.
  ASSERT_TRUE(view.FollowLink(built.links[0].href));
  EXPECT_EQ(view.CurrentPage(), 35);
  EXPECT_EQ(TopicAtTop(view), 35);
  // The cursor counts from the first character shown, page_starts from the beginning of the whole
  // document, and ShownOffset is the difference. A position taken from Built() needs the same
  // correction before it is used in the view.
  EXPECT_EQ(view.textCursor().position() + view.ShownOffset(), built.page_starts[35]);
  EXPECT_FALSE(view.toPlainText().contains("Topic 0 begins"));
  // Of the two links in the document just the one in topic 35 lies in the pages now shown. The one
  // in topic 0 has left the view together with its page.
  EXPECT_EQ(Hrefs(*view.document()), std::vector<QString>{built.links[1].href.toString()});
  EXPECT_TRUE(view.Back());
  EXPECT_EQ(TopicAtTop(view), 0);
  EXPECT_TRUE(view.Forward());
  EXPECT_EQ(TopicAtTop(view), 35);

  // Scrolling on brings the following pages in; what is selected stays selected.
  ASSERT_TRUE(view.Back());
  QTextCursor selection(view.document());
  // The start of page 3 is turned from a position in the whole document into one in the shown
  // part. The page is near enough to the beginning to be shown already.
  selection.setPosition(built.page_starts[3] - view.ShownOffset());
  selection.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  view.setTextCursor(selection);
  const QString selected = view.textCursor().selectedText();
  ASSERT_TRUE(selected.startsWith("Topic 3")) << selected.toStdString();
  QScrollBar* bar = view.verticalScrollBar();
  int top = 0;
  bool moved = false;
  // The limit of 400 steps makes a view that no longer moves fail the check after the loop instead
  // of hanging the test.
  for (int step = 0; step < 400 && top < 39; ++step) {
    // The value is read anew in each step, because bringing in pages changes the shown text and
    // with it the meaning of the scroll bar's value.
    bar->setValue(bar->value() + bar->singleStep());
    // A separator at the top has no number to compare, so such a step is skipped. In the others
    // the current page must follow the scrolling, not just the links.
    if (TopicAtTop(view) < 0) continue;
    top = TopicAtTop(view);
    ASSERT_EQ(view.CurrentPage(), top);
    // This is checked once, when the shown part moves for the first time. Page 3 must still be in
    // it then, so the selection has to survive the change. Further down the page drops out, and
    // its text can't be asked for any more.
    if (!moved && view.ShownOffset() > 0) {
      moved = true;
      ASSERT_LT(view.ShownOffset(), built.page_starts[3]);
      EXPECT_EQ(view.textCursor().selectedText(), selected);
    }
  }
  EXPECT_EQ(top, 39);
  EXPECT_GT(view.ShownOffset(), 0);

  // And scrolling back brings the earlier ones in again.
  for (int step = 0; step < 400 && top > 0; ++step) {
    bar->setValue(bar->value() - bar->singleStep());
    if (TopicAtTop(view) < 0) continue;
    top = TopicAtTop(view);
    ASSERT_EQ(view.CurrentPage(), top);
  }
  EXPECT_EQ(top, 0);
  // Back at the top the shown part must begin with the first character again, so no earlier page
  // has been left out on the way.
  EXPECT_EQ(view.ShownOffset(), 0);

  // Ctrl+End and Ctrl+Home go to the ends of the whole document.
  QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
  // The last page break leaves an empty line after topic 39, hence the line end in the expected
  // text. The current page is compared loosely, as the last topic needn't be the one at the top
  // when the view is scrolled to its end.
  EXPECT_TRUE(view.toPlainText().endsWith("Topic 39 goes on\n"));
  EXPECT_EQ(bar->value(), bar->maximum());
  EXPECT_GT(view.CurrentPage(), 30);
  QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(TopicAtTop(view), 0);
  EXPECT_EQ(view.CurrentPage(), 0);
}

}  // namespace
}  // namespace scrivet::app_testing

// What the window says and shows beyond the document: the start line, the status line that
// stays, a saved file taken away, the guide in a window of its own, popups and the room after
// the last page.
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <filesystem>

#include "AppFixture.h"
#include "app/HelpWindow.h"
#include "app/RtfView.h"

namespace scrivet::app_testing {
namespace {

QString Status(TForm1& form) {
  return form.statusBar()->currentMessage();
}

TEST_F(AppTest, TheFirstWindowShowsAPageAndHowToStart) {
  auto form = MakeForm();
  EXPECT_GE(form->width(), 900);
  EXPECT_GE(form->height(), 600);
  const QString start = form->Formatted_UIRichEdit->placeholderText();
  for (const char* way : {"Open...", "drop a .pas or .pp file", "command line"}) {
    EXPECT_TRUE(start.contains(way)) << start.toStdString();
  }
  OpenThroughMenu(*form, CopyExample("Gauges.pas"));
  EXPECT_FALSE(form->Formatted_UIRichEdit->toPlainText().isEmpty());
  EXPECT_TRUE(form->Formatted_UIRichEdit->placeholderText().isEmpty());
}

TEST_F(AppTest, TheStatusLineStaysWhenAMenuItemIsPointedAt) {
  auto form = MakeForm();
  OpenThroughMenu(*form, CopyExample("Gauges.pas"));
  const QString said = Status(*form);
  ASSERT_TRUE(said.startsWith("Generated ")) << said.toStdString();
  // What a menu sends for an item without a status tip, when it is pointed at and closed.
  QStatusTipEvent empty{QString()};
  QApplication::sendEvent(form.get(), &empty);
  EXPECT_EQ(Status(*form), said);
  QStatusTipEvent tip{"A tip"};
  QApplication::sendEvent(form.get(), &tip);
  EXPECT_EQ(Status(*form), "A tip");
}

TEST_F(AppTest, OneTopicIsOneTopic) {
  // Every shipped template empty but a header with one topic: the document holds that topic.
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(SCRIVET_SOURCE_DIR) + "/templates")) {
    if (entry.path().extension() == ".rtf") {
      dir.Write("tpl/" + entry.path().filename().string(), "");
    }
  }
  dir.Write("tpl/Header.rtf", "{\\rtf1\\ansi #{\\footnote Only}Only\\par\\page\r\n");
  auto form = MakeForm({{"templates/Directory", dir.Path() + "tpl/"}});
  OpenThroughMenu(*form, dir.Write("src/One.pas", "unit One;\ninterface\nimplementation\n"));
  ASSERT_TRUE(Errors().empty()) << Errors().front();
  ASSERT_EQ(form->Formatted_UIRichEdit->Built().topics.Size(), 1u) << form->GeneratedText;
  EXPECT_EQ(Status(*form), "Generated 1 topic from One.pas");
}

TEST_F(AppTest, ASavedFileTakenAwayIsOfferedForSavingAgain) {
  auto form = MakeForm();
  OpenThroughMenu(*form, CopyExample("Gauges.pas"));
  form->Save1->trigger();
  const std::string saved = dir.Path() + "src/Gauges_gen.rtf";
  ASSERT_EQ(Status(*form), QString::fromStdString("Saved " + saved));
  form->UpdateActions();
  EXPECT_FALSE(form->Save1->isEnabled());

  std::filesystem::remove(saved);
  form->UpdateActions();  // as when a menu opens or the window is active again
  EXPECT_TRUE(form->Save1->isEnabled());
  EXPECT_TRUE(form->isWindowModified());
  EXPECT_EQ(Status(*form),
            QString::fromStdString(saved +
                                   " is gone since it was saved: the document is not saved now."));
  form->Save1->trigger();
  EXPECT_TRUE(std::filesystem::exists(saved));
  EXPECT_EQ(Status(*form), QString::fromStdString("Saved " + saved));
}

TEST_F(AppTest, TheGuideIsShownInAWindowOfItsOwnOrItsProblemIsNamed) {
  QWidget parent;
  const std::string guide = dir.Write("guide.html", "<html><body><h1>Using Scrivet</h1></body>");
  EXPECT_EQ(ShowGuide(&parent, guide), std::nullopt);
  auto* window = parent.findChild<HelpWindow*>();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->Browser->toPlainText().contains("Using Scrivet"));
  // Shown again in the same window.
  EXPECT_EQ(ShowGuide(&parent, guide), std::nullopt);
  EXPECT_EQ(parent.findChildren<HelpWindow*>().size(), 1);

  const std::string missing = dir.Path() + "gone.html";
  const std::optional<std::string> problem = ShowGuide(&parent, missing);
  ASSERT_TRUE(problem);
  EXPECT_NE(problem->find(missing), std::string::npos) << *problem;
  EXPECT_NE(problem->find("No such file or directory"), std::string::npos) << *problem;
  EXPECT_TRUE(IsHtmlPage("a/Guide.HTM"));
  EXPECT_FALSE(IsHtmlPage("a/guide.chm"));
}

const char kPopupDocument[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
    "#{\\footnote Start}\\pard See {\\ul Term}{\\v Term} and {\\uldb Last}{\\v Last}\\par\\page "
    "#{\\footnote Term}\\pard What the term means\\par\\page "
    "#{\\footnote Last}\\pard The last topic\\par\\page}";

TEST_F(AppTest, APopupShowsItsTopicUntilTheNextClickOrEscape) {
  RtfView view;
  view.resize(600, 400);
  view.show();
  view.SetRtf(kPopupDocument, {});
  view.WaitForBuild();
  const auto& links = view.Built().links;
  ASSERT_EQ(links.size(), 2u);
  for (const char* closing : {"click", "click outside", "Escape"}) {
    SCOPED_TRACE(closing);
    EXPECT_FALSE(view.FollowLink(links[0].href));
    QTextBrowser* popup = view.PopupWindow();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isVisible());
    EXPECT_TRUE(popup->toPlainText().contains("What the term means"));
    EXPECT_FALSE(popup->toPlainText().contains("The last topic"));
    EXPECT_EQ(view.CurrentPage(), 0);  // the view stays
    if (std::string(closing) == "click") {
      QTest::mouseClick(popup->viewport(), Qt::LeftButton);
    } else if (std::string(closing) == "click outside") {
      // Where a press outside a popup goes: to the popup, at a place outside it.
      QMouseEvent press(QEvent::MouseButtonPress, QPointF(-20, -20), QPointF(-20, -20),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(popup, &press);
    } else {
      QTest::keyClick(popup, Qt::Key_Escape);
    }
    EXPECT_FALSE(popup->isVisible());
  }
}

TEST_F(AppTest, AJumpToTheLastTopicBringsItToTheTop) {
  RtfView view;
  view.resize(600, 400);
  view.show();
  view.SetRtf(kPopupDocument, {});
  view.WaitForBuild();
  ASSERT_TRUE(view.FollowLink(view.Built().links[1].href));
  EXPECT_EQ(view.CurrentPage(), 2);
  const QTextCursor top = view.cursorForPosition(QPoint(4, 4));
  EXPECT_EQ(top.block().text(), "The last topic");
  // Resized, the topic stays reachable at the top.
  view.resize(600, 700);
  EXPECT_TRUE(view.ShowPage(2));
  EXPECT_EQ(view.cursorForPosition(QPoint(4, 4)).block().text(), "The last topic");
}

}  // namespace
}  // namespace scrivet::app_testing

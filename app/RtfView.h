#pragma once
// The formatted view: shows an RTF help source as the help reader would, follows its hotspots
// inside the document and keeps a history of the topics it jumped between.
//
// A document is built on a worker thread into a document of its own and shown when it is
// complete, so the window keeps painting however large it is; until then the previous one
// stays on the screen. A new document cancels a build still running. Only the pages around
// the one being read are shown (PageWindow.h); scrolling towards either end of them, a link
// or Back and Forward bring the pages of the new place in. Positions in the built result are
// those of the whole document: the shown one starts at ShownOffset().

#include <QTextBrowser>
#include <QThread>
#include <memory>
#include <string>
#include <vector>

#include "app/BackgroundBuild.h"
#include "app/LinkTargets.h"
#include "app/PageWindow.h"
#include "app/RtfDocumentBuilder.h"

class QMenu;

namespace scrivet::app {

class RtfView : public QTextBrowser {
  Q_OBJECT

 public:
  explicit RtfView(QWidget* parent = nullptr);
  ~RtfView() override;

  // Starts building the document; bitmaps are looked for in bitmap_folders in order.
  // keep_topic: the topic at the top of the view now (found again by its first context
  // string) is shown again and the history is kept; else the view starts at the top with no
  // history.
  void SetRtf(std::string bytes, std::vector<std::string> bitmap_folders, bool keep_topic = false);
  bool Building() const { return build_.Running(); }
  // Runs the event loop until the build is done.
  void WaitForBuild();
  const rtfview::BuildResult& Built() const { return built_; }

  // Where the link leads in the shown document.
  rtfview::Destination Resolve(const QUrl& link) const;
  // Follows the link: to its topic, or offers the topics of an ALink macro that finds several
  // in a menu of their titles, or says in the status why it leads nowhere. True when the view
  // moved.
  bool FollowLink(const QUrl& link);
  // Puts the topic of the page at the top of the view; record: remember where the view was,
  // for Back.
  bool ShowPage(size_t page, bool record = true);
  // The page of the topic at the top of the view, -1 when nothing is shown.
  int CurrentPage() const;

  bool Back();
  bool Forward();
  bool CanGoBack() const { return !back_.empty(); }
  bool CanGoForward() const { return !forward_.empty(); }

  // Position in the whole document of the shown document's first character.
  int ShownOffset() const { return window_.Offset(); }
  // About how many characters of the document are shown at a time.
  void SetShownCharacters(int characters) { window_.SetCharacters(characters); }

  // The menu of topics that an ALink macro finding several offers (shown while it is open).
  QMenu* TopicMenu() const { return topic_menu_; }
  // The window a popup link shows its topic in (made at the first popup); it closes on the next
  // click or Escape.
  QTextBrowser* PopupWindow() const { return popup_; }
  // Shows the topic of the page in the popup window, at the pointer.
  void ShowPopup(size_t page);

 public slots:
  void backward() override { Back(); }
  void forward() override { Forward(); }

 signals:
  void BuildStarted();
  void BuildFinished();
  // What the view wants the window's status line to show.
  void StatusMessage(const QString& text);
  void HistoryChanged();

 protected:
  bool viewportEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  // Ctrl+Home and Ctrl+End go to the document's first and last page, not only the shown ones'.
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Job {
    std::unique_ptr<QTextDocument> document;
    rtfview::BuildResult built;
  };
  struct Place {
    size_t page = 0;
    std::string context;  // the topic's first context string, to find it in a new document
  };

  void Adopt(Job&& job);
  // Deletes a document that is no longer shown.
  void Dispose(QTextDocument* old);
  Place PlaceOf(size_t page) const;
  std::optional<size_t> Find(const Place& place) const;
  void ScrollTo(size_t page);
  // Goes to the last place of from; the current one goes onto to.
  bool Travel(std::vector<Place>& from, std::vector<Place>& to);
  void OfferTopics(const std::vector<size_t>& pages);
  // Brings in the pages around the one at the top when the view nears an end of those shown,
  // keeping what is on the screen where it is.
  void FollowScroll();
  // The top of the page's first line in the shown document, in pixels.
  int TopOf(size_t page) const;
  // Room after the document's last page, when it is shown, so that a followed topic near the
  // end can still come to the top of the view, as every other one does.
  void UpdateRoomAfterEnd();

  rtfview::BuildResult built_;
  std::vector<Place> back_;
  std::vector<Place> forward_;
  std::optional<Place> place_to_keep_;
  // The page the view last moved to and where its scroll bar was put then: the current page
  // while the reader has not scrolled, also when the topic cannot reach the top.
  int moved_to_page_ = -1;
  int moved_to_value_ = 0;
  bool keep_history_ = false;
  QMenu* topic_menu_;
  QTextBrowser* popup_ = nullptr;
  QTextDocument* shown_;
  rtfview::PageWindow window_;
  bool moving_window_ = false;
  BackgroundBuild<Job> build_;
  QThread disposer_;
};

}  // namespace scrivet::app

#include "app/RtfView.h"

#include <QAbstractTextDocumentLayout>
#include <QCursor>
#include <QEventLoop>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QThread>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace scrivet::app {

RtfView::RtfView(QWidget* parent)
    : QTextBrowser(parent),
      topic_menu_(new QMenu(this)),
      shown_(new QTextDocument(this)),
      build_(this) {
  topic_menu_->setObjectName("TopicMenu");
  shown_->setUndoRedoEnabled(false);
  setDocument(shown_);
  // Links are followed here, never handed to another program.
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setLineWrapMode(QTextEdit::WidgetWidth);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Nothing typed here would ever be saved: the view is for reading, selecting and copying.
  setReadOnly(true);
  setTextInteractionFlags(Qt::TextBrowserInteraction);
  connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { FollowLink(link); });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { FollowScroll(); });
}

RtfView::~RtfView() {
  // The base classes' teardown moves the scroll bar after this class's members are gone.
  verticalScrollBar()->disconnect(this);
  build_.Stop();
  disposer_.quit();
  disposer_.wait();
}

void RtfView::Dispose(QTextDocument* old) {
  if (old == nullptr) return;
  // A large document takes a while to take apart: that happens on a thread of its own, so the
  // window keeps painting.
  if (!disposer_.isRunning()) disposer_.start();
  old->setParent(nullptr);
  old->moveToThread(&disposer_);
  old->deleteLater();
}

void RtfView::SetRtf(std::string bytes, std::vector<std::string> bitmap_folders, bool keep_topic) {
  if (!build_.Running() || !keep_topic) {
    // A build that was stopped had not moved the view: the place to keep is still the same.
    keep_history_ = keep_topic;
    place_to_keep_.reset();
    const int page = CurrentPage();
    if (keep_topic && page >= 0) place_to_keep_ = PlaceOf(static_cast<size_t>(page));
  }
  build_.Start(
      [bytes = std::move(bytes), folders = std::move(bitmap_folders)](
          std::stop_token stop, QThread* target) mutable -> std::optional<Job> {
        Job job{std::make_unique<QTextDocument>(), {}};
        job.built = rtfview::BuildDocumentFromRtf(bytes, rtfview::BuildOptions{folders},
                                                  *job.document, stop);
        std::string().swap(bytes);  // the copy is not needed while the document waits
        // A stopped build is waited for: it ends at once.
        if (job.built.cancelled) return std::nullopt;
#if defined(__GLIBC__)
        // What the build freed (the pages read, the bytes) goes back to the system rather
        // than staying with this thread's heap.
        malloc_trim(0);
#endif
        job.document->moveToThread(target);
        return job;
      },
      [this](Job&& job) { Adopt(std::move(job)); });
  emit BuildStarted();
}

void RtfView::Adopt(Job&& job) {
  // The whole document stays unshown; the pages near the reader are copied into the shown one.
  std::unique_ptr<QTextDocument> previous =
      window_.Reset(std::move(job.document), job.built.page_starts);
  // The previous result goes with its document: taking a large one apart takes a while.
  auto old_result = std::make_shared<rtfview::BuildResult>(std::move(built_));
  built_ = std::move(job.built);
  if (previous != nullptr) {
    QMetaObject::invokeMethod(
        previous.get(), [old_result] {}, Qt::QueuedConnection);
  }
  old_result.reset();
  Dispose(previous.release());  // previous is not touched after this
  shown_->setDefaultFont(font());

  std::optional<size_t> kept;
  if (place_to_keep_) kept = Find(*place_to_keep_);
  if (keep_history_) {
    // The history follows its topics into the new document; those that are gone drop out.
    for (std::vector<Place>* list : {&back_, &forward_}) {
      std::vector<Place> found;
      for (const Place& place : *list) {
        if (auto page = Find(place)) found.push_back(PlaceOf(*page));
      }
      *list = std::move(found);
    }
  } else {
    back_.clear();
    forward_.clear();
  }
  place_to_keep_.reset();
  if (kept) {
    ScrollTo(*kept);
  } else {
    moving_window_ = true;
    window_.Centre(0, *shown_);
    UpdateRoomAfterEnd();
    moveCursor(QTextCursor::Start);
    verticalScrollBar()->setValue(0);
    moving_window_ = false;
    moved_to_page_ = -1;
  }
  emit HistoryChanged();
  emit BuildFinished();
}

void RtfView::WaitForBuild() {
  if (!Building()) return;
  QEventLoop loop;
  connect(this, &RtfView::BuildFinished, &loop, &QEventLoop::quit);
  loop.exec();
}

rtfview::Destination RtfView::Resolve(const QUrl& link) const {
  return rtfview::Resolve(built_.topics, link);
}

bool RtfView::FollowLink(const QUrl& link) {
  const rtfview::Destination to = Resolve(link);
  if (to.pages.empty()) {
    emit StatusMessage(to.description);
    return false;
  }
  if (to.pages.size() > 1) {
    OfferTopics(to.pages);
    return false;
  }
  if (to.popup) {
    ShowPopup(to.pages.front());
    return false;
  }
  return ShowPage(to.pages.front());
}

namespace {

// A topic over the view, as a help reader shows a popup: Qt closes a popup window on a click
// outside it; a click inside and Escape close it too.
class PopupTopic : public QTextBrowser {
 public:
  explicit PopupTopic(QWidget* parent) : QTextBrowser(parent) {
    setWindowFlags(Qt::Popup);
    setObjectName("PopupTopic");
    setOpenLinks(false);
    setFrameShape(QFrame::Box);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setUndoRedoEnabled(false);
  }

 protected:
  // A press outside the popup comes to the popup itself, which a scroll area would not take;
  // one inside comes through the viewport.
  bool event(QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) {
      close();
      return true;
    }
    return QTextBrowser::event(event);
  }
  void mousePressEvent(QMouseEvent* event) override {
    event->accept();
    close();
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape) {
      event->accept();
      close();
      return;
    }
    QTextBrowser::keyPressEvent(event);
  }
};

}  // namespace

void RtfView::ShowPopup(size_t page) {
  if (popup_ == nullptr) popup_ = new PopupTopic(this);
  window_.CopyPage(page, *popup_->document());
  popup_->document()->setDefaultFont(font());
  // As wide as a short paragraph, as tall as the topic up to half the view: shown first at the
  // largest height, so the text is laid out at the popup's own width.
  const int width = std::max(240, std::min(480, viewport()->width() - 20));
  const int largest = std::max(80, viewport()->height() / 2);
  popup_->resize(width, largest);
  popup_->move(QCursor::pos() + QPoint(8, 12));
  popup_->show();
  const int text_height = static_cast<int>(popup_->document()->size().height());
  popup_->resize(width, std::min(largest, text_height + 2 * popup_->frameWidth()));
  popup_->setFocus();
}

void RtfView::OfferTopics(const std::vector<size_t>& pages) {
  topic_menu_->clear();
  for (size_t page : pages) {
    QString title = QString::fromStdString(built_.topics.Title(page));
    if (title.isEmpty()) title = QString::fromStdString(built_.topics.FirstContext(page));
    QAction* item = topic_menu_->addAction(title);
    connect(item, &QAction::triggered, this, [this, page] { ShowPage(page); });
  }
  topic_menu_->popup(QCursor::pos());
}

bool RtfView::ShowPage(size_t page, bool record) {
  if (page >= built_.page_starts.size() || built_.page_starts[page] < 0) return false;
  if (record) {
    const int current = CurrentPage();
    if (current >= 0) back_.push_back(PlaceOf(static_cast<size_t>(current)));
    forward_.clear();
    emit HistoryChanged();
  }
  ScrollTo(page);
  return true;
}

void RtfView::ScrollTo(size_t page) {
  moving_window_ = true;
  window_.Centre(page, *shown_);
  UpdateRoomAfterEnd();
  QTextCursor cursor(shown_);
  cursor.setPosition(built_.page_starts[page] - window_.Offset());
  setTextCursor(cursor);
  // The topic's first line goes to the top of the view, as the help reader opens a topic.
  verticalScrollBar()->setValue(TopOf(page));
  moving_window_ = false;
  moved_to_page_ = static_cast<int>(page);
  moved_to_value_ = verticalScrollBar()->value();
}

void RtfView::UpdateRoomAfterEnd() {
  QTextFrame* root = shown_->rootFrame();
  QTextFrameFormat format = root->frameFormat();
  const qreal margin = shown_->documentMargin();
  qreal room = 0;
  const std::vector<int>& starts = built_.page_starts;
  const auto last = std::find_if(starts.rbegin(), starts.rend(), [](int s) { return s >= 0; });
  if (!window_.HasAfter() && last != starts.rend() && shown_->characterCount() > 1) {
    const size_t page = static_cast<size_t>(starts.rend() - last - 1);
    const qreal end = shown_->documentLayout()->documentSize().height() - format.bottomMargin();
    room = std::max<qreal>(0, viewport()->height() - (end - TopOf(page)));
  }
  if (std::abs(format.bottomMargin() - (margin + room)) < 0.5) return;
  format.setBottomMargin(margin + room);
  root->setFrameFormat(format);
}

void RtfView::resizeEvent(QResizeEvent* event) {
  QTextBrowser::resizeEvent(event);
  const bool moving = moving_window_;
  moving_window_ = true;
  UpdateRoomAfterEnd();
  moving_window_ = moving;
}

int RtfView::TopOf(size_t page) const {
  const QTextBlock block = shown_->findBlock(built_.page_starts[page] - window_.Offset());
  return static_cast<int>(shown_->documentLayout()->blockBoundingRect(block).top());
}

void RtfView::FollowScroll() {
  if (moving_window_) return;
  const int offset = window_.Offset();
  const int top = cursorForPosition(QPoint(4, 4)).position() + offset;
  const int bottom = cursorForPosition(QPoint(4, viewport()->height() - 1)).position() + offset;
  if (!window_.NearEdge(top, bottom)) return;
  const int page = rtfview::PageAt(built_, top);
  if (page < 0) return;
  QScrollBar* bar = verticalScrollBar();
  const int below_page_top = bar->value() - TopOf(static_cast<size_t>(page));
  const bool at_moved_place = moved_to_page_ >= 0 && bar->value() == moved_to_value_;
  const QTextCursor selection = textCursor();
  const int anchor = selection.anchor() + offset;
  const int position = selection.position() + offset;
  moving_window_ = true;
  if (window_.Centre(static_cast<size_t>(page), *shown_)) {
    UpdateRoomAfterEnd();
    // The selection stays where it was, cut to the pages still shown.
    const int moved = window_.Offset();
    const int last = shown_->characterCount() - 1;
    QTextCursor again(shown_);
    again.setPosition(std::clamp(anchor - moved, 0, last));
    again.setPosition(std::clamp(position - moved, 0, last), QTextCursor::KeepAnchor);
    setTextCursor(again);
    bar->setValue(TopOf(static_cast<size_t>(page)) + below_page_top);
    if (at_moved_place) moved_to_value_ = bar->value();
  }
  moving_window_ = false;
}

int RtfView::CurrentPage() const {
  if (built_.page_starts.empty()) return -1;
  if (moved_to_page_ >= 0 && verticalScrollBar()->value() == moved_to_value_) return moved_to_page_;
  return rtfview::PageAt(built_, cursorForPosition(QPoint(4, 4)).position() + window_.Offset());
}

RtfView::Place RtfView::PlaceOf(size_t page) const {
  return {page, built_.topics.FirstContext(page)};
}

std::optional<size_t> RtfView::Find(const Place& place) const {
  if (!place.context.empty()) return built_.topics.Context(place.context);
  if (place.page < built_.page_starts.size() && built_.page_starts[place.page] >= 0) {
    return place.page;
  }
  return std::nullopt;
}

bool RtfView::Back() {
  return Travel(back_, forward_);
}

bool RtfView::Forward() {
  return Travel(forward_, back_);
}

bool RtfView::Travel(std::vector<Place>& from, std::vector<Place>& to) {
  if (from.empty()) return false;
  const Place target = from.back();
  from.pop_back();
  const int current = CurrentPage();
  if (current >= 0) to.push_back(PlaceOf(static_cast<size_t>(current)));
  if (auto page = Find(target)) ScrollTo(*page);
  emit HistoryChanged();
  return true;
}

bool RtfView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    // A link's tooltip says where it leads, asked of the topic index when it is pointed at.
    auto* help = static_cast<QHelpEvent*>(event);
    const QString href = anchorAt(help->pos());
    if (!href.isEmpty()) {
      QToolTip::showText(help->globalPos(), Resolve(QUrl(href)).description, viewport());
      return true;
    }
  }
  return QTextBrowser::viewportEvent(event);
}

void RtfView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::BackButton) {
    Back();
    event->accept();
    return;
  }
  if (event->button() == Qt::ForwardButton) {
    Forward();
    event->accept();
    return;
  }
  QTextBrowser::mousePressEvent(event);
}

void RtfView::keyPressEvent(QKeyEvent* event) {
  const bool home = event->key() == Qt::Key_Home;
  if (event->modifiers() != Qt::ControlModifier || (!home && event->key() != Qt::Key_End)) {
    QTextBrowser::keyPressEvent(event);
    return;
  }
  event->accept();
  const std::vector<int>& starts = built_.page_starts;
  const auto shown = [](int start) { return start >= 0; };
  const auto first = std::find_if(starts.begin(), starts.end(), shown);
  if (first == starts.end()) return;
  if (home) {
    ScrollTo(static_cast<size_t>(first - starts.begin()));
    return;
  }
  const auto last = std::find_if(starts.rbegin(), starts.rend(), shown);
  ScrollTo(static_cast<size_t>(starts.rend() - last - 1));
  moving_window_ = true;
  moveCursor(QTextCursor::End);
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
  moving_window_ = false;
}

}  // namespace scrivet::app

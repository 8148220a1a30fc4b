#include "app/RtfView.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>

namespace scrivet::app {

TRtfView::TRtfView(QWidget* parent) : QTextBrowser(parent) {
  // Links are followed here, never handed to another program.
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setLineWrapMode(QTextEdit::WidgetWidth);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The user may edit the view like the plain one (nothing reads the edits back) and still
  // follow its links.
  setReadOnly(false);
  setTextInteractionFlags(Qt::TextEditorInteraction | Qt::LinksAccessibleByMouse |
                          Qt::LinksAccessibleByKeyboard);
  connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { FollowLink(link); });
}

void TRtfView::SetRtf(std::string_view bytes, const std::vector<std::string>& bitmap_folders) {
  rtfview::BuildOptions options;
  options.bitmap_folders = bitmap_folders;
  QTextDocument* doc = document();
  built_ = rtfview::BuildDocumentFromRtf(bytes, options, *doc);
  moveCursor(QTextCursor::Start);
  verticalScrollBar()->setValue(0);
}

bool TRtfView::FollowLink(const QUrl& link) {
  const int page = rtfview::LinkedPage(link);
  if (page < 0 || static_cast<size_t>(page) >= built_.page_starts.size()) return false;
  const int position = built_.page_starts[page];
  if (position < 0) return false;
  QTextCursor cursor(document());
  cursor.setPosition(position);
  setTextCursor(cursor);
  // The topic's first line goes to the top of the view, as the help reader opens a topic.
  const QTextBlock block = document()->findBlock(position);
  const QRectF box = document()->documentLayout()->blockBoundingRect(block);
  verticalScrollBar()->setValue(static_cast<int>(box.top()));
  return true;
}

}  // namespace scrivet::app

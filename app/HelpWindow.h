#pragma once
// The user guide in a window of the program's own. The desktop's opener cannot say whether a
// browser really came up (one that refuses to start, as some do for the root user, still counts
// as started), so a local HTML guide is always shown here: links between its pages are
// followed inside, addresses go to the desktop.

#include <QWidget>
#include <optional>
#include <string>

class QTextBrowser;

namespace scrivet::app {

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget* parent = nullptr);

  QTextBrowser* Browser;
};

// Whether the document is an HTML page that the guide window shows (by its name).
bool IsHtmlPage(const std::string& path);

// Shows the HTML file in the guide window of parent (made at the first call, then reused) and
// brings it to the front. The message naming the file and why, when it cannot be read.
std::optional<std::string> ShowGuide(QWidget* parent, const std::string& path);

}  // namespace scrivet::app

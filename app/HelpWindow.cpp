/*
 * Shows a local HTML page in a text browser that fills a window of its own. ShowGuide reads the
 * page through the platform's file layer first, so a failure comes back as text before a window is
 * made or changed; only then does it find or make the HelpWindow, load the page and bring it up.
 */
#include "app/HelpWindow.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/Errors.h"
#include "platform/FileSystem.h"

namespace scrivet::app {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("HelpWindow");
  setWindowTitle("Scrivet Help");
  resize(760, 640);
  Browser = new QTextBrowser(this);
  Browser->setObjectName("HelpBrowser");
  Browser->setOpenExternalLinks(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Browser);
}

// Only what follows the last dot counts, in either case: "guide.HTM" is a page, "guide.html.bak"
// is not.
bool IsHtmlPage(const std::string& path) {
  const QString suffix = QFileInfo(QString::fromStdString(path)).suffix();
  return suffix.compare("html", Qt::CaseInsensitive) == 0 ||
         suffix.compare("htm", Qt::CaseInsensitive) == 0;
}

std::optional<std::string> ShowGuide(QWidget* parent, const std::string& path) {
  try {
    // Read once here for the reason it may fail; the browser reads it again with its pictures.
    (void)platform::Files().ReadFile(path);
  } catch (const platform::Error& error) {
    return "The help cannot be shown. " + error.Message();
  }
  auto* window = parent == nullptr ? nullptr : parent->findChild<HelpWindow*>();
  if (window == nullptr) window = new HelpWindow(parent);
  window->Browser->setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
  window->show();
  window->raise();
  window->activateWindow();
  return std::nullopt;
}

}  // namespace scrivet::app

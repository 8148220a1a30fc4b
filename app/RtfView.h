#pragma once
// The formatted view: shows an RTF help source as the help reader would, and follows its
// hotspots inside the document.

#include <QTextBrowser>
#include <string>
#include <string_view>
#include <vector>

#include "app/RtfDocumentBuilder.h"

namespace scrivet::app {

class TRtfView : public QTextBrowser {
  Q_OBJECT

 public:
  explicit TRtfView(QWidget* parent = nullptr);

  // Shows the document; bitmaps are looked for in bitmap_folders in order.
  void SetRtf(std::string_view bytes, const std::vector<std::string>& bitmap_folders);
  const rtfview::BuildResult& Built() const { return built_; }

  // Moves to the topic the link leads to; false when it leads nowhere in this document.
  bool FollowLink(const QUrl& link);

 private:
  rtfview::BuildResult built_;
};

}  // namespace scrivet::app

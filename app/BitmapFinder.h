#pragma once
// The pictures of a document's bitmap references: each file looked for once in the bitmap
// folders, put into the document once as a resource that every reference to it shares, and a
// small framed box with the file name for a bitmap that is not there.

#include <QSize>
#include <QString>
#include <map>
#include <string>
#include <vector>

class QTextDocument;

namespace scrivet::rtfview {

class BitmapFinder {
 public:
  struct Picture {
    QString resource;  // the document's resource name
    QSize size;
    QString label;  // the file name as the reference writes it
  };

  explicit BitmapFinder(const std::vector<std::string>& folders);

  // The picture of the referenced file, added to doc at its first use.
  const Picture& Find(const std::string& name, QTextDocument& doc);

 private:
  std::vector<QString> folders_;
  std::map<std::string, Picture> pictures_;
};

}  // namespace scrivet::rtfview

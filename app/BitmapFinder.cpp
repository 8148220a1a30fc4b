/*
 * Turns the bitmap names of a help document into image resources of a QTextDocument. Find is the
 * way in: it answers a repeated name from its map, and otherwise loads the file or draws a
 * labelled box, then registers the image under a generated name. The map does not record the
 * document, so one finder belongs to one document: a second would get resource names with no image
 * behind them.
 */
#include "app/BitmapFinder.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>

#include "platform/Text.h"

namespace scrivet::rtfview {
namespace {

QImage Load(const std::vector<QString>& folders, const QString& name) {
  // A bare file name only: the help compiler looks nowhere but in its bitmap folders.
  const QString file = QFileInfo(QString(name).replace('\\', '/')).fileName();
  if (file.isEmpty()) return {};
  for (const QString& folder : folders) {
    QDir dir(folder);
    if (!dir.exists()) continue;
    if (dir.exists(file)) {
      QImage image(dir.filePath(file));
      // A file that Qt cannot decode does not end the search: the letter-case pass and then the
      // later folders still get their turn.
      if (!image.isNull()) return image;
    }
    // Files written on Windows often differ from their references in letter case only.
    const QStringList entries = dir.entryList(QDir::Files);
    for (const QString& entry : entries) {
      if (entry.compare(file, Qt::CaseInsensitive) == 0) {
        QImage image(dir.filePath(entry));
        if (!image.isNull()) return image;
      }
    }
  }
  return {};
}

// A small framed box with the file name, for a bitmap that is not there.
QImage Placeholder(const QString& name, const QFont& font) {
  const QString label = name.isEmpty() ? QStringLiteral("?") : name.left(60);
  QFont small = font;
  // A 12 point font gives 9.6. Qt reports -1 for a font sized in pixels, so the floor of 6 covers
  // that case too.
  small.setPointSizeF(std::max(6.0, font.pointSizeF() * 0.8));
  const QFontMetrics metrics(small);
  const QSize size(metrics.horizontalAdvance(label) + 10, metrics.height() + 6);
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor(240, 240, 240));
  QPainter painter(&image);
  painter.setPen(QColor(128, 128, 128));
  painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
  painter.setFont(small);
  painter.setPen(QColor(64, 64, 64));
  painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, label);
  return image;
}

}  // namespace

BitmapFinder::BitmapFinder(const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    if (!folder.empty()) folders_.push_back(QString::fromStdString(folder));
  }
}

const BitmapFinder::Picture& BitmapFinder::Find(const std::string& name, QTextDocument& doc) {
  auto it = pictures_.find(name);
  if (it != pictures_.end()) return it->second;
  const QString label = QString::fromStdString(platform::Trim(name));
  QImage image = Load(folders_, label);
  if (image.isNull()) image = Placeholder(label, doc.defaultFont());
  // Entries are never removed, so the map's size plus one is a number not used before: bitmap:1,
  // bitmap:2 and so on.
  Picture picture{QStringLiteral("bitmap:%1").arg(pictures_.size() + 1), image.size(), label};
  doc.addResource(QTextDocument::ImageResource, QUrl(picture.resource), image);
  // The returned reference stays valid while later names are added, because std::map does not move
  // its elements.
  return pictures_.emplace(name, std::move(picture)).first->second;
}

}  // namespace scrivet::rtfview

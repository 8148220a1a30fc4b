#include "app/RtfDocumentBuilder.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <map>
#include <optional>

#include "platform/Text.h"
#include "rtf/HelpTopics.h"
#include "rtf/Reader.h"

namespace scrivet::rtfview {
namespace {

constexpr char kTopicPrefix[] = "topic-";
constexpr char kNowhereScheme[] = "scrivet-nowhere";
const QColor kHotspotColour(0, 128, 0);

double TwipsToPixels(int32_t twips) {
  // 1440 twips an inch, 96 document pixels an inch; kept to a page's width at most.
  return std::clamp(static_cast<double>(twips) / 15.0, -1000.0, 1000.0);
}

std::string Lower(std::string_view s) {
  return platform::LowerCase(platform::Trim(s));
}

std::string StripQuotes(std::string_view s) {
  std::string t = platform::Trim(s);
  if (t.size() >= 2) {
    const char open = t.front();
    const char close = t.back();
    if ((open == '"' && close == '"') || (open == '`' && close == '\'') ||
        (open == '\'' && close == '\'')) {
      return t.substr(1, t.size() - 2);
    }
  }
  return t;
}

enum class Hotspot { None, Jump, Popup };

Hotspot HotspotOf(const rtf::Run& run) {
  if (run.format.hidden) return Hotspot::None;
  if (run.format.double_underline || run.format.strike) return Hotspot::Jump;
  if (run.format.underline) return Hotspot::Popup;
  return Hotspot::None;
}

bool IsHiddenText(const rtf::Run& run) {
  return run.format.hidden && run.kind == rtf::Run::Kind::Text;
}

// Where contexts and A keywords lead.
class TopicIndex {
 public:
  explicit TopicIndex(const rtf::Document& model) {
    for (const rtf::Topic& topic : rtf::ReadTopics(model)) {
      for (const rtf::ContextDefinition& context : topic.contexts) {
        contexts_.emplace(Lower(context.name), topic.page);
      }
      for (const std::string& keyword : topic.a_keywords) {
        keywords_.emplace(Lower(keyword), topic.page);
      }
    }
  }
  std::optional<size_t> Context(std::string_view name) const { return Find(contexts_, name); }
  std::optional<size_t> Keyword(std::string_view name) const { return Find(keywords_, name); }

 private:
  static std::optional<size_t> Find(const std::map<std::string, size_t>& map,
                                    std::string_view name) {
    auto it = map.find(Lower(name));
    if (it == map.end()) return std::nullopt;
    return it->second;
  }
  std::map<std::string, size_t> contexts_;  // emplace keeps the first definition
  std::map<std::string, size_t> keywords_;
};

struct LinkTarget {
  QUrl href;
  QString tooltip;
  rtf::Link link;
};

QUrl Nowhere(const QString& what) {
  QUrl url;
  url.setScheme(kNowhereScheme);
  url.setPath(what);
  return url;
}

QUrl ToPage(size_t page) {
  return QUrl("#" + TopicAnchor(page));
}

LinkTarget ResolveTarget(const TopicIndex& index, std::string_view hidden, bool popup) {
  LinkTarget target;
  target.link = rtf::ParseLinkTarget(hidden, popup);
  const rtf::Link& link = target.link;
  const QString context = QString::fromStdString(link.context);
  if (link.kind == rtf::LinkKind::Macro) {
    for (const std::string& keyword : ALinkKeywords(link.context)) {
      if (auto page = index.Keyword(keyword)) {
        target.href = ToPage(*page);
        target.tooltip = QString::fromStdString(keyword);
        return target;
      }
    }
    target.href = Nowhere(context);
    target.tooltip = "Macro: " + context;
    return target;
  }
  if (!link.file.empty()) {
    target.href = Nowhere(context);
    target.tooltip = "In the help file " + QString::fromStdString(link.file);
    return target;
  }
  if (auto page = index.Context(link.context)) {
    target.href = ToPage(*page);
    target.tooltip = context;
  } else {
    target.href = Nowhere(context);
    target.tooltip = "No topic defines " + context;
  }
  return target;
}

// Finds bitmap files, once per name.
class BitmapFinder {
 public:
  explicit BitmapFinder(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
      if (!folder.empty()) folders_.push_back(QString::fromStdString(folder));
    }
  }

  // The file's picture, or a null image when it is not found or cannot be read.
  QImage Find(const std::string& name) {
    auto it = cache_.find(name);
    if (it != cache_.end()) return it->second;
    QImage image = Load(QString::fromStdString(platform::Trim(name)));
    cache_.emplace(name, image);
    return image;
  }

 private:
  QImage Load(const QString& name) const {
    // A bare file name only: the help compiler looks nowhere but in its bitmap folders.
    const QString file = QFileInfo(QString(name).replace('\\', '/')).fileName();
    if (file.isEmpty()) return {};
    for (const QString& folder : folders_) {
      QDir dir(folder);
      if (!dir.exists()) continue;
      if (dir.exists(file)) {
        QImage image(dir.filePath(file));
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

  std::vector<QString> folders_;
  std::map<std::string, QImage> cache_;
};

// A small framed box with the file name, for a bitmap that is not there.
QImage Placeholder(const QString& name, const QFont& font) {
  const QString label = name.isEmpty() ? QStringLiteral("?") : name.left(60);
  QFont small = font;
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

class Builder {
 public:
  Builder(const rtf::Document& model, const BuildOptions& options, QTextDocument& out)
      : model_(model), index_(model), bitmaps_(options.bitmap_folders), out_(out), cursor_(&out) {}

  BuildResult Build() {
    out_.clear();
    cursor_ = QTextCursor(&out_);
    result_.page_starts.assign(model_.pages.size(), -1);
    bool first_block = true;
    for (size_t p = 0; p < model_.pages.size(); ++p) {
      const rtf::Page& page = model_.pages[p];
      // The rest after the last \page is shown only when it holds anything.
      if (!page.ended_by_page && page.footnotes.empty() && !PageShowsAnything(page)) continue;
      for (size_t i = 0; i < page.paragraphs.size(); ++i) {
        if (!first_block) cursor_.insertBlock();
        first_block = false;
        cursor_.setBlockFormat(BlockFormat(page.paragraphs[i].format));
        if (i == 0) MarkTopicStart(p);
        AddParagraph(page.paragraphs[i]);
      }
      if (page.paragraphs.empty()) {
        if (!first_block) cursor_.insertBlock();
        first_block = false;
        cursor_.setBlockFormat(QTextBlockFormat());
        MarkTopicStart(p);
      }
      if (page.ended_by_page) {
        cursor_.insertBlock();
        QTextBlockFormat rule;
        rule.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                         QTextLength(QTextLength::PercentageLength, 100));
        cursor_.setBlockFormat(rule);
        cursor_.setCharFormat(QTextCharFormat());
      }
    }
    return std::move(result_);
  }

 private:
  static bool PageShowsAnything(const rtf::Page& page) {
    for (const rtf::Paragraph& paragraph : page.paragraphs) {
      for (const rtf::Run& run : paragraph.runs) {
        if (run.kind == rtf::Run::Kind::Bitmap) return true;
        if (!run.format.hidden && !platform::Trim(run.text).empty()) return true;
      }
    }
    return false;
  }

  // An invisible anchor character where the topic starts, so links can scroll to it.
  void MarkTopicStart(size_t page) {
    result_.page_starts[page] = cursor_.position();
    QTextCharFormat anchor;
    anchor.setAnchor(true);
    anchor.setAnchorNames({TopicAnchor(page)});
    cursor_.insertText(QString(QChar(0x200B)), anchor);
  }

  QTextBlockFormat BlockFormat(const rtf::ParagraphFormat& format) const {
    QTextBlockFormat block;
    block.setLeftMargin(std::max(0.0, TwipsToPixels(format.left_indent)));
    block.setTextIndent(TwipsToPixels(format.first_indent));
    switch (format.alignment) {
      case rtf::Alignment::Left:
        block.setAlignment(Qt::AlignLeft);
        break;
      case rtf::Alignment::Centre:
        block.setAlignment(Qt::AlignHCenter);
        break;
      case rtf::Alignment::Right:
        block.setAlignment(Qt::AlignRight);
        break;
      case rtf::Alignment::Justified:
        block.setAlignment(Qt::AlignJustify);
        break;
    }
    // The non-scrolling region of a topic (its heading) has a background of its own.
    if (format.keep_next) block.setBackground(QColor(236, 236, 228));
    return block;
  }

  QTextCharFormat CharFormat(const rtf::CharFormat& format) const {
    QTextCharFormat chars;
    if (const rtf::Font* font = model_.FindFont(format.font)) {
      chars.setFontFamilies({QString::fromStdString(font->name)});
      if (font->family == "modern")
        chars.setFontStyleHint(QFont::TypeWriter);
      else if (font->family == "roman")
        chars.setFontStyleHint(QFont::Serif);
      else if (font->family == "swiss")
        chars.setFontStyleHint(QFont::SansSerif);
    }
    chars.setFontPointSize(std::clamp(format.size / 2.0, 1.0, 200.0));
    chars.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
    chars.setFontItalic(format.italic);
    chars.setFontUnderline(format.underline || format.double_underline);
    chars.setFontStrikeOut(format.strike);
    if (format.superscript) chars.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    if (format.subscript) chars.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (const rtf::Colour* colour = model_.FindColour(format.colour)) {
      if (!colour->automatic) chars.setForeground(QColor(colour->red, colour->green, colour->blue));
    }
    return chars;
  }

  void AddParagraph(const rtf::Paragraph& paragraph) {
    const std::vector<rtf::Run>& runs = paragraph.runs;
    // Which runs are hotspots, and where they lead: the runs of one kind right before hidden
    // text.
    std::vector<std::optional<LinkTarget>> targets(runs.size());
    for (size_t i = 0; i < runs.size();) {
      if (!IsHiddenText(runs[i])) {
        ++i;
        continue;
      }
      const size_t first_hidden = i;
      std::string hidden;
      while (i < runs.size() && IsHiddenText(runs[i])) hidden += runs[i++].text;
      const Hotspot kind = first_hidden > 0 ? HotspotOf(runs[first_hidden - 1]) : Hotspot::None;
      if (kind == Hotspot::None) continue;
      size_t start = first_hidden;
      while (start > 0 && HotspotOf(runs[start - 1]) == kind) --start;
      const LinkTarget target = ResolveTarget(index_, hidden, kind == Hotspot::Popup);
      for (size_t k = start; k < first_hidden; ++k) targets[k] = target;
    }
    for (size_t i = 0; i < runs.size(); ++i) {
      const rtf::Run& run = runs[i];
      if (run.format.hidden) continue;
      QTextCharFormat chars = CharFormat(run.format);
      const int start = cursor_.position();
      if (targets[i]) LinkFormat(*targets[i], chars);
      if (run.kind == rtf::Run::Kind::Bitmap) {
        AddBitmap(run.text, chars);
      } else {
        QString text = QString::fromStdString(run.text);
        text.replace('\n', QChar::LineSeparator);
        text.remove('\r');
        cursor_.insertText(text, chars);
      }
      if (targets[i]) {
        result_.links.push_back({start, cursor_.position(), targets[i]->href, targets[i]->tooltip});
      }
    }
  }

  static void LinkFormat(const LinkTarget& target, QTextCharFormat& chars) {
    chars.setAnchor(true);
    chars.setAnchorHref(target.href.toString());
    chars.setToolTip(target.tooltip);
    chars.setFontStrikeOut(false);
    if (target.link.no_colour) {
      chars.setFontUnderline(false);
      return;
    }
    if (!target.link.underline_only) chars.setForeground(kHotspotColour);
    chars.setFontUnderline(true);
    // Popups are marked with a dotted line, jumps with a solid one.
    if (target.link.kind == rtf::LinkKind::Popup) {
      chars.setUnderlineStyle(QTextCharFormat::DotLine);
    }
  }

  void AddBitmap(const std::string& name, const QTextCharFormat& chars) {
    QImage image = bitmaps_.Find(name);
    const QString label = QString::fromStdString(platform::Trim(name));
    if (image.isNull()) image = Placeholder(label, out_.defaultFont());
    const QString resource = QStringLiteral("bitmap:%1").arg(++bitmap_count_);
    out_.addResource(QTextDocument::ImageResource, QUrl(resource), image);
    QTextImageFormat picture;
    picture.merge(chars);
    picture.setName(resource);
    picture.setWidth(image.width());
    picture.setHeight(image.height());
    if (!chars.isAnchor()) picture.setToolTip(label);
    cursor_.insertImage(picture);
  }

  const rtf::Document& model_;
  TopicIndex index_;
  BitmapFinder bitmaps_;
  QTextDocument& out_;
  QTextCursor cursor_;
  BuildResult result_;
  int bitmap_count_ = 0;
};

}  // namespace

QString TopicAnchor(size_t page) {
  return kTopicPrefix + QString::number(page);
}

int LinkedPage(const QUrl& link) {
  if (!link.scheme().isEmpty() || !link.path().isEmpty()) return -1;
  const QString fragment = link.fragment();
  if (!fragment.startsWith(kTopicPrefix)) return -1;
  bool ok = false;
  const int page = fragment.mid(static_cast<int>(sizeof(kTopicPrefix)) - 1).toInt(&ok);
  return ok ? page : -1;
}

BuildResult BuildDocument(const rtf::Document& model, const BuildOptions& options,
                          QTextDocument& out) {
  return Builder(model, options, out).Build();
}

BuildResult BuildDocumentFromRtf(std::string_view bytes, const BuildOptions& options,
                                 QTextDocument& out) {
  return BuildDocument(rtf::ReadDocument(bytes), options, out);
}

std::vector<std::string> ALinkKeywords(std::string_view macro) {
  const std::string text = platform::Trim(macro);
  const size_t open = text.find('(');
  if (open == std::string::npos) return {};
  if (!platform::SameText(platform::Trim(std::string_view(text).substr(0, open)), "ALink")) {
    return {};
  }
  // The first argument ends at a comma or the closing bracket outside quotes.
  std::string argument;
  char quote = 0;
  for (size_t i = open + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"') {
      quote = '"';
    } else if (c == '`') {
      quote = '\'';
    } else if (c == ',' || c == ')') {
      break;
    }
    argument += c;
  }
  std::vector<std::string> keywords;
  const std::string unquoted = StripQuotes(argument);
  size_t start = 0;
  while (start <= unquoted.size()) {
    size_t end = unquoted.find(';', start);
    if (end == std::string::npos) end = unquoted.size();
    std::string keyword = platform::Trim(std::string_view(unquoted).substr(start, end - start));
    if (!keyword.empty()) keywords.push_back(std::move(keyword));
    start = end + 1;
  }
  return keywords;
}

}  // namespace scrivet::rtfview

#include "app/RtfDocumentBuilder.h"

#include <QHash>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <optional>
#include <unordered_map>

#include "app/BitmapFinder.h"
#include "app/LinkTargets.h"
#include "platform/Text.h"
#include "rtf/Reader.h"

namespace scrivet::rtfview {
namespace {

const QColor kHotspotColour(0, 128, 0);

// Thrown through the reader when a stop was requested.
struct Cancelled {};

double TwipsToPixels(int32_t twips) {
  // 1440 twips an inch, 96 document pixels an inch; kept to a page's width at most.
  return std::clamp(static_cast<double>(twips) / 15.0, -1000.0, 1000.0);
}

// How a hotspot run looks and where it points.
struct LinkLook {
  QUrl href;
  rtf::LinkKind kind = rtf::LinkKind::Jump;
  bool no_colour = false;
  bool underline_only = false;
};

// One character format for every run of the same look.
struct FormatKey {
  rtf::CharFormat format;
  int link = 0;  // 0: no link; else 1 + kind * 4 + no_colour * 2 + underline_only
  QString href;
  bool operator==(const FormatKey&) const = default;
};

struct FormatKeyHash {
  size_t operator()(const FormatKey& k) const {
    const rtf::CharFormat& f = k.format;
    size_t bits = 0;
    for (bool b : {f.bold, f.italic, f.underline, f.double_underline, f.strike, f.hidden,
                   f.superscript, f.subscript}) {
      bits = (bits << 1) | (b ? 1 : 0);
    }
    size_t h = bits;
    for (int32_t v : {f.font, f.size, f.colour, static_cast<int32_t>(k.link)}) {
      h = h * 1000003u ^ std::hash<int32_t>()(v);
    }
    return h ^ (qHash(k.href) << 1);
  }
};

class Builder {
 public:
  Builder(const BuildOptions& options, QTextDocument& out, std::stop_token stop)
      : bitmaps_(options.bitmap_folders), out_(out), cursor_(&out), stop_(std::move(stop)) {}

  void Read(std::string_view bytes) {
    out_.clear();
    out_.setUndoRedoEnabled(false);
    cursor_ = QTextCursor(&out_);
    cursor_.beginEditBlock();
    try {
      // The font and colour tables come first: a pass that drops the pages reads them, so
      // the building pass can format runs as they come.
      model_ = rtf::ReadDocument(bytes, [this](rtf::Page&&) {
        if (stop_.stop_requested()) throw Cancelled{};
      });
      rtf::ReadDocument(bytes, [this](rtf::Page&& page) { AddPage(page); });
      result_.topics.Finish();
    } catch (const Cancelled&) {
      result_.cancelled = true;
    }
    cursor_.endEditBlock();
  }

  BuildResult Take() { return std::move(result_); }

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

  void AddPage(const rtf::Page& page) {
    if (stop_.stop_requested()) throw Cancelled{};
    const size_t index = result_.page_starts.size();
    result_.page_starts.push_back(-1);
    std::optional<rtf::Topic> topic = rtf::ReadTopic(page, index);
    AddPageText(page, index, topic ? &*topic : nullptr);
    if (topic) result_.topics.Add(std::move(*topic));
  }

  void AddPageText(const rtf::Page& page, size_t index, const rtf::Topic* topic) {
    // The rest after the last \page is shown only when it holds anything.
    if (!page.ended_by_page && page.footnotes.empty() && !PageShowsAnything(page)) return;
    StartBlock(page.paragraphs.empty() ? QTextBlockFormat()
                                       : BlockFormat(page.paragraphs.front().format));
    result_.page_starts[index] = cursor_.position();
    for (size_t i = 0; i < page.paragraphs.size(); ++i) {
      if (i > 0) NextParagraph(page.paragraphs[i - 1], page.paragraphs[i]);
      AddParagraph(page.paragraphs[i], topic, i);
    }
    if (page.ended_by_page) {
      QTextBlockFormat rule;
      rule.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                       QTextLength(QTextLength::PercentageLength, 100));
      StartBlock(rule);
    }
  }

  // A paragraph that looks like the one before it continues its block after a line break:
  // the same picture with far fewer blocks, each of which costs Qt time and memory to lay out.
  // A first-line indent or justified text needs a block of its own.
  void NextParagraph(const rtf::Paragraph& previous, const rtf::Paragraph& next) {
    const rtf::ParagraphFormat& format = next.format;
    if (format == previous.format && format.first_indent == 0 &&
        format.alignment != rtf::Alignment::Justified) {
      const rtf::CharFormat& look =
          next.runs.empty()
              ? (previous.runs.empty() ? rtf::CharFormat() : previous.runs.back().format)
              : next.runs.front().format;
      cursor_.insertText(QString(QChar::LineSeparator), FormatFor(look, nullptr));
      return;
    }
    StartBlock(BlockFormat(format));
  }

  void StartBlock(const QTextBlockFormat& format) {
    if (first_block_) {
      cursor_.setBlockFormat(format);
      first_block_ = false;
    } else {
      cursor_.insertBlock(format, QTextCharFormat());
    }
  }

  static QTextBlockFormat BlockFormat(const rtf::ParagraphFormat& format) {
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

  static void LinkFormat(const LinkLook& look, QTextCharFormat& chars) {
    chars.setAnchor(true);
    chars.setAnchorHref(look.href.toString());
    chars.setFontStrikeOut(false);
    if (look.no_colour) {
      chars.setFontUnderline(false);
      return;
    }
    if (!look.underline_only) chars.setForeground(kHotspotColour);
    chars.setFontUnderline(true);
    // Popups are marked with a dotted line, jumps with a solid one.
    if (look.kind == rtf::LinkKind::Popup) chars.setUnderlineStyle(QTextCharFormat::DotLine);
  }

  const QTextCharFormat& FormatFor(const rtf::CharFormat& format, const LinkLook* look) {
    FormatKey key{format, 0, {}};
    if (look != nullptr) {
      key.link = 1 + static_cast<int>(look->kind) * 4 + (look->no_colour ? 2 : 0) +
                 (look->underline_only ? 1 : 0);
      key.href = look->href.toString();
    }
    auto it = formats_.find(key);
    if (it != formats_.end()) return it->second;
    QTextCharFormat chars = CharFormat(format);
    if (look != nullptr) LinkFormat(*look, chars);
    return formats_.emplace(std::move(key), std::move(chars)).first->second;
  }

  // The runs of the paragraph that are hotspots, and how each looks.
  std::vector<std::optional<LinkLook>> Hotspots(const rtf::Topic* topic, size_t paragraph,
                                                size_t runs) {
    std::vector<std::optional<LinkLook>> looks(runs);
    if (topic == nullptr) return looks;
    for (const rtf::Link& link : topic->links) {
      if (link.paragraph != paragraph) continue;
      const LinkLook look{SharedAddress(link), link.kind, link.no_colour, link.underline_only};
      for (size_t k = link.hotspot_run; k < link.target_run && k < runs; ++k) looks[k] = look;
    }
    return looks;
  }

  // Links to the same target share one address: a large document has tens of thousands.
  QUrl SharedAddress(const rtf::Link& link) {
    const QUrl address = LinkAddress(link);
    const QString text = address.toString();
    auto it = addresses_.find(text);
    if (it == addresses_.end()) it = addresses_.insert(text, address);
    return *it;
  }

  void AddParagraph(const rtf::Paragraph& paragraph, const rtf::Topic* topic, size_t index) {
    const std::vector<rtf::Run>& runs = paragraph.runs;
    const std::vector<std::optional<LinkLook>> looks = Hotspots(topic, index, runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
      const rtf::Run& run = runs[i];
      if (run.format.hidden) continue;
      const LinkLook* look = looks[i] ? &*looks[i] : nullptr;
      const QTextCharFormat& chars = FormatFor(run.format, look);
      const int start = cursor_.position();
      if (run.kind == rtf::Run::Kind::Bitmap) {
        AddBitmap(run.text, chars);
      } else {
        QString text = QString::fromStdString(run.text);
        text.replace('\n', QChar::LineSeparator);
        text.remove('\r');
        cursor_.insertText(text, chars);
      }
      if (look != nullptr) result_.links.push_back({start, cursor_.position(), look->href});
    }
  }

  void AddBitmap(const std::string& name, const QTextCharFormat& chars) {
    const BitmapFinder::Picture& picture = bitmaps_.Find(name, out_);
    QTextImageFormat image;
    image.merge(chars);
    image.setName(picture.resource);
    image.setWidth(picture.size.width());
    image.setHeight(picture.size.height());
    if (!chars.isAnchor()) image.setToolTip(picture.label);
    cursor_.insertImage(image);
  }

  rtf::Document model_;  // the font and colour tables, without the pages
  BitmapFinder bitmaps_;
  QTextDocument& out_;
  QTextCursor cursor_;
  std::stop_token stop_;
  BuildResult result_;
  std::unordered_map<FormatKey, QTextCharFormat, FormatKeyHash> formats_;
  QHash<QString, QUrl> addresses_;
  bool first_block_ = true;
};

}  // namespace

BuildResult BuildDocumentFromRtf(std::string_view bytes, const BuildOptions& options,
                                 QTextDocument& out, std::stop_token stop) {
  Builder builder(options, out, std::move(stop));
  builder.Read(bytes);
  return builder.Take();
}

int PageAt(const BuildResult& built, int position) {
  int found = -1;
  // Pages not shown have no start; the starts of the others rise with the page index.
  int low = 0;
  int high = static_cast<int>(built.page_starts.size()) - 1;
  while (low <= high) {
    const int middle = low + (high - low) / 2;
    int probe = middle;
    while (probe <= high && built.page_starts[probe] < 0) ++probe;
    if (probe > high) {
      high = middle - 1;
      continue;
    }
    if (built.page_starts[probe] <= position) {
      found = probe;
      low = probe + 1;
    } else {
      high = middle - 1;
    }
  }
  return found;
}

}  // namespace scrivet::rtfview

/*
 * Renders one topic of the RTF model as an HTML page. Render reads the topic's links, sorts them
 * by paragraph and sends each paragraph through one of two writers, one filling the header band
 * and one the body; TopicPage then joins the two strings. A writer goes through the runs, opens
 * and closes link elements as the hotspot changes and puts each run in a span with its style
 * classes. The helpers at the end make the file names and hrefs, relative to topics/ or to the
 * site's folder.
 */
#include "html/PageRenderer.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "html/HtmlText.h"
#include "html/PageFrame.h"
#include "html/RunFormat.h"
#include "platform/Text.h"
#include "rtf/HelpTopics.h"

namespace scrivet::html {
namespace {

// For each run of a paragraph, the link whose hotspot it shows.
std::vector<const rtf::Link*> LinksOfRuns(const rtf::Paragraph& paragraph,
                                          const std::vector<const rtf::Link*>& links) {
  std::vector<const rtf::Link*> of_run(paragraph.runs.size(), nullptr);
  for (const rtf::Link* link : links) {
    // The hotspot ends before target_run. Where two links claim the same run, the later one wins.
    for (size_t r = link->hotspot_run; r < link->target_run && r < of_run.size(); ++r) {
      of_run[r] = link;
    }
  }
  return of_run;
}

// The visible text of a paragraph, without spaces at either end.
std::string VisibleText(const rtf::Paragraph& paragraph) {
  std::string text;
  for (const rtf::Run& run : paragraph.runs) {
    // A bitmap run's text is its file reference, not something the reader sees, so it must not
    // count when paragraphs are compared with the title.
    if (!run.format.hidden && run.kind != rtf::Run::Kind::Bitmap) text += run.text;
  }
  return std::string(platform::Trim(text));
}

std::string TextHtml(const std::string& text) {
  std::string out;
  // Line breaks are replaced after escaping, so the brackets of "<br>" remain markup.
  for (char c : Escape(text)) {
    if (c == '\n') {
      out += "<br>";
    } else if (c != '\r') {
      out += c;
    }
  }
  return out;
}

// Appends paragraphs to a string owned by the caller. Between calls no link is open: close_ holds
// the end tag of the open link element and is empty when there is none.
class ParagraphWriter {
 public:
  ParagraphWriter(const SiteStyles& styles, size_t document, const TopicIndex& index,
                  BitmapStore& bitmaps, std::string& out)
      : styles_(styles), document_(document), index_(index), bitmaps_(bitmaps), out_(out) {}

  // The paragraph as <p>, or as the page's heading (<h1 class="title">).
  void Write(const rtf::Paragraph& paragraph, const std::vector<const rtf::Link*>& links,
             bool heading = false) {
    const std::vector<const rtf::Link*> of_run = LinksOfRuns(paragraph, links);
    const std::string style = ParagraphStyle(paragraph.format);
    const std::string tag = heading ? "h1" : "p";
    out_ += "<" + tag + (heading ? " class=\"title\"" : "");
    out_ += style.empty() ? ">" : " style=\"" + style + "\">";
    const rtf::Link* open = nullptr;
    bool any = false;
    for (size_t i = 0; i < paragraph.runs.size(); ++i) {
      const rtf::Run& run = paragraph.runs[i];
      if (run.format.hidden) continue;
      // Neighbouring runs of the same link share one element, so a hotspot that changes to bold
      // halfway is still a single link. A hidden run in between is skipped before this test and
      // does not split it.
      if (of_run[i] != open) {
        CloseLink();
        open = of_run[i];
        if (open) OpenLink(*open);
      }
      WriteRun(run, open);
      any = true;
    }
    CloseLink();
    // A paragraph with no visible run gets a line break, since an empty element would collapse and
    // lose its line.
    out_ += (any ? "</" : "<br></") + tag + ">\n";
  }

 private:
  // Sets close_ to match the element it opens; WriteRun reads it to tell a real link from a
  // hotspot that leads nowhere.
  void OpenLink(const rtf::Link& link) {
    const Destination to = index_.Resolve(link, document_);
    const std::string href = HrefOf(to, index_, true);
    if (href.empty()) {
      // Without an address the hotspot stays text, with the reason from the resolver as its
      // tooltip.
      out_ += "<span class=\"text-link\" title=\"" + Escape(to.note) + "\">";
      close_ = "</span>";
      return;
    }
    std::string classes = link.kind == rtf::LinkKind::Popup ? "popup" : "jump";
    if (link.no_colour) classes += " plain";
    if (link.underline_only) classes += " uncoloured";
    out_ += "<a class=\"" + classes + "\" href=\"" + href + "\" title=\"" + Escape(to.note) + "\">";
    close_ = "</a>";
  }

  void CloseLink() {
    out_ += close_;
    close_.clear();
  }

  void WriteRun(const rtf::Run& run, const rtf::Link* link) {
    // A link shows in the link colour unless its target says otherwise; text that stays a
    // link of nowhere keeps its own colour.
    const bool with_colour = !link || link->no_colour || link->underline_only || close_ != "</a>";
    // The reference binds to a temporary string in either case, which therefore lives to the end
    // of the function.
    const std::string& colour = with_colour ? styles_.ColourClass(document_, run.format) : "";
    out_ += "<span class=\"";
    out_ += styles_.FontClass(document_, run.format);
    if (!colour.empty()) out_ += " " + colour;
    out_ += "\">";
    out_ += OpenTags(run.format, link != nullptr);
    if (run.kind == rtf::Run::Kind::Bitmap) {
      WriteBitmap(run);
    } else {
      out_ += TextHtml(run.text);
    }
    out_ += CloseTags(run.format, link != nullptr);
    out_ += "</span>";
  }

  // Any placement other than left or right is treated as a character in the line. If the store has
  // no file for the reference, the reference itself is shown in place of the image.
  void WriteBitmap(const rtf::Run& run) {
    const char* placement = run.placement == rtf::BitmapPlacement::Left    ? "bml"
                            : run.placement == rtf::BitmapPlacement::Right ? "bmr"
                                                                           : "bmc";
    const std::optional<std::string> path = bitmaps_.Use(run.text);
    if (!path) {
      out_ += "<span class=\"missing\" title=\"No bitmap file " + Escape(run.text) + "\">" +
              Escape(run.text) + "</span>";
      return;
    }
    out_ += std::string("<img class=\"") + placement + "\" src=\"../" + UrlPath(*path) +
            "\" alt=\"" + Escape(BitmapMeaning(run.text)) + "\">";
  }

  const SiteStyles& styles_;
  size_t document_;
  const TopicIndex& index_;
  BitmapStore& bitmaps_;
  std::string& out_;
  std::string close_;
};

}  // namespace

std::string BitmapMeaning(std::string_view reference) {
  const size_t slash = reference.find_last_of("/\\:");
  std::string_view name = slash == std::string_view::npos ? reference : reference.substr(slash + 1);
  // Only the last extension goes: "a.b.bmp" gives "a.b". Without a dot rfind gives npos and the
  // whole name stays.
  name = name.substr(0, name.rfind('.'));
  std::string words;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool upper = c >= 'A' && c <= 'Z';
    // A capital starts a new word only after a small letter or a digit: "Step2Next" becomes "step2
    // next", but "HTMLView" stays one word, "htmlview".
    const bool lower_before = i > 0 && ((name[i - 1] >= 'a' && name[i - 1] <= 'z') ||
                                        (name[i - 1] >= '0' && name[i - 1] <= '9'));
    if (c == '_' || c == '-' || c == ' ') {
      if (!words.empty() && words.back() != ' ') words += ' ';
      continue;
    }
    if (upper && lower_before && !words.empty() && words.back() != ' ') words += ' ';
    words += upper ? static_cast<char>(c - 'A' + 'a') : c;
  }
  while (!words.empty() && words.back() == ' ') words.pop_back();
  return words;
}

std::string TopicPath(const TopicIndex& index, size_t topic) {
  return "topics/" + index.Topics()[topic].file + ".html";
}

// Lists are counted from 0 but their files from 1.
std::string ListFileName(size_t list) {
  return "found-" + std::to_string(list + 1) + ".html";
}

std::string HrefOf(const Destination& to, const TopicIndex& index, bool from_topics) {
  switch (to.kind) {
    case Destination::Kind::Text:
      return "";
    case Destination::Kind::List:
      return (from_topics ? "../" : "") + ListFileName(to.index);
    case Destination::Kind::Topic:
      break;
  }
  std::string href = (from_topics ? "" : "topics/") + index.Topics()[to.index].file + ".html";
  // The fragment goes through AnchorName just as the ids in TopicPage do, so both sides agree.
  if (!to.anchor.empty()) href += "#" + AnchorName(to.anchor);
  return href;
}

std::string PageRenderer::Render(const rtf::Page& page, size_t topic) const {
  const TopicEntry& entry = index_.Topics()[topic];
  const std::optional<rtf::Topic> read = rtf::ReadTopic(page, entry.page, rtf::TopicParts::Check);
  // There is one list for each paragraph even if no topic could be read, so links[p] below is
  // always valid. The pointers lead into read->links, so read must outlive the writing.
  std::vector<std::vector<const rtf::Link*>> links(page.paragraphs.size());
  if (read) {
    for (const rtf::Link& link : read->links) {
      if (link.paragraph < links.size()) links[link.paragraph].push_back(&link);
    }
  }
  std::string band;
  std::string body;
  ParagraphWriter band_writer(styles_, entry.document, index_, bitmaps_, band);
  ParagraphWriter body_writer(styles_, entry.document, index_, bitmaps_, body);
  // The non-scrolling region is the run of \keepn paragraphs the topic starts with. Its first
  // paragraph that shows the topic's title is the page's heading; without one, the title is
  // put before the region.
  const std::string title(platform::Trim(entry.title));
  // Counts only the unbroken run at the start: with the flags keep, keep, plain, keep it is 2, and
  // the fourth paragraph belongs to the body.
  size_t band_end = 0;
  while (band_end < page.paragraphs.size() && page.paragraphs[band_end].format.keep_next) {
    ++band_end;
  }
  // SIZE_MAX means that no paragraph shows the title; it matches no p in the loop below, so no
  // paragraph is then written as the heading.
  size_t heading = SIZE_MAX;
  for (size_t p = 0; p < band_end && heading == SIZE_MAX; ++p) {
    if (VisibleText(page.paragraphs[p]) == title) heading = p;
  }
  if (heading == SIZE_MAX) band = "<h1 class=\"title\">" + TextHtml(entry.title) + "</h1>\n";
  for (size_t p = 0; p < page.paragraphs.size(); ++p) {
    (p < band_end ? band_writer : body_writer).Write(page.paragraphs[p], links[p], p == heading);
  }
  // Added after the last paragraph, so the class links close the page body.
  if (classes_ != nullptr) body += classes_->ForTopic(topic);
  return TopicPage(index_, topic, band, body);
}

}  // namespace scrivet::html

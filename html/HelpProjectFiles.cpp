#include "html/HelpProjectFiles.h"

#include "html/ContentsTree.h"
#include "html/HtmlText.h"
#include "html/PageRenderer.h"
#include "platform/CodePageEncoder.h"

namespace scrivet::html {
namespace {

constexpr const char* kSitemapStart =
    "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\r\n"
    "<HTML><HEAD></HEAD><BODY>\r\n"
    "<OBJECT type=\"text/site properties\"><param name=\"ImageType\" value=\"Folder\">"
    "</OBJECT>\r\n";
constexpr const char* kSitemapEnd = "</BODY></HTML>\r\n";
constexpr ListMarkup kSitemapList = {"<UL>\r\n", "</UL>\r\n", ""};

// The HTML Help compiler of fp-utils fails on an index item with more than about 250 topics
// (it hangs or crashes from 254 on), so a keyword with more topics is written another way.
constexpr size_t kMaxTopicsPerItem = 200;

// A value of the contents or the index as the viewers read it: in the code page of the
// project's language (Windows-1252 for 0x409) and with no entity where one can be avoided,
// since some viewers drop every entity; "<" and ">" stand as they are inside the quotes. What
// the code page does not hold is a character reference, "&" and the quote entities.
class SitemapText {
 public:
  SitemapText() : code_page_(1252) {}

  std::string Param(const char* name, std::string_view value) {
    std::string out = std::string("<param name=\"") + name + "\" value=\"";
    ForEachCharacter(value, [&](char32_t c) {
      if (c == '&') {
        out += "&amp;";
      } else if (c == '"') {
        out += "&quot;";
      } else if (c == '\t' || c == '\n') {
        out += ' ';
      } else if (c < 0x80) {
        out += static_cast<char>(c);
      } else if (const std::optional<unsigned char> byte = code_page_.Encode(c)) {
        out += static_cast<char>(*byte);
      } else {
        out += "&#" + std::to_string(static_cast<uint32_t>(c)) + ";";
      }
    });
    return out + "\">";
  }

  std::string Local(const TopicIndex& index, size_t topic) {
    return Param("Local", TopicPath(index, topic));
  }

 private:
  platform::CodePageEncoder code_page_;
};

// The project's name where the project file quotes it: no quote, no line break.
std::string Quotable(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c != '"' && static_cast<unsigned char>(c) >= 32) out += c;
  }
  return out;
}

}  // namespace

std::string HelpProject(const std::string& name, const std::vector<std::string>& files) {
  const std::string title = Quotable(name);
  std::string out =
      "[OPTIONS]\r\n"
      "Compatibility=1.1 or later\r\n"
      "Compiled file=" +
      name +
      ".chm\r\n"
      "Contents file=" +
      name +
      ".hhc\r\n"
      "Index file=" +
      name +
      ".hhk\r\n"
      "Default topic=index.html\r\n"
      "Default Window=main\r\n"
      "Display compile progress=No\r\n"
      "Full-text search=Yes\r\n"
      // The viewers then read the index file itself, which keeps its titles as written.
      "Binary Index=No\r\n"
      "Language=0x409 English (United States)\r\n"
      "Title=" +
      title +
      "\r\n"
      "\r\n"
      "[WINDOWS]\r\n"
      "main=\"" +
      title + "\",\"" + name + ".hhc\",\"" + name +
      ".hhk\",\"index.html\","
      "\"index.html\",,,,,0x2520,,0x387e,,,,,,,,0\r\n"
      "\r\n"
      "[FILES]\r\n";
  for (const std::string& file : files) out += file + "\r\n";
  return out;
}

std::string HelpContents(const SiteInput& input, const TopicIndex& index) {
  SitemapText text;
  std::string out = kSitemapStart;
  out += NestedList<ContentsEntry>(
      input.contents, kSitemapList, [](const ContentsEntry& e) { return e.level; },
      [&](const ContentsEntry& entry) {
        const std::optional<size_t> topic =
            entry.id.empty() ? std::nullopt : index.FindContext(entry.id);
        std::string item = "<LI><OBJECT type=\"text/sitemap\">" + text.Param("Name", entry.title);
        if (topic) item += text.Local(index, *topic);
        return item + "</OBJECT>\r\n";
      });
  return out + kSitemapEnd;
}

std::string HelpIndex(const TopicIndex& index, const std::vector<Keyword>& keywords) {
  SitemapText text;
  std::string out = kSitemapStart;
  out += "<UL>\r\n";
  for (const Keyword& keyword : keywords) {
    out += "<LI><OBJECT type=\"text/sitemap\">" + text.Param("Name", keyword.text);
    if (keyword.topics.size() > kMaxTopicsPerItem) {
      // More topics than one item can hold: the keyword heads a list of their titles.
      out += "</OBJECT>\r\n<UL>\r\n";
      for (size_t topic : keyword.topics) {
        out += "<LI><OBJECT type=\"text/sitemap\">" +
               text.Param("Name", index.Topics()[topic].title) + text.Local(index, topic) +
               "</OBJECT>\r\n";
      }
      out += "</UL>\r\n";
      continue;
    }
    // Where topics share a keyword the viewer offers them by their titles.
    for (size_t topic : keyword.topics) {
      if (keyword.topics.size() > 1) out += text.Param("Name", index.Topics()[topic].title);
      out += text.Local(index, topic);
    }
    out += "</OBJECT>\r\n";
  }
  out += "</UL>\r\n";
  return out + kSitemapEnd;
}

}  // namespace scrivet::html

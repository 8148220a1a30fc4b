#include "html/SiteWriter.h"

#include <vector>

#include "html/Assets.h"
#include "html/BitmapStore.h"
#include "html/HelpProjectFiles.h"
#include "html/Keywords.h"
#include "html/PageFrame.h"
#include "html/PageRenderer.h"
#include "html/SitePages.h"
#include "html/TopicIndex.h"
#include "platform/FileSystem.h"
#include "rtf/Reader.h"

namespace scrivet::html {
namespace {

// Remembers every file written, for the project's file list.
class RecordingOutput {
 public:
  explicit RecordingOutput(SiteOutput& output) : output_(output) {}
  void Write(const std::string& path, std::string_view bytes) {
    output_.Write(path, bytes);
    files_.push_back(path);
  }
  const std::vector<std::string>& Files() const { return files_; }

 private:
  SiteOutput& output_;
  std::vector<std::string> files_;
};

// The font and colour tables of each document, and its topics in the index.
std::vector<rtf::Document> IndexTopics(const SiteInput& input, TopicIndex& index) {
  std::vector<rtf::Document> tables;
  for (size_t d = 0; d < input.documents.size(); ++d) {
    size_t page_index = 0;
    tables.push_back(rtf::ReadDocument(input.documents[d].rtf, [&](rtf::Page&& page) {
      if (std::optional<rtf::Topic> topic = rtf::ReadTopic(page, page_index)) index.Add(d, *topic);
      ++page_index;
    }));
    tables.back().problems.clear();
  }
  index.Finish();
  return tables;
}

void WriteTopicPages(const SiteInput& input, const std::vector<rtf::Document>& tables,
                     const TopicIndex& index, BitmapStore& bitmaps, RecordingOutput& out) {
  const PageRenderer renderer(index, bitmaps);
  for (size_t d = 0; d < input.documents.size(); ++d) {
    size_t page_index = 0;
    rtf::ReadDocument(input.documents[d].rtf, [&](rtf::Page&& page) {
      if (const std::optional<size_t> topic = index.TopicOfPage(d, page_index)) {
        out.Write("topics/" + index.Topics()[*topic].file + ".html",
                  renderer.Render(tables[d], page, *topic));
      }
      ++page_index;
    });
  }
}

}  // namespace

SiteSummary WriteSite(const SiteInput& input, SiteOutput& output) {
  TopicIndex index;
  const std::vector<rtf::Document> tables = IndexTopics(input, index);
  BitmapStore bitmaps(input.bitmap_folders);
  RecordingOutput out(output);
  WriteTopicPages(input, tables, index, bitmaps, out);

  const std::vector<Keyword> keywords = KeywordIndex(index);
  for (size_t list = 0; list < index.Lists().size(); ++list) {
    out.Write(ListFileName(list), ListPage(input, index, list));
  }
  out.Write("index.html", IndexPage(input, index, keywords));
  out.Write("keywords.html", KeywordsPage(input, index, keywords));
  out.Write(std::string(kStylesheet), Stylesheet());
  out.Write(std::string(kScript), Script());
  const std::map<std::string, std::string> used = bitmaps.Used();
  for (const auto& [site_path, source] : used) {
    out.Write(site_path, platform::Files().ReadFile(source));
  }

  std::vector<std::string> files = out.Files();
  output.Write(input.name + ".hhc", HelpContents(input, index));
  output.Write(input.name + ".hhk", HelpIndex(index, keywords));
  output.Write(input.name + ".hhp", HelpProject(input.name, files));

  SiteSummary summary;
  summary.topic_pages = index.Topics().size();
  summary.list_pages = index.Lists().size();
  summary.keywords = keywords.size();
  summary.bitmaps = used.size();
  return summary;
}

}  // namespace scrivet::html

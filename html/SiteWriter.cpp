#include "html/SiteWriter.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "html/Assets.h"
#include "html/BitmapStore.h"
#include "html/HelpProjectFiles.h"
#include "html/Keywords.h"
#include "html/PageFrame.h"
#include "html/PageRenderer.h"
#include "html/SitePages.h"
#include "html/SiteStyles.h"
#include "html/TopicIndex.h"
#include "platform/FileSystem.h"
#include "rtf/Reader.h"

namespace scrivet::html {
namespace {

// Runs work(0) ... work(count - 1) on up to `jobs` threads. After a failure no further item
// starts, and the first exception is thrown again once every thread has stopped.
void ForEach(size_t count, unsigned jobs, const std::function<void(size_t)>& work) {
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::exception_ptr first_error;
  std::mutex error_mutex;
  auto worker = [&] {
    for (size_t i; !failed && (i = next.fetch_add(1)) < count;) {
      try {
        work(i);
      } catch (...) {
        std::lock_guard lock(error_mutex);
        if (!first_error) first_error = std::current_exception();
        failed = true;
      }
    }
  };
  const size_t threads = std::min<size_t>(std::max(1u, jobs), count);
  std::vector<std::thread> pool;
  for (size_t t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  for (std::thread& thread : pool) thread.join();
  if (first_error) std::rethrow_exception(first_error);
}

// What the first reading of a document gives: its tables, its topics and the formats its
// visible text uses.
struct DocumentSummary {
  rtf::Document tables;
  std::vector<rtf::Topic> topics;
  UsedFormats formats;
};

DocumentSummary Summarise(std::string_view bytes) {
  DocumentSummary summary;
  size_t page_index = 0;
  summary.tables = rtf::ReadDocument(bytes, [&](rtf::Page&& page) {
    if (std::optional<rtf::Topic> topic =
            rtf::ReadTopic(page, page_index, rtf::TopicParts::Check)) {
      CollectFormats(page, summary.formats);
      summary.topics.push_back(std::move(*topic));
    }
    ++page_index;
  });
  summary.tables.problems.clear();
  return summary;
}

void IndexDocuments(const SiteInput& input, unsigned jobs, TopicIndex& index, SiteStyles& styles) {
  std::vector<DocumentSummary> summaries(input.documents.size());
  ForEach(summaries.size(), jobs,
          [&](size_t d) { summaries[d] = Summarise(input.documents[d].rtf); });
  for (size_t d = 0; d < summaries.size(); ++d) {
    index.AddDocument(summaries[d].topics);
    styles.AddDocument(summaries[d].tables, summaries[d].formats);
    summaries[d] = DocumentSummary{};
  }
  index.Finish();
}

void WriteTopicPages(const SiteInput& input, unsigned jobs, const PageRenderer& renderer,
                     const TopicIndex& index, SiteOutput& output) {
  ForEach(input.documents.size(), jobs, [&](size_t d) {
    size_t page_index = 0;
    rtf::ReadDocument(input.documents[d].rtf, [&](rtf::Page&& page) {
      if (const std::optional<size_t> topic = index.TopicOfPage(d, page_index)) {
        output.Write(TopicPath(index, *topic), renderer.Render(page, *topic));
      }
      ++page_index;
    });
  });
}

}  // namespace

SiteSummary WriteSite(const SiteInput& input, SiteOutput& output, unsigned jobs) {
  TopicIndex index;
  SiteStyles styles;
  IndexDocuments(input, jobs, index, styles);
  BitmapStore bitmaps(input.bitmap_folders);
  WriteTopicPages(input, jobs, PageRenderer(index, styles, bitmaps), index, output);

  std::vector<std::string> files;
  for (size_t topic = 0; topic < index.Topics().size(); ++topic) {
    files.push_back(TopicPath(index, topic));
  }
  const auto write = [&](const std::string& path, std::string_view bytes) {
    output.Write(path, bytes);
    files.push_back(path);
  };
  const std::vector<Keyword> keywords = KeywordIndex(index);
  for (size_t list = 0; list < index.Lists().size(); ++list) {
    write(ListFileName(list), ListPage(input, index, list));
  }
  write("index.html", IndexPage(input, index, keywords));
  write("keywords.html", KeywordsPage(input, index, keywords));
  write(std::string(kStylesheet), std::string(Stylesheet()) + styles.Css());
  write(std::string(kScript), Script());
  const std::map<std::string, std::string> used = bitmaps.Used();
  for (const auto& [site_path, source] : used) write(site_path, platform::Files().ReadFile(source));

  // The project last, so it never names a file that was not written.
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

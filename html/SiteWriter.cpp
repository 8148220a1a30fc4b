/*
 * Turns a help project's documents into a site in two phases: the first fills the topic index and
 * the styles, the second renders from them. IndexDocuments has to return first, because the topic
 * pages and Generate both look topics up in the finished index. From then on index and styles are
 * only read, so Generate can run beside the rendering threads. The generated pages, the bitmaps
 * and the project files are written after that, on the calling thread.
 */
#include "html/SiteWriter.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <future>
#include <map>
#include <mutex>
#include <vector>

#include "html/Assets.h"
#include "html/BitmapStore.h"
#include "html/ClassLinks.h"
#include "html/HelpProjectFiles.h"
#include "html/KeywordPages.h"
#include "html/Keywords.h"
#include "html/PageFrame.h"
#include "html/PageRenderer.h"
#include "html/SearchIndex.h"
#include "html/SitePages.h"
#include "html/SiteStyles.h"
#include "html/TopicIndex.h"
#include "platform/FileSystem.h"
#include "platform/ParallelFor.h"
#include "rtf/Reader.h"

namespace scrivet::html {
namespace {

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
    // Pages without a topic count too: if the second of three pages has none, the others are still
    // 0 and 2, the numbers under which WriteTopicPages looks them up.
    ++page_index;
  });
  summary.tables.problems.clear();
  return summary;
}

// The documents, largest first: the threads take them in this order, so that the largest is
// not the one left running alone at the end.
std::vector<size_t> LargestFirst(const SiteInput& input) {
  return platform::LargestFirst(input.documents.size(),
                                [&](size_t d) { return input.documents[d].rtf.size(); });
}

// The documents are read on the workers in the project's order, and each is added to the
// index as soon as it and those before it are read, so that adding overlaps reading.
void IndexDocuments(const SiteInput& input, unsigned jobs, TopicIndex& index, SiteStyles& styles) {
  const size_t count = input.documents.size();
  std::vector<DocumentSummary> summaries(count);
  std::vector<char> read(count, 0);
  bool stopped = false;
  std::mutex mutex;
  std::condition_variable changed;
  // Changes the shared state under the lock, so the adding loop cannot miss a change between its
  // test and its wait.
  const auto mark = [&](auto&& step) {
    {
      std::lock_guard lock(mutex);
      step();
    }
    changed.notify_all();
  };
  // Declared after the state its thread uses: if adding throws, the future's destructor waits for
  // the thread before that state is destroyed.
  std::future<void> reading = std::async(std::launch::async, [&] {
    try {
      platform::ParallelFor(
          count,
          [&](size_t d) {
            DocumentSummary summary = Summarise(input.documents[d].rtf);
            mark([&] {
              summaries[d] = std::move(summary);
              read[d] = 1;
            });
          },
          std::max(1u, jobs));
    } catch (...) {
      // Wakes the adding loop, which would otherwise wait forever for a document that failed. The
      // exception itself travels in the future.
      mark([&] { stopped = true; });
      throw;
    }
    mark([&] { stopped = true; });
  });
  for (size_t d = 0; d < count; ++d) {
    DocumentSummary summary;
    {
      std::unique_lock lock(mutex);
      // Documents may finish out of order: if 2 is read before 0, its summary stays in summaries
      // until 0 and 1 are added.
      changed.wait(lock, [&] { return read[d] || stopped; });
      if (!read[d]) break;
      summary = std::move(summaries[d]);
    }
    // Both calls run in step, so d is the document's number in the index and in the styles alike.
    index.AddDocument(summary.topics);
    styles.AddDocument(summary.tables, summary.formats);
  }
  // Rethrows a failure of the reading, so an index that lacks documents is never finished.
  reading.get();
  index.Finish();
}

void WriteTopicPages(const SiteInput& input, const std::vector<size_t>& order, unsigned jobs,
                     const PageRenderer& renderer, const TopicIndex& index, SiteOutput& output) {
  platform::ParallelFor(
      order.size(),
      [&](size_t i) {
        // i is only the place in the size order; the index knows the document by d, its place in
        // the project.
        const size_t d = order[i];
        size_t page_index = 0;
        rtf::ReadDocument(input.documents[d].rtf, [&](rtf::Page&& page) {
          if (const std::optional<size_t> topic = index.TopicOfPage(d, page_index)) {
            output.Write(TopicPath(index, *topic), renderer.Render(page, *topic));
          }
          ++page_index;
        });
      },
      std::max(1u, jobs));
}

// The generated pages besides the topics', in the order they are written, and the HTML Help
// contents and index: made while the topic pages are written, from the finished index.
struct GeneratedFiles {
  std::vector<SitePage> pages;
  std::vector<Keyword> keywords;
  std::string help_contents;
  std::string help_index;
};

GeneratedFiles Generate(const SiteInput& input, const TopicIndex& index, const SiteStyles& styles) {
  GeneratedFiles out;
  // Must be complete before the tasks below start, since two of them read it by reference while
  // this thread fills out.pages.
  out.keywords = KeywordIndex(index);
  const auto later = [](auto make) { return std::async(std::launch::async, make); };
  auto keyword_pages = later([&] { return KeywordPages(input, index, out.keywords); });
  auto help_contents = later([&] { return HelpContents(input, index); });
  auto help_index = later([&] { return HelpIndex(index, out.keywords); });
  const std::vector<ContentsPart> parts = ContentsParts(input);
  // Made before index.html, which needs the names of these files, but added to the pages only
  // after the keyword pages.
  std::vector<SitePage> search = SearchIndexFiles(index);
  for (size_t list = 0; list < index.Lists().size(); ++list) {
    out.pages.emplace_back(ListFileName(list), ListPage(index, list));
  }
  std::vector<std::string> search_files;
  for (const SitePage& file : search) search_files.push_back(file.first);
  out.pages.emplace_back("index.html", IndexPage(input, index, parts, search_files));
  for (const ContentsPart& part : parts) {
    if (!part.path.empty()) out.pages.emplace_back(part.path, ContentsPartPage(input, index, part));
  }
  for (SitePage& page : keyword_pages.get()) out.pages.push_back(std::move(page));
  for (SitePage& file : search) out.pages.push_back(std::move(file));
  out.pages.emplace_back(std::string(kStylesheet), std::string(Stylesheet()) + styles.Css());
  out.pages.emplace_back(std::string(kScript), Script());
  out.help_contents = help_contents.get();
  out.help_index = help_index.get();
  return out;
}

}  // namespace

SiteSummary WriteSite(const SiteInput& input, SiteOutput& output, unsigned jobs) {
  const std::vector<size_t> order = LargestFirst(input);
  TopicIndex index;
  SiteStyles styles;
  IndexDocuments(input, jobs, index, styles);
  BitmapStore bitmaps(input.bitmap_folders);
  std::future<GeneratedFiles> generated =
      std::async(std::launch::async, [&] { return Generate(input, index, styles); });
  try {
    const ClassLinks classes(input, index);
    WriteTopicPages(input, order, jobs, PageRenderer(index, styles, bitmaps, &classes), index,
                    output);
  } catch (...) {
    // The task refers to index and styles, so it has to end before unwinding destroys them. The
    // rendering error is passed on; one from the task is dropped.
    generated.wait();
    throw;
  }
  const GeneratedFiles pages = generated.get();

  std::vector<std::string> files;
  // Listed in index order, not in the order the threads wrote them, so the project's list does not
  // depend on timing.
  for (size_t topic = 0; topic < index.Topics().size(); ++topic) {
    files.push_back(TopicPath(index, topic));
  }
  const auto write = [&](const std::string& path, std::string_view bytes) {
    output.Write(path, bytes);
    files.push_back(path);
  };
  for (const auto& [path, bytes] : pages.pages) write(path, bytes);
  // Asked for only now, when every topic page has been rendered and no thread uses the store.
  const std::map<std::string, std::string> used = bitmaps.Used();
  for (const auto& [site_path, source] : used) write(site_path, platform::Files().ReadFile(source));

  // The project last, so it never names a file that was not written.
  output.Write(input.name + ".hhc", pages.help_contents);
  output.Write(input.name + ".hhk", pages.help_index);
  output.Write(input.name + ".hhp", HelpProject(input.name, files));

  SiteSummary summary;
  summary.topic_pages = index.Topics().size();
  summary.list_pages = index.Lists().size();
  summary.keywords = pages.keywords.size();
  summary.bitmaps = used.size();
  return summary;
}

}  // namespace scrivet::html

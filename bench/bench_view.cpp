// bench_view DOC.rtf...: shows each document in the window's views, offscreen, through the
// window's own code path, and prints "DOC.rtf: N ms" from the start of the build to both views
// filled and painted. A unit (UNIT.pas, UNIT.pp) is opened as a dropped file is, so the time and
// the stalls include its generation. With --stalls it also prints the longest time the event loop
// could not run (painting blocked) while the document was built and laid out, with --memory the
// resident memory the shown document added to the idle window (one document per run gives the
// true figure: a later window reuses memory an earlier one gave back), and with --reload the
// time and the longest stall of generating the same document again over the shown one. --stalls
// also prints the longest jump to a page and the longest Page Down, each painted.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Help_Parser_Form.h"
#include "app/PlainView.h"
#include "app/RtfView.h"
#include "platform/Errors.h"
#include "platform/Paths.h"

namespace {

using scrivet::app::TForm1;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot be read");
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Resident memory in bytes (Linux), 0 where it cannot be read.
long long Resident() {
  std::ifstream statm("/proc/self/statm");
  long long pages = 0;
  long long resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return resident * 4096;
}

// Runs the event loop for ms milliseconds, keeping the longest gap between timer ticks.
class StallMeter {
 public:
  StallMeter() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
  }
  void Start() {
    longest_ = 0;
    clock_.start();
    last_ = 0;
    timer_.start();
  }
  void Tick() {
    const qint64 now = clock_.elapsed();
    longest_ = std::max(longest_, now - last_);
    last_ = now;
  }
  qint64 Stop() {
    Tick();
    timer_.stop();
    return longest_;
  }

 private:
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = 0;
  qint64 longest_ = 0;
};

void RunFor(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

struct Moves {
  qint64 jump = 0;
  qint64 page_down = 0;
};

// The longest time, painting included, of a jump to the middle page, the last and the first,
// and of 300 steps of Page Down from the first page.
Moves MoveAround(scrivet::app::RtfView& view) {
  Moves moves;
  const size_t pages = view.Built().page_starts.size();
  if (pages == 0) return moves;
  QElapsedTimer clock;
  for (size_t page : {pages / 2, pages - 1, size_t{0}}) {
    clock.start();
    view.ShowPage(page);
    view.viewport()->repaint();
    moves.jump = std::max(moves.jump, clock.elapsed());
  }
  for (int step = 0; step < 300; ++step) {
    clock.start();
    view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    view.viewport()->repaint();
    moves.page_down = std::max(moves.page_down, clock.elapsed());
  }
  return moves;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  bool stalls = false;
  bool memory = false;
  bool reload = false;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--stalls") {
      stalls = true;
    } else if (arg == "--memory") {
      memory = true;
    } else if (arg == "--reload") {
      reload = true;
    } else {
      files.push_back(arg);
    }
  }
  if (files.empty()) {
    std::cerr << "usage: bench_view [--stalls] [--memory] [--reload] DOC.rtf|UNIT.pas...\n";
    return 2;
  }
  try {
    for (const std::string& file : files) {
      const std::string bytes = ReadAll(file);
      // A fresh window for each document, with the settings beside the program.
      TForm1 form(scrivet::platform::paths::ProgramFolder());
      form.resize(800, 600);
      form.show();
      RunFor(50);
      const long long idle = Resident();
      StallMeter meter;
      if (stalls) meter.Start();
      QElapsedTimer clock;
      clock.start();
      // A unit goes through the whole command, its generation included.
      const bool unit = file.ends_with(".pas") || file.ends_with(".pp");
      if (unit) {
        form.OpenDroppedFile(file);
      } else {
        form.ShowDocument(bytes);
      }
      form.WaitForViews();
      form.Formatted_UIRichEdit->viewport()->repaint();
      form.PlainText_UIRichEdit->viewport()->repaint();
      const qint64 ms = clock.elapsed();
      std::printf("%s: %lld ms\n", file.c_str(), static_cast<long long>(ms));
      if (stalls) {
        RunFor(3000);  // the view lays the rest out in the background
        std::printf("%s: longest stall %lld ms\n", file.c_str(),
                    static_cast<long long>(meter.Stop()));
        const Moves moves = MoveAround(*form.Formatted_UIRichEdit);
        std::printf("%s: longest jump to a page %lld ms, longest page down %lld ms\n", file.c_str(),
                    static_cast<long long>(moves.jump), static_cast<long long>(moves.page_down));
      }
      // The whole document laid out, as the view has it once its background layout is done.
      QTextDocument* shown = form.Formatted_UIRichEdit->document();
      if (memory || reload) shown->documentLayout()->blockBoundingRect(shown->lastBlock());
      if (memory) {
        RunFor(500);
        const double added = static_cast<double>(Resident() - idle);
        std::printf(
            "%s: +%.0f MB resident, %.1f times the document (%d characters, %d blocks shown)\n",
            file.c_str(), added / 1e6, added / static_cast<double>(bytes.size()),
            shown->characterCount(), shown->blockCount());
      }
      if (reload) {
        // The same document again over the laid-out one, as Reload does.
        StallMeter again;
        again.Start();
        QElapsedTimer reload_clock;
        reload_clock.start();
        form.ShowDocument(bytes, true);
        form.WaitForViews();
        const qint64 reload_ms = reload_clock.elapsed();
        RunFor(3000);
        std::printf("%s: reload %lld ms, longest stall %lld ms\n", file.c_str(),
                    static_cast<long long>(reload_ms), static_cast<long long>(again.Stop()));
      }
      std::fflush(stdout);
    }
  } catch (const scrivet::platform::Error& error) {
    std::cerr << "bench_view: " << error.Message() << '\n';
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "bench_view: " << error.what() << '\n';
    return 1;
  }
  return 0;
}

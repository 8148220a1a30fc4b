// The settings round trip, checked against a model of the line rules written here from the
// file format: lines end at CR LF, CR or LF, Ctrl-Z ends the file, a leading UTF-8 byte order
// mark is no text.

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzChecks.h"
#include "FuzzSupport.h"
#include "MemoryFileSystem.h"
#include "components/qvINI_File.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

using namespace scrivet::components;

namespace scrivet::fuzz_checks {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr size_t kValueLimit = 500;

struct ModelLine {
  std::string text;     // as read, without its line break
  bool key = false;     // a key line
  std::string section;  // the section it belongs to (key lines)
  std::string name;     // the key, trimmed (key lines)
  std::string value;    // the value read (key lines)
  std::string prefix;   // up to "=" and the blanks after it (key lines)
};

struct Model {
  bool bom = false;
  std::vector<ModelLine> lines;
  std::vector<std::string> headers;  // section names of the header lines

  bool HasHeader(std::string_view section) const {
    for (const auto& h : headers) {
      if (platform::SameText(h, section)) return true;
    }
    return false;
  }
};

std::vector<std::string> SplitSettingsLines(std::string_view bytes, bool& bom) {
  bom = bytes.substr(0, kBom.size()) == kBom;
  if (bom) bytes.remove_prefix(kBom.size());
  if (const size_t eof = bytes.find('\x1A'); eof != std::string_view::npos) {
    bytes = bytes.substr(0, eof);
  }
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    lines.emplace_back(bytes.substr(start, i - start));
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
  return lines;
}

Model BuildModel(std::string_view bytes) {
  Model model;
  std::string section = "__StartOfFile";
  for (auto& text : SplitSettingsLines(bytes, model.bom)) {
    ModelLine line;
    line.text = std::move(text);
    const std::string s = platform::Trim(line.text);
    if (!s.empty() && s[0] == '[') {
      section = s.size() < 3 ? std::string() : s.substr(1, s.size() - 2);
      model.headers.push_back(section);
    } else if (!s.empty() && std::string_view("/;:'").find(s[0]) == std::string_view::npos &&
               s.find('=') != std::string::npos) {
      const size_t p = s.find('=');
      line.key = true;
      line.section = section;
      line.name = platform::Trim(s.substr(0, p));
      line.value = platform::Trim(s.substr(p + 1, kValueLimit));
      size_t q = line.text.find('=') + 1;
      while (q < line.text.size() && line.text[q] == ' ') ++q;
      line.prefix = line.text.substr(0, q);
    }
    model.lines.push_back(std::move(line));
  }
  return model;
}

bool SameKey(const ModelLine& line, std::string_view section, std::string_view key) {
  return line.key && platform::SameText(line.section, section) &&
         platform::SameText(line.name, key);
}

// The value a fresh load reads for a key: the one of its last line.
std::string LastValue(const Model& model, std::string_view section, std::string_view key) {
  std::string value;
  for (const auto& line : model.lines) {
    if (SameKey(line, section, key)) value = line.value;
  }
  return value;
}

// The file a save writes from the model, with `written` as the value of one key.
struct Written {
  std::string section, key, value;
  bool active = false;
};

std::string ExpectedSave(const Model& model, const Written& written) {
  std::string out = model.bom ? std::string(kBom) : std::string();
  const bool replaces =
      written.active && written.value != LastValue(model, written.section, written.key);
  for (const auto& line : model.lines) {
    if (!line.key) {
      out += line.text;
    } else if (replaces && SameKey(line, written.section, written.key)) {
      out += line.prefix + written.value;
    } else {
      out += line.prefix + line.value;
    }
    out += "\r\n";
  }
  return out;
}

// Every read operation, on the names the system uses and on the names in the file.
void ReadEverything(components::TqvINI_File& ini, const Model& model) {
  static const char* const kReads[][2] = {
      {"Input", "directory"},
      {"Output", "directory"},
      {"Input", "html_Help"},
      {"Input", "inet_help"},
      {"templates", "Directory"},
      {"templates", "pme_Item"},
      {"templates", "type"},
      {"templates", "Header"},
      {"types", "Integer"},
      {"__StartOfFile", ""},
      {"", ""},
  };
  for (const auto& r : kReads) ini.ReadString(r[0], r[1]);
  ini.ReadStringDefault("options", "Examples", "yes");
  ini.ReadStringDefault("options", "Mark_Abstract", "yes");
  for (const auto& line : model.lines) {
    if (!line.key) continue;
    try {
      ini.ReadInteger(line.section, line.name);
    } catch (const platform::ConversionError&) {
    }
    try {
      ini.ReadFloatDefault(line.section, line.name, 1.5L);
    } catch (const platform::ConversionError&) {
    }
  }
  for (int32_t s = -1; s <= 8; ++s) {
    for (int32_t k = -1; k <= 8; ++k) ini.GetValueAt(s, k);
  }
}

std::string CompareFile(const std::string& path, const std::string& expected, const char* step) {
  const std::string actual = platform::Files().ReadFile(path);
  if (actual == expected) return {};
  size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  const size_t from = at > 40 ? at - 40 : 0;
  return std::string(step) + ": the saved file differs at byte " + std::to_string(at) +
         "; expected \"" + fuzz_support::Excerpt(std::string_view(expected).substr(from), 120) +
         "\", saved \"" + fuzz_support::Excerpt(std::string_view(actual).substr(from), 120) + "\"";
}

std::string SaveProblems(const fuzz_support::RecordingUserInterface& ui, const std::string& qvb,
                         const char* step) {
  if (!ui.texts.empty()) {
    return std::string(step) + ": the save showed \"" + fuzz_support::Excerpt(ui.texts[0]) + "\"";
  }
  if (platform::Files().FileExists(qvb)) return std::string(step) + ": a .qvb file was left";
  return {};
}

// Every key of the file reads the value of its last line.
std::string CompareReads(components::TqvINI_File& ini, const Model& model, const char* step) {
  for (const auto& line : model.lines) {
    if (!line.key) continue;
    const std::string expected = LastValue(model, line.section, line.name);
    const std::string actual = ini.ReadString(line.section, line.name);
    if (actual != expected) {
      return std::string(step) + ": [" + fuzz_support::Excerpt(line.section) + "] " +
             fuzz_support::Excerpt(line.name) + " reads \"" + fuzz_support::Excerpt(actual) +
             "\", the file's last line for it says \"" + fuzz_support::Excerpt(expected) + "\"";
    }
  }
  return {};
}

std::string RunChecks(std::string_view bytes) {
  // The file and its saves stay in memory: a fresh file system for every input.
  fuzz_support::MemoryFileSystem files;
  platform::ScopedFileSystem scoped_files(files);
  // Named as files of the scratch folder, so the paths take the platform's own form.
  const std::string folder = fuzz_support::ScratchFolder();
  const std::string path = folder + "HelpParse.ini";
  const std::string qvb = folder + "HelpParse.qvb";
  files.Put(path, bytes);
  const Model model = BuildModel(bytes);

  fuzz_support::RecordingUserInterface ui;
  platform::ScopedUserInterface scoped_ui(ui);

  components::TqvINI_File ini(nullptr);
  ini.SetFilename(path);
  ini.LoadFile();
  if (auto problem = CompareReads(ini, model, "after the load"); !problem.empty()) return problem;
  ReadEverything(ini, model);

  ini.FileSave();
  if (auto problem = SaveProblems(ui, qvb, "first save"); !problem.empty()) return problem;
  if (auto problem = CompareFile(path, ExpectedSave(model, {}), "first save"); !problem.empty()) {
    return problem;
  }

  // Written values reach the file: one key that has a line, one in a section of its own.
  Written written;
  for (const auto& line : model.lines) {
    if (line.key) {
      written = {line.section, line.name, "Written by the fuzz check", true};
      ini.WriteString(written.section, written.key, written.value);
      break;
    }
  }
  const bool adds_section = !model.HasHeader("Scrivet Fuzz");
  if (adds_section) ini.WriteString("Scrivet Fuzz", "Added", "1");
  ini.FileSave();
  if (auto problem = SaveProblems(ui, qvb, "second save"); !problem.empty()) return problem;
  std::string expected = ExpectedSave(model, written);
  if (adds_section) expected += "[Scrivet Fuzz]\r\nAdded=1\r\n";
  if (auto problem = CompareFile(path, expected, "second save"); !problem.empty()) return problem;

  // A fresh load of the saved file reads what its lines say. (A written value normally reads
  // back as written; the blanks kept after "=" count towards the 500 characters a read takes,
  // so a line with hundreds of them cuts it.)
  components::TqvINI_File again(nullptr);
  again.SetFilename(path);
  again.LoadFile();
  if (auto problem = CompareReads(again, BuildModel(expected), "reloaded"); !problem.empty()) {
    return problem;
  }
  return {};
}

}  // namespace

std::string CheckSettings(std::string_view bytes) {
  return fuzz_support::Guarded(RunChecks, bytes);
}

}  // namespace scrivet::fuzz_checks

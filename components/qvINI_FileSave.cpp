// The save of the settings component: the old file is copied line by line into a temporary
// file beside the target, each key line taking its entry's value, then the temporary file takes
// the target's name, optionally after the target became the ".bak" backup. Failures after the
// copy are reported in plain message boxes and stop the save.

#include <unordered_map>
#include <unordered_set>

#include "components/qvINI_File.h"
#include "components/qvINI_Lines.h"
#include "platform/Paths.h"
#include "platform/StagedFile.h"
#include "platform/Text.h"
#include "platform/UserInterface.h"

namespace scrivet::components {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// path with its extension changed to ext, made different from the files a save must not
// overwrite (a target that already carries ext).
std::string SiblingPath(const std::string& path, std::string_view ext,
                        std::initializer_list<const std::string*> avoid) {
  std::string result = platform::paths::ChangeFileExt(path, ext);
  for (bool clash = true; clash;) {
    clash = false;
    for (const std::string* other : avoid) {
      if (result == *other) {
        result += ext;
        clash = true;
      }
    }
  }
  return result;
}

}  // namespace

std::string TqvINI_File::KeyLine(const T_qv_ini_Record& entry) const {
  const auto written = WrittenKeys_.find(&entry);
  return (written == WrittenKeys_.end() ? entry.Key.str() : written->second) + "=" +
         entry.Value.str();
}

void TqvINI_File::ShowMessage(const std::string& text) {
  platform::UserInterface& ui = platform::UI();
  ui.MessageBox(text, ui.ApplicationTitle(), platform::MsgIcon::None, platform::MsgButtons::Ok);
}

void TqvINI_File::SaveIni(platform::Component*, const std::string& Target) {
  const std::string Old = FullFilename();
  const std::string Temp = SiblingPath(Target, ".qvb", {&Target, &Old});
  platform::FileSystem& files = platform::Files();
  if (!files.FileExists(Old)) return;

  struct PlanScope {
    std::unique_ptr<SavePlan>& plan;
    ~PlanScope() { plan.reset(); }
  } scope{plan_};
  try {
    PlanAdditions(Old);
    std::unique_ptr<platform::TextReader> source = files.OpenRead(Old);
    std::unique_ptr<platform::TextWriter> dest = files.OpenWrite(Temp);
    RewriteLines(*source, *dest);
    dest->Close();
  } catch (platform::Error& E) {
    if (DoReadError(Old, E)) return;
    throw;
  }

  const std::string incomplete = "Not able to complete saving the ini file\r\n   " + Target;
  // The new text is on the disk before it takes a name.
  if (files.SyncFile(Temp)) {
    ShowMessage(incomplete);
    return;
  }
  if (Target != Old && !files.FileExists(Target)) {
    CommitSave(Temp, Target, incomplete);
    return;
  }
  // The target keeps its name until the new text replaces it in one step: a backup is a
  // second name made beforehand, and nothing is deleted first.
  if (BackupOnSave_) {
    const std::string Bak = SiblingPath(Target, ".bak", {&Target, &Temp});
    if (files.FileExists(Bak)) {
      if (files.IsReadOnly(Bak)) (void)files.ClearReadOnly(Bak);
      if (files.DeleteFile(Bak)) {
        ShowMessage("Sorry, it was not possible to overwrite \r\n   " + Target +
                    "\r\n\r\nYou should check if\r\n   " + Bak + "\r\nis set to \"Read Only\"");
        return;
      }
    }
    if (files.LinkOrCopyFile(Target, Bak)) {
      ShowMessage("Not able to create the backup file\r\n   " + Target +
                  "\r\n\r\nIt was not possible to save the ini file.");
      return;
    }
    if (files.IsReadOnly(Target)) (void)files.ClearReadOnly(Target);
    CommitSave(Temp, Target, incomplete);
    return;
  }
  if (files.IsReadOnly(Target)) (void)files.ClearReadOnly(Target);
  CommitSave(Temp, Target,
             "Sorry, it was not possible to overwrite \r\n   " + Target +
                 "\r\n\r\nYou should check if it is set to \"Read Only\"");
}

void TqvINI_File::CommitSave(const std::string& Temp, const std::string& Target,
                             const std::string& failure) {
  // The folder's new entry reaches the disk as soon as the system can; the settings are saved
  // whatever the flush says.
  if (platform::PutInPlace(Temp, Target, true).rename) {
    ShowMessage(failure);
    return;
  }
  SetFilename(Target);
  FinishSave();
}

void TqvINI_File::FinishSave() {
  if (!plan_) return;
  for (T_qv_ini_Record* entry : plan_->written) {
    entry->FileValue = entry->Value;
    entry->BaseValue = entry->Value;
    entry->KeepMark.clear();
  }
}

void TqvINI_File::PlanAdditions(const std::string& Old) {
  plan_ = std::make_unique<SavePlan>();

  // Written keys waiting for a save, by upper-cased section; the pass removes those that
  // have a line in the file.
  std::unordered_map<std::string, std::unordered_set<std::string>> pending;
  for (size_t i = 0; i < Sections_.Count(); ++i) {
    const auto* keys = static_cast<const T_qv_ini_Section*>(Sections_.Objects(i));
    for (size_t k = 0; k < keys->Count(); ++k) {
      if (!keys->Entry(k)->KeepMark.empty())
        pending[Sections_[i]].insert(keys->Entry(k)->Key.str());
    }
  }
  if (pending.empty()) return;

  // Where each section's last part ends: its last key line, else its header line.
  struct Place {
    std::ptrdiff_t header;
    std::ptrdiff_t last_key;
  };
  std::unordered_map<std::string, Place> places;
  std::string current = platform::UpperCase(kStartOfFile);
  places[current] = {-1, -1};
  std::unique_ptr<platform::TextReader> source = platform::Files().OpenRead(Old);
  std::string line;
  for (std::ptrdiff_t index = 0; source->ReadLine(line); ++index) {
    const qv_ini::ParsedLine parsed = qv_ini::ClassifyLine(line);
    if (parsed.kind == qv_ini::ParsedLine::Kind::Header) {
      current = platform::UpperCase(parsed.section);
      places[current] = {index, -1};
    } else if (parsed.kind == qv_ini::ParsedLine::Kind::Key) {
      places[current].last_key = index;
      const auto it = pending.find(current);
      if (it != pending.end()) it->second.erase(platform::UpperCase(parsed.key));
    }
  }

  for (size_t i = 0; i < Sections_.Count(); ++i) {
    const auto it = pending.find(Sections_[i]);
    if (it == pending.end() || it->second.empty()) continue;
    const auto* keys = static_cast<const T_qv_ini_Section*>(Sections_.Objects(i));
    std::vector<T_qv_ini_Record*> records;
    for (size_t k = 0; k < keys->Count(); ++k) {
      if (it->second.count(keys->Entry(k)->Key.str()) != 0) records.push_back(keys->Entry(k));
    }
    const auto place = places.find(Sections_[i]);
    if (place != places.end()) {
      const Place& p = place->second;
      auto& after = plan_->after_line[p.last_key >= 0 ? p.last_key : p.header];
      after.insert(after.end(), records.begin(), records.end());
    } else {
      const std::string name = keys->WrittenName.empty() ? Sections_[i] : keys->WrittenName;
      plan_->new_sections.emplace_back("[" + name + "]", std::move(records));
    }
  }
}

void TqvINI_File::WriteAdditions(platform::TextWriter& Dest,
                                 const std::vector<T_qv_ini_Record*>& records) {
  for (T_qv_ini_Record* entry : records) {
    Dest.Write(KeyLine(*entry));
    Dest.Write(platform::kCrLf);
    entry->WrittenMark.mark();
    plan_->written.push_back(entry);
  }
}

void TqvINI_File::RewriteLines(platform::TextReader& Source, platform::TextWriter& Dest) {
  const auto additions_after = [this, &Dest](std::ptrdiff_t index) {
    if (!plan_) return;
    const auto it = plan_->after_line.find(index);
    if (it != plan_->after_line.end()) WriteAdditions(Dest, it->second);
  };

  CurrentSection_ = kStartOfFile;
  std::string line;
  bool more = Source.ReadLine(line);
  // The mark is known once the first line has been read.
  if (Source.HadByteOrderMark()) Dest.Write(kByteOrderMark);
  additions_after(-1);
  for (std::ptrdiff_t index = 0; more; ++index, more = Source.ReadLine(line)) {
    CurrentEntry_ = nullptr;
    ParseLine(line);
    if (T_qv_ini_Record* entry = CurrentEntry_) {
      // Indentation, the key as written and the blanks after "=" stay; then the value.
      size_t p = line.find('=') + 1;
      while (p < line.size() && line[p] == ' ') ++p;
      line.resize(p);
      line += (entry->Value != entry->BaseValue ? entry->Value : entry->FileValue).view();
      entry->WrittenMark.mark();
      if (plan_) plan_->written.push_back(entry);
    }
    Dest.Write(line);
    Dest.Write(platform::kCrLf);
    additions_after(index);
  }
  if (!plan_) return;
  for (const auto& [header, records] : plan_->new_sections) {
    Dest.Write(header);
    Dest.Write(platform::kCrLf);
    WriteAdditions(Dest, records);
  }
}

}  // namespace scrivet::components

#pragma once
// The settings file component: a file of sections and "Key=Value" lines held in memory and
// answered by section and key. It is a file component whose base finds, opens and closes the
// file; it plugs its line reader into OnRead and its save routine into OnSave.
//
// Line rules: a line is trimmed (codes 0 to 32 at both ends); empty lines and lines starting
// with "/", ";", ":" or an apostrophe are remarks; "[" starts a section header whose name runs
// from the second to the last but one character; any other line with "=" is a key line split
// at its first "=" (the value cut to 500 characters, then trimmed); the rest is ignored. Key
// lines before the first header belong to "__StartOfFile". Section and key names compare
// without regard to the case of the letters A to Z.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "components/qvFile_IO.h"
#include "components/qvINI_Text.h"
#include "platform/StringList.h"

namespace scrivet::components {

inline constexpr const char* kStartOfFile = "__StartOfFile";
inline constexpr size_t kMaxValueLength = 500;

// One key of one section. Its texts borrow the loaded file's copy where they hold what the file
// held, and own a copy where a write or a default set them.
struct T_qv_ini_Record {
  IniText Key;           // upper-cased (letters a to z)
  IniText Value;         // what reads return and writes set
  IniText DefaultValue;  // the default of the last ReadStringDefault of this key
  IniText FileValue;     // the value the file held at the last load or save
  IniText BaseValue;     // the value last filed from the file; a save writes Value when
                         // it differs from this one
  IniMark KeepMark;      // "W" while a written value waits for a save: loads keep Value
  IniMark WrittenMark;   // "W" once a save wrote this key's line
};

// The entries of one section in order of creation, with an index by upper-cased key. Entries
// sit in blocks that double in size, so they never move and a small section stays small.
class T_qv_ini_Section : public platform::Object {
 public:
  explicit T_qv_ini_Section(IniTextStore& texts) : texts_(texts) {}
  size_t Count() const { return count_; }
  T_qv_ini_Record* Entry(size_t index) const;
  T_qv_ini_Record* Find(std::string_view upper_key) const;
  T_qv_ini_Record* Append(std::string_view upper_key);

  // The section's name as the first write spelled it (empty while none wrote to it).
  std::string WrittenName;

 private:
  // An open-addressing table of entry numbers + 1 (0: a free slot), a power of two in size
  // and at most three quarters full: four bytes a slot where a node-based map would keep a node and
  // a second copy of every key.
  size_t Slot(std::string_view upper_key) const;
  void GrowIndex();

  IniTextStore& texts_;
  std::vector<std::unique_ptr<T_qv_ini_Record[]>> blocks_;
  size_t count_ = 0;
  std::vector<uint32_t> index_;
};

class TqvINI_File : public TqvCustomFile_IO {
 public:
  explicit TqvINI_File(platform::Component* Owner);
  ~TqvINI_File() override;

  bool BackupOnSave() const { return BackupOnSave_; }
  void SetBackupOnSave(bool Value) { BackupOnSave_ = Value; }

  // Section names, upper-cased, sorted by platform::CompareText; each carries its
  // T_qv_ini_Section.
  const platform::StringList& Sections() const { return Sections_; }
  T_qv_ini_Section* CurrentKeys() const { return CurrentKeys_; }
  T_qv_ini_Record* CurrentEntry() const { return CurrentEntry_; }
  const std::string& CurrentSection() const { return CurrentSection_; }

  // A number that changes whenever a value that the reads return may have changed (a load, a
  // write, a default set by a read), and that no other settings object ever had: a caller
  // that keeps answers of the reads keeps them while it stays the same. Creating a missing key
  // by reading it changes no answer and leaves it as it is.
  std::uint64_t Changes() const { return Changes_; }

  // Reads and writes, in their order. A read of a missing key creates it.
  virtual std::string ReadString(const std::string& Section, const std::string& Key);
  virtual std::string ReadStringDefault(const std::string& Section, const std::string& Key,
                                        const std::string& Default);
  // By position: sections in their sorted order, keys in order of creation. A SectionIndex out
  // of range keeps the section of the last lookup.
  virtual std::string GetValueAt(int32_t SectionIndex, int32_t KeyIndex);
  virtual void WriteString(const std::string& Section, const std::string& Key,
                           const std::string& Value);
  virtual void SetValueAt(int32_t SectionIndex, int32_t KeyIndex, const std::string& Value);
  // The numeric reads throw platform::ConversionError for text that is not a number.
  virtual int32_t ReadInteger(const std::string& Section, const std::string& Key);
  virtual int32_t ReadIntegerDefault(const std::string& Section, const std::string& Key,
                                     int32_t Default);
  virtual void WriteInteger(const std::string& Section, const std::string& Key, int32_t Value);
  virtual long double ReadFloat(const std::string& Section, const std::string& Key);
  virtual long double ReadFloatDefault(const std::string& Section, const std::string& Key,
                                       long double Default);
  virtual void WriteFloat(const std::string& Section, const std::string& Key, long double Value);

  // The OnRead handler: parses the whole open file into memory, merging with what is there.
  void ReadIniLines(platform::Component* Sender, platform::TextReader& File);
  // Classifies one line and files a key line's value under CurrentSection.
  void ParseLine(const std::string& Line);
  // Files one value read from the file.
  void StoreValue(const std::string& Section, const std::string& Key, const std::string& Value);
  // The section's entries, or nullptr.
  T_qv_ini_Section* FindSection(const std::string& Section);
  // The entry, or nullptr; sets CurrentKeys (and CurrentEntry when found).
  T_qv_ini_Record* FindKey(const std::string& Section, const std::string& Key);
  // The entry, created together with its section when missing.
  T_qv_ini_Record* AddKey(const std::string& Section, const std::string& Key);

  // The OnSave handler: writes the file at FullFilename to Target through a temporary file
  // beside Target, keeping every line that is no key line as it is.
  void SaveIni(platform::Component* Sender, const std::string& Target);
  // Copies Source to Dest line by line, putting each key's value into its line and adding
  // the keys written only in memory.
  void RewriteLines(platform::TextReader& Source, platform::TextWriter& Dest);

 private:
  // What a save adds to the file, found by a first pass over the old file.
  struct SavePlan {
    // Lines of keys written only in memory, by the index of the line they follow (-1: the
    // start of the file).
    std::unordered_map<std::ptrdiff_t, std::vector<T_qv_ini_Record*>> after_line;
    // Sections without a header in the file: the header text and their written keys.
    std::vector<std::pair<std::string, std::vector<T_qv_ini_Record*>>> new_sections;
    // Every entry whose line this save wrote.
    std::vector<T_qv_ini_Record*> written;
  };

  void PlanAdditions(const std::string& Old);
  void WriteAdditions(platform::TextWriter& Dest, const std::vector<T_qv_ini_Record*>& records);
  // A successful save: written values are now the file's own.
  void FinishSave();
  // The last step of a save: Temp takes Target's name in one replacing step, then the folder
  // is flushed. Shows failure (a message) when the rename fails.
  void CommitSave(const std::string& Temp, const std::string& Target, const std::string& failure);
  void ShowMessage(const std::string& text);
  // "Key=Value" for a line a save adds, the key spelled as the first write spelled it.
  std::string KeyLine(const T_qv_ini_Record& entry) const;

  IniTextStore Texts_;  // before the sections, whose entries borrow from it
  platform::StringList Sections_{true};
  T_qv_ini_Section* CurrentKeys_ = nullptr;
  T_qv_ini_Record* CurrentEntry_ = nullptr;
  std::string CurrentSection_;
  std::uint64_t Changes_;
  // Gives Changes a number not used before.
  void Changed();
  bool BackupOnSave_ = false;
  std::unique_ptr<SavePlan> plan_;  // only during a save
  // The key of each entry as its first write spelled it: kept beside the entries, which
  // are many, where written keys are few.
  std::unordered_map<const T_qv_ini_Record*, std::string> WrittenKeys_;
};

}  // namespace scrivet::components

#include "components/qvINI_File.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

#include "components/qvINI_Lines.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace scrivet::components {

T_qv_ini_Record* T_qv_ini_Section::Find(const std::string& upper_key) const {
  const auto it = index_.find(upper_key);
  return it == index_.end() ? nullptr : it->second;
}

T_qv_ini_Record* T_qv_ini_Section::Append(std::string upper_key) {
  auto entry = std::make_unique<T_qv_ini_Record>();
  entry->Key = upper_key;
  T_qv_ini_Record* result = entry.get();
  entries_.push_back(std::move(entry));
  index_.emplace(std::move(upper_key), result);
  return result;
}

TqvINI_File::TqvINI_File(platform::Component* Owner) : TqvCustomFile_IO(Owner) {
  OnRead = [this](platform::Component* Sender, platform::TextReader& File) {
    ReadIniLines(Sender, File);
  };
  OnSave = [this](platform::Component* Sender, const std::string& Target) {
    SaveIni(Sender, Target);
  };
  SetFilter("*.ini|*.ini");
  SetOpenOnLoad(true);
  if (!Designing() && (Filename().empty() || Filename() == ".")) {
    SetFilename(platform::paths::ChangeFileExt(platform::Files().ProgramPath(), ".ini"));
  }
}

TqvINI_File::~TqvINI_File() = default;

// ---- Lookup ----

T_qv_ini_Section* TqvINI_File::FindSection(const std::string& Section) {
  return static_cast<T_qv_ini_Section*>(Sections_.FindObject(platform::UpperCase(Section)));
}

T_qv_ini_Record* TqvINI_File::FindKey(const std::string& Section, const std::string& Key) {
  CurrentKeys_ = FindSection(Section);
  if (CurrentKeys_ == nullptr) return nullptr;
  T_qv_ini_Record* entry = CurrentKeys_->Find(platform::UpperCase(Key));
  if (entry != nullptr) CurrentEntry_ = entry;
  return entry;
}

T_qv_ini_Record* TqvINI_File::AddKey(const std::string& Section, const std::string& Key) {
  if (T_qv_ini_Record* found = FindKey(Section, Key)) return found;
  if (CurrentKeys_ == nullptr) {
    auto keys = std::make_unique<T_qv_ini_Section>();
    CurrentKeys_ = keys.get();
    Sections_.Put(platform::UpperCase(Section), std::move(keys));
  }
  CurrentEntry_ = CurrentKeys_->Append(platform::UpperCase(Key));
  return CurrentEntry_;
}

// ---- Loading ----

void TqvINI_File::ReadIniLines(platform::Component*, platform::TextReader& File) {
  CurrentSection_ = kStartOfFile;
  std::string line;
  while (File.ReadLine(line)) ParseLine(line);
}

void TqvINI_File::ParseLine(const std::string& Line) {
  const qv_ini::ParsedLine parsed = qv_ini::ClassifyLine(Line);
  switch (parsed.kind) {
    case qv_ini::ParsedLine::Kind::Ignored:
      return;
    case qv_ini::ParsedLine::Kind::Header:
      CurrentSection_ = parsed.section;
      return;
    case qv_ini::ParsedLine::Kind::Key:
      StoreValue(CurrentSection_, parsed.key, parsed.value);
      return;
  }
}

void TqvINI_File::StoreValue(const std::string& Section, const std::string& Key,
                             const std::string& Value) {
  T_qv_ini_Record* entry = FindKey(Section, Key);
  if (entry == nullptr) entry = AddKey(Section, Key);
  CurrentEntry_ = entry;
  entry->FileValue = Value;
  // A value written in memory and not saved yet outlives a reload.
  if (entry->KeepMark.empty()) {
    entry->Value = Value;
    entry->BaseValue = Value;
  }
}

// ---- Reads and writes ----

std::string TqvINI_File::ReadString(const std::string& Section, const std::string& Key) {
  T_qv_ini_Record* entry = FindKey(Section, Key);
  if (entry == nullptr) entry = AddKey(Section, Key);
  return entry->Value;
}

std::string TqvINI_File::ReadStringDefault(const std::string& Section, const std::string& Key,
                                           const std::string& Default) {
  T_qv_ini_Record* entry = FindKey(Section, Key);
  if (entry == nullptr) {
    entry = AddKey(Section, Key);
    entry->Value = Default;
  }
  entry->DefaultValue = Default;
  return entry->Value;
}

std::string TqvINI_File::GetValueAt(int32_t SectionIndex, int32_t KeyIndex) {
  if (SectionIndex >= 0 && static_cast<size_t>(SectionIndex) < Sections_.Count()) {
    CurrentKeys_ = static_cast<T_qv_ini_Section*>(Sections_.Objects(SectionIndex));
  }
  if (CurrentKeys_ == nullptr || KeyIndex < 0 ||
      static_cast<size_t>(KeyIndex) >= CurrentKeys_->Count()) {
    return {};
  }
  CurrentEntry_ = CurrentKeys_->Entry(KeyIndex);
  return CurrentEntry_->Value;
}

void TqvINI_File::WriteString(const std::string& Section, const std::string& Key,
                              const std::string& Value) {
  T_qv_ini_Record* entry = AddKey(Section, Key);
  entry->Value = Value;
  entry->KeepMark = "W";
  if (entry->WrittenKey.empty()) entry->WrittenKey = Key;
  if (CurrentKeys_->WrittenName.empty()) CurrentKeys_->WrittenName = Section;
}

void TqvINI_File::SetValueAt(int32_t SectionIndex, int32_t KeyIndex, const std::string& Value) {
  if (SectionIndex >= 0 && static_cast<size_t>(SectionIndex) < Sections_.Count()) {
    CurrentKeys_ = static_cast<T_qv_ini_Section*>(Sections_.Objects(SectionIndex));
  }
  if (CurrentKeys_ == nullptr || KeyIndex < 0 ||
      static_cast<size_t>(KeyIndex) >= CurrentKeys_->Count()) {
    return;
  }
  CurrentEntry_ = CurrentKeys_->Entry(KeyIndex);
  CurrentEntry_->Value = Value;
  CurrentEntry_->KeepMark = "W";
}

// ---- Numbers ----

namespace {

[[noreturn]] void NotANumber(const std::string& text, const char* kind, const std::string& Section,
                             const std::string& Key, const std::string& file) {
  throw platform::ConversionError("\"" + text + "\" is not a valid " + kind + " value (key " + Key +
                                  " in section [" + Section + "] of " + file + ")");
}

// Decimal with an optional sign, or hexadecimal after "$" or "0x".
bool ParseInteger(const std::string& text, int32_t& out) {
  std::string_view s = text;
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (!s.empty() && s.front() == '$') {
    base = 16;
    s.remove_prefix(1);
  } else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty() || s.front() == '+' || s.front() == '-') return false;
  int64_t magnitude = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
  if (error != std::errc() || end != s.data() + s.size()) return false;
  const int64_t value = negative ? -magnitude : magnitude;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    return false;
  }
  out = static_cast<int32_t>(value);
  return true;
}

// Decimal or exponent notation with "." as the separator on every machine.
bool ParseFloat(const std::string& text, long double& out) {
  std::string_view s = text;
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty() || s.front() == '+') return false;
  const auto [end, error] =
      std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::general);
  return error == std::errc() && end == s.data() + s.size();
}

std::string FormatFloat(long double value) {
  char buffer[64];
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  return error == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace

int32_t TqvINI_File::ReadInteger(const std::string& Section, const std::string& Key) {
  const std::string text = ReadString(Section, Key);
  int32_t value = 0;
  if (!ParseInteger(text, value)) NotANumber(text, "integer", Section, Key, FullFilename());
  return value;
}

int32_t TqvINI_File::ReadIntegerDefault(const std::string& Section, const std::string& Key,
                                        int32_t Default) {
  const std::string text = ReadStringDefault(Section, Key, std::to_string(Default));
  int32_t value = 0;
  if (!ParseInteger(text, value)) NotANumber(text, "integer", Section, Key, FullFilename());
  return value;
}

void TqvINI_File::WriteInteger(const std::string& Section, const std::string& Key, int32_t Value) {
  WriteString(Section, Key, std::to_string(Value));
}

long double TqvINI_File::ReadFloat(const std::string& Section, const std::string& Key) {
  const std::string text = ReadString(Section, Key);
  long double value = 0;
  if (!ParseFloat(text, value)) NotANumber(text, "floating point", Section, Key, FullFilename());
  return value;
}

long double TqvINI_File::ReadFloatDefault(const std::string& Section, const std::string& Key,
                                          long double Default) {
  const std::string text = ReadStringDefault(Section, Key, FormatFloat(Default));
  long double value = 0;
  if (!ParseFloat(text, value)) NotANumber(text, "floating point", Section, Key, FullFilename());
  return value;
}

void TqvINI_File::WriteFloat(const std::string& Section, const std::string& Key,
                             long double Value) {
  WriteString(Section, Key, FormatFloat(Value));
}

}  // namespace scrivet::components

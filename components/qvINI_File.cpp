/*
 * Keeps the keys and values of a settings file in memory, looks them up without regard to case and
 * converts their text to numbers. A section stores its entries in blocks that never move, with a
 * hash index of entry numbers to find them by upper-case key. Loading runs through OnRead: a
 * header line selects the section and a key line goes to StoreValue. Reads and writes by name go
 * through FindKey or AddKey, which leave the section in CurrentKeys_ and a found or added entry in
 * CurrentEntry_ for the code that follows.
 */
#include "components/qvINI_File.h"

#include <atomic>
#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "components/qvINI_Lines.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace scrivet::components {

namespace {

// Entry blocks: 4, 8, 16 ... 4096 entries, then 4096 each.
constexpr size_t kFirstBlock = 4;
constexpr size_t kDoublings = 10;
constexpr size_t kLastBlock = kFirstBlock << kDoublings;
// Entries held by blocks 0 to 10: 4 * (2048 - 1) = 8188, so index 8188 opens block 11.
constexpr size_t kInDoublings = kFirstBlock * ((size_t{2} << kDoublings) - 1);

struct Place {
  size_t block;
  size_t offset;
};

// Doubling block b starts at index 4 * (2^b - 1), so bit_width finds b without a loop. For index
// 13, 13 / 4 + 1 = 4 gives block 2, which starts at 12, and so offset 1.
Place Locate(size_t index) {
  if (index >= kInDoublings) {
    const size_t rest = index - kInDoublings;
    return {kDoublings + 1 + rest / kLastBlock, rest % kLastBlock};
  }
  const size_t block = static_cast<size_t>(std::bit_width(index / kFirstBlock + 1)) - 1;
  return {block, index - kFirstBlock * ((size_t{1} << block) - 1)};
}

size_t BlockSize(size_t block) {
  return block <= kDoublings ? kFirstBlock << block : kLastBlock;
}

}  // namespace

T_qv_ini_Record* T_qv_ini_Section::Entry(size_t index) const {
  if (index >= count_) throw std::out_of_range("settings section entry out of range");
  const Place place = Locate(index);
  return &blocks_[place.block][place.offset];
}

// Linear probing from the hash, giving either the slot of the key or the free slot where it
// belongs. Slots hold the entry index plus one, with 0 for free. The index must not be empty, its
// size must be a power of two for the mask to work, and it needs a free slot or the search for an
// absent key would not end.
size_t T_qv_ini_Section::Slot(std::string_view upper_key) const {
  const size_t mask = index_.size() - 1;
  size_t slot = std::hash<std::string_view>{}(upper_key)&mask;
  while (index_[slot] != 0 && Entry(index_[slot] - 1)->Key != upper_key) slot = (slot + 1) & mask;
  return slot;
}

T_qv_ini_Record* T_qv_ini_Section::Find(std::string_view upper_key) const {
  if (index_.empty()) return nullptr;
  const uint32_t number = index_[Slot(upper_key)];
  return number == 0 ? nullptr : Entry(number - 1);
}

// Starts at 8 slots and then doubles, which keeps the size a power of two. Numbers must be placed
// afresh because the wider mask changes their slots; the entries themselves stay where they are.
void T_qv_ini_Section::GrowIndex() {
  std::vector<uint32_t> old = std::move(index_);
  index_.assign(old.empty() ? 8 : old.size() * 2, 0);
  for (const uint32_t number : old) {
    if (number != 0) index_[Slot(Entry(number - 1)->Key)] = number;
  }
}

// The caller must have made sure that the key is absent, since no duplicate check is made here.
// Growing blocks_ moves only the block pointers, so entry pointers handed out earlier stay valid;
// CurrentEntry_ and the keys of WrittenKeys_ rely on that.
T_qv_ini_Record* T_qv_ini_Section::Append(std::string_view upper_key) {
  if (count_ >= std::numeric_limits<uint32_t>::max() - 1) {
    throw std::length_error("too many keys in one settings section");
  }
  const Place place = Locate(count_);
  if (place.block == blocks_.size()) {
    blocks_.push_back(std::make_unique<T_qv_ini_Record[]>(BlockSize(place.block)));
  }
  T_qv_ini_Record* entry = &blocks_[place.block][place.offset];
  entry->Key = texts_.Add(upper_key);
  ++count_;
  // Keeps the index at most three quarters full. The seventh key makes 28 > 24 and takes 8 slots
  // to 16; the very first key creates the index. The slot is looked up only afterwards, as growing
  // changes it.
  if (4 * count_ > 3 * index_.size()) GrowIndex();
  index_[Slot(upper_key)] = static_cast<uint32_t>(count_);
  return entry;
}

namespace {

// The numbers handed out by Changed, shared by every settings object of the process.
std::atomic<std::uint64_t> change_numbers{0};

}  // namespace

// Numbers come from one atomic counter for the whole process, so two settings objects do not share
// a number even when they change on different threads.
void TqvINI_File::Changed() {
  Changes_ = ++change_numbers;
}

TqvINI_File::TqvINI_File(platform::Component* Owner)
    : TqvCustomFile_IO(Owner), Changes_(++change_numbers) {
  OnRead = [this](platform::Component* Sender, platform::TextReader& File) {
    ReadIniLines(Sender, File);
  };
  OnSave = [this](platform::Component* Sender, const std::string& Target) {
    SaveIni(Sender, Target);
  };
  SetFilter("*.ini|*.ini");
  SetOpenOnLoad(true);
  // Outside the designer, an unset name falls back to the program's own path with the extension
  // .ini.
  if (!Designing() && (Filename().empty() || Filename() == ".")) {
    SetFilename(platform::paths::ChangeFileExt(platform::Files().ProgramPath(), ".ini"));
  }
}

TqvINI_File::~TqvINI_File() = default;

// ---- Lookup ----

T_qv_ini_Section* TqvINI_File::FindSection(const std::string& Section) {
  return static_cast<T_qv_ini_Section*>(Sections_.FindObject(platform::UpperCase(Section)));
}

// A missing section leaves CurrentKeys_ null, while a missing key leaves it at the section found;
// AddKey depends on this difference. CurrentEntry_ moves only on a hit.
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
    auto keys = std::make_unique<T_qv_ini_Section>(Texts_);
    // The pointer is taken before the move into Sections_ empties keys.
    CurrentKeys_ = keys.get();
    Sections_.Put(platform::UpperCase(Section), std::move(keys));
  }
  CurrentEntry_ = CurrentKeys_->Append(platform::UpperCase(Key));
  return CurrentEntry_;
}

// ---- Loading ----

void TqvINI_File::ReadIniLines(platform::Component*, platform::TextReader& File) {
  // Keys ahead of the first header belong to this section; without the reset, a reload would put
  // them in the last section of the previous load.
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
      // Only the name is noted here. The section is created when a key is stored in it, so a
      // header without keys adds none.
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
  // The file's text is kept once; a reload of an unchanged value keeps the copy it has.
  if (entry->FileValue != Value) entry->FileValue = Texts_.Add(Value);
  // A value written in memory and not saved yet outlives a reload.
  if (entry->KeepMark.empty()) {
    // For a key that appears twice in the file, the later line wins. An entry with a keep mark has
    // only its FileValue refreshed above.
    entry->Value = entry->FileValue;
    entry->BaseValue = entry->FileValue;
    Changed();
  }
}

// ---- Reads and writes ----

std::string TqvINI_File::ReadString(const std::string& Section, const std::string& Key) {
  T_qv_ini_Record* entry = FindKey(Section, Key);
  // Reading an absent key adds it, so the entry exists from then on.
  if (entry == nullptr) entry = AddKey(Section, Key);
  return entry->Value.str();
}

std::string TqvINI_File::ReadStringDefault(const std::string& Section, const std::string& Key,
                                           const std::string& Default) {
  T_qv_ini_Record* entry = FindKey(Section, Key);
  // The default becomes the value only when the key is absent; a value that is present but empty
  // is returned as it is. No keep mark is set, so a later load can still replace the default with
  // the file's value.
  if (entry == nullptr) {
    entry = AddKey(Section, Key);
    entry->Value = Default;
    Changed();
  }
  if (entry->DefaultValue != Default) entry->DefaultValue = Default;
  return entry->Value.str();
}

std::string TqvINI_File::GetValueAt(int32_t SectionIndex, int32_t KeyIndex) {
  // An index outside the list, such as -1, keeps the section used last. If there is none, or the
  // key index is out of range, the result is an empty string.
  if (SectionIndex >= 0 && static_cast<size_t>(SectionIndex) < Sections_.Count()) {
    CurrentKeys_ = static_cast<T_qv_ini_Section*>(Sections_.Objects(SectionIndex));
  }
  if (CurrentKeys_ == nullptr || KeyIndex < 0 ||
      static_cast<size_t>(KeyIndex) >= CurrentKeys_->Count()) {
    return {};
  }
  CurrentEntry_ = CurrentKeys_->Entry(KeyIndex);
  return CurrentEntry_->Value.str();
}

void TqvINI_File::WriteString(const std::string& Section, const std::string& Key,
                              const std::string& Value) {
  T_qv_ini_Record* entry = AddKey(Section, Key);
  entry->Value = Value;
  // The mark is what makes StoreValue leave this value alone on a reload.
  entry->KeepMark.mark();
  Changed();
  // Entries store their keys in upper case, so the caller's spelling is kept separately. The first
  // spelling written stays: after "Width", a write to "WIDTH" changes the value but not the
  // recorded name. The section name below follows the same rule.
  WrittenKeys_.try_emplace(entry, Key);
  if (CurrentKeys_->WrittenName.empty()) CurrentKeys_->WrittenName = Section;
}

void TqvINI_File::SetValueAt(int32_t SectionIndex, int32_t KeyIndex, const std::string& Value) {
  if (SectionIndex >= 0 && static_cast<size_t>(SectionIndex) < Sections_.Count()) {
    CurrentKeys_ = static_cast<T_qv_ini_Section*>(Sections_.Objects(SectionIndex));
  }
  // With no section or an invalid key index nothing is written and no change is counted.
  if (CurrentKeys_ == nullptr || KeyIndex < 0 ||
      static_cast<size_t>(KeyIndex) >= CurrentKeys_->Count()) {
    return;
  }
  CurrentEntry_ = CurrentKeys_->Entry(KeyIndex);
  CurrentEntry_->Value = Value;
  CurrentEntry_->KeepMark.mark();
  Changed();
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
  // A sign may stand only at the front. from_chars accepts a minus itself, so without this test
  // "--5" would come out as 5. A lone "$" or sign is refused as empty.
  if (s.empty() || s.front() == '+' || s.front() == '-') return false;
  int64_t magnitude = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
  if (error != std::errc() || end != s.data() + s.size()) return false;
  const int64_t value = negative ? -magnitude : magnitude;
  // Parsing in 64 bits lets "-2147483648" through while "2147483648" fails. "$FFFFFFFF" is
  // 4294967295 and is refused, not wrapped to -1.
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    return false;
  }
  out = static_cast<int32_t>(value);
  return true;
}

// Decimal or exponent notation with "." as the separator on every machine.
bool ParseFloat(const std::string& text, long double& out) {
  std::string_view s = text;
  // from_chars does not accept a leading plus, so it is removed first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty() || s.front() == '+') return false;
  const auto [end, error] =
      std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::general);
  return error == std::errc() && end == s.data() + s.size();
}

// Writes up to 15 significant digits with a point whatever the locale, so ParseFloat can read the
// text back: 0.5 gives "0.5" and 1e20 gives "1e+20". Digits beyond the fifteenth are rounded away.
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
  // The default takes the same path as text and is parsed back. It stands in for a missing key
  // only; a stored text that is not a number raises the error.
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
  // An absent key returns the default after rounding to 15 digits, so one third comes back as
  // 0.333333333333333.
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

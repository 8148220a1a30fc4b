// Reading the templates named in [templates] and finding the folder they are in.

#include <filesystem>

#include "generator/GeneratorErrors.h"
#include "generator/Help_Parser.h"
#include "generator/Template_Cache.h"
#include "platform/Errors.h"
#include "platform/NativePath.h"
#include "platform/Paths.h"

namespace scrivet::generator {

namespace {

bool EndsInSeparator(const std::string& folder) {
  return !folder.empty() && (folder.back() == '/' || folder.back() == '\\');
}

}  // namespace

std::string ResolveTemplateFolder(std::string_view Directory, const std::string& BaseFolder) {
  std::string folder;
#ifdef _WIN32
  // A drive letter makes the value a path of its own; a leading backslash means the base
  // folder, not the root of the current drive.
  if (Directory.size() >= 2 && Directory[1] == ':') {
    folder = std::string(Directory);
  } else if (!Directory.empty() && Directory[0] == '\\') {
    folder = BaseFolder + std::string(Directory.substr(1));
  } else {
    folder = BaseFolder + std::string(Directory);
  }
  if (!EndsInSeparator(folder)) folder += '\\';
  return folder;
#else
  // The value is tested as written, before its backslashes are read as "/": only a "/" makes
  // it absolute, and a leading "\" means the base folder as on Windows. A drive form such as
  // "C:\Help" has no meaning here and is taken as a folder name under the base folder.
  if (!Directory.empty() && Directory[0] == '/') {
    folder = std::string(Directory);
  } else if (!Directory.empty() && Directory[0] == '\\') {
    folder = BaseFolder + std::string(Directory.substr(1));
  } else {
    folder = BaseFolder + std::string(Directory);
  }
  if (!EndsInSeparator(folder)) folder += '/';
  return platform::paths::FromSettings(folder);
#endif
}

// The template files in the order they are read, each with its field and the fill that
// first needs it in a scan (Count: needed by every generation).
const THelp_Parser::TemplateFile THelp_Parser::kTemplateFiles[kTemplateFileCount] = {
    {"Classes", &THelp_Parser::ClassesTemplate, FillKind::ClassTopic},
    {"UnitMethod", &THelp_Parser::UnitMethodTemplate, FillKind::UnitMember},
    {"Unit_pme_header_C", &THelp_Parser::UnitClassesHeaderTemplate, FillKind::UnitClassesHeader},
    {"Unit_pme_header_R", &THelp_Parser::UnitRoutinesHeaderTemplate, FillKind::UnitRoutinesHeader},
    {"pme_header", &THelp_Parser::PmeHeaderTemplate, FillKind::ListHeader},
    {"Header", &THelp_Parser::HeaderTemplate, FillKind::Count},
    {"ClassMethod", &THelp_Parser::ClassMethodTemplate, FillKind::ClassMember},
    {"c_Example", &THelp_Parser::ClassExampleTemplate, FillKind::ClassExample},
    {"u_Example", &THelp_Parser::UnitExampleTemplate, FillKind::UnitExample},
    {"Records", &THelp_Parser::RecordsTemplate, FillKind::RecordTopic, true},
    {"Interfaces", &THelp_Parser::InterfacesTemplate, FillKind::InterfaceTopic, true},
    {"Type_Topic", &THelp_Parser::TypeTopicTemplate, FillKind::TypeTopic, true},
    {"Const_Topic", &THelp_Parser::ConstTopicTemplate, FillKind::ConstTopic, true},
    {"Unit_pme_header_T", &THelp_Parser::UnitTypesHeaderTemplate, FillKind::UnitTypesHeader, true},
    {"Unit_pme_header_K", &THelp_Parser::UnitConstantsHeaderTemplate, FillKind::UnitConstantsHeader,
     true},
};

void THelp_Parser::ReadTemplates() {
  ReadTemplateFiles(false);
}

void THelp_Parser::ReadTemplateFiles(bool CheckWhenUsed) {
  components::TqvINI_File& settings = Settings();
  std::string base = BaseFolder();
  if (names_.changes == 0 || names_.changes != settings.Changes() || names_.base_folder != base) {
    names_ = TemplateNames();
    names_.folder = ResolveTemplateFolder(settings.ReadString("templates", "Directory"), base);
    names_.pme_item = settings.ReadString("templates", "pme_Item");
    names_.type = settings.ReadString("templates", "type");
    names_.base_folder = std::move(base);
    names_.changes = settings.Changes();
  }
  template_folder_ = names_.folder;
  PmeItemTemplate = names_.pme_item;
  TypeTemplate = names_.type;
  for (size_t i = 0; i < kTemplateFileCount; ++i) {
    std::optional<std::string>& path = names_.paths[i];
    if (!path) {
      const std::string setting = settings.ReadString("templates", kTemplateFiles[i].key);
      // An optional template that the settings do not name stays off: an empty path. An
      // absolute name is taken as written, not inside the template folder.
      const std::string name = platform::paths::FromSettings(setting);
      path = kTemplateFiles[i].optional && setting.empty() ? std::string()
             : platform::paths::IsAbsolute(name)           ? name
                                                           : template_folder_ + name;
    }
    if (path->empty()) {
      (this->*kTemplateFiles[i].field).clear();
      unchecked_[i] = false;
      continue;
    }
    // A file kept from an earlier read whose fill may not come in this scan is looked at when
    // the fill first comes, not before: most units fill only some of the templates.
    const std::string* kept = CheckWhenUsed && kTemplateFiles[i].use != FillKind::Count
                                  ? templates_.Kept(*path)
                                  : nullptr;
    unchecked_[i] = kept != nullptr;
    if (kept != nullptr) {
      this->*kTemplateFiles[i].field = *kept;
    } else {
      LoadTemplateFile(i);
    }
  }
}

void THelp_Parser::LoadTemplateFile(size_t Index) {
  const TemplateFile& file = kTemplateFiles[Index];
  const std::string& path = *names_.paths[Index];
  unchecked_[Index] = false;
  try {
    // A folder (what an empty name gives) or an unreadable file throws FileOpenError.
    this->*file.field = templates_.Read(path, file.key);
  } catch (const TemplateTooLargeError&) {
    throw;
  } catch (const platform::Error&) {
    // A name that leads to a folder says so; an empty name (the template folder itself) is a
    // template not named, so not found.
    std::error_code ec;
    const bool folder =
        path != template_folder_ && std::filesystem::is_directory(platform::NativePath(path), ec);
    throw TemplateNotFoundError(file.key, path, folder);
  }
}

void THelp_Parser::CheckTemplateOf(FillKind Use) {
  for (size_t i = 0; i < kTemplateFileCount; ++i) {
    if (unchecked_[i] && kTemplateFiles[i].use == Use) LoadTemplateFile(i);
  }
}

}  // namespace scrivet::generator

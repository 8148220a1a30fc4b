// Reading the templates named in [templates] and finding the folder they are in.

#include "generator/GeneratorErrors.h"
#include "generator/Help_Parser.h"
#include "generator/Template_Cache.h"
#include "platform/Errors.h"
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

void THelp_Parser::ReadTemplates() {
  components::TqvINI_File& settings = Settings();
  const char* failing_key = "";
  const std::string* failing_path = nullptr;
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

  // Reads the file that Key names; what to report is known before anything is read.
  size_t index = 0;
  auto LoadTemplate = [&](const char* Key) {
    std::optional<std::string>& path = names_.paths[index++];
    if (!path) {
      path =
          template_folder_ + platform::paths::FromSettings(settings.ReadString("templates", Key));
    }
    failing_key = Key;
    failing_path = &*path;
    // A folder (what an empty name gives) or an unreadable file throws FileOpenError.
    return templates_.Read(*path, Key);
  };

  try {
    PmeItemTemplate = names_.pme_item;
    TypeTemplate = names_.type;
    ClassesTemplate = LoadTemplate("Classes");
    UnitMethodTemplate = LoadTemplate("UnitMethod");
    UnitClassesHeaderTemplate = LoadTemplate("Unit_pme_header_C");
    UnitRoutinesHeaderTemplate = LoadTemplate("Unit_pme_header_R");
    PmeHeaderTemplate = LoadTemplate("pme_header");
    HeaderTemplate = LoadTemplate("Header");
    ClassMethodTemplate = LoadTemplate("ClassMethod");
    ClassExampleTemplate = LoadTemplate("c_Example");
    UnitExampleTemplate = LoadTemplate("u_Example");
  } catch (const TemplateTooLargeError&) {
    throw;
  } catch (const platform::Error&) {
    throw TemplateNotFoundError(failing_key, failing_path != nullptr ? *failing_path : "");
  }
}

}  // namespace scrivet::generator

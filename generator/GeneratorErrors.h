#pragma once
// The failures of a generation. Each is a platform::Error whose message is the text the window
// shows in its box; it also names the file it concerns (empty: the unit being generated) and
// the line where one is known, so a batch run can print "PATH:LINE: error: message".

#include <cstddef>
#include <string>
#include <utility>

#include "platform/Errors.h"

namespace scrivet::generator {

class GenerationError : public platform::Error {
 public:
  GenerationError(std::string message, std::string file, size_t line, std::string brief = {})
      : platform::Error(std::move(message)),
        file_(std::move(file)),
        line_(line),
        brief_(std::move(brief)) {}

  // The file the failure is about; empty when it is the unit itself.
  const std::string& File() const { return file_; }
  // The line of File (or of the unit), counted from 1; 0 when no line applies.
  size_t Line() const { return line_; }
  // The message for a line that already names File and Line.
  const std::string& Brief() const { return brief_.empty() ? Message() : brief_; }

 private:
  std::string file_;
  size_t line_;
  std::string brief_;
};

// A template named in [templates] could not be read: its name is missing or empty (so the
// folder itself was tried), the file is missing, or it cannot be read. File: the path tried.
class TemplateNotFoundError : public GenerationError {
 public:
  // is_folder: the name names a folder, not a file, which the message says.
  TemplateNotFoundError(const std::string& key, const std::string& path, bool is_folder = false)
      : GenerationError("The \"" + key + "\" template " + What(is_folder) + "\r\n  " + path +
                            "\r\nThis file should contain rtf data.",
                        path, 0, "The \"" + key + "\" template " + What(is_folder) + "."),
        key_(key) {}

  const std::string& Key() const { return key_; }

 private:
  static std::string What(bool is_folder) {
    return is_folder ? "is a folder, not a file" : "was not found";
  }
  std::string key_;
};

// A declaration still open when the unit's lines end. Line: the line it starts on.
class DeclarationNotClosedError : public GenerationError {
 public:
  explicit DeclarationNotClosedError(size_t first_line)
      : GenerationError("The declaration that starts at line " + std::to_string(first_line) +
                            " is not closed before the end of the file.",
                        {}, first_line) {}
};

// A template file larger than 16 MB (kTemplateLimit). File: its path.
class TemplateTooLargeError : public GenerationError {
 public:
  TemplateTooLargeError(const std::string& key, const std::string& path)
      : GenerationError("The \"" + key + "\" template is too large\r\n  " + path +
                            "\r\nA template file may hold at most 16 MB.",
                        path, 0, "The \"" + key + "\" template is larger than 16 MB."),
        key_(key) {}
  const std::string& Key() const { return key_; }

 private:
  std::string key_;
};

// The document of the unit would be larger than 1 GiB (kDocumentLimit).
class DocumentTooLargeError : public GenerationError {
 public:
  explicit DocumentTooLargeError(const std::string& unit_name)
      : GenerationError("The document of the unit \"" + unit_name +
                            "\" would be larger than 1 GiB, the limit for a document.",
                        {}, 0) {}
};

// The generator was asked to work without its settings component (ini_Parmeters).
class NoSettingsError : public GenerationError {
 public:
  NoSettingsError() : GenerationError("The \"ini_Parmeters\" property must be assigned", {}, 0) {}
};

// The caption of the box that the window shows for a failure of the settings or of the
// templates; nullptr for any other error, which the window reports as a failed generation.
inline const char* BoxCaption(const GenerationError& E) {
  if (dynamic_cast<const NoSettingsError*>(&E) != nullptr) return "Help_Parser Error";
  if (dynamic_cast<const TemplateNotFoundError*>(&E) != nullptr) return "File Not Found";
  if (dynamic_cast<const TemplateTooLargeError*>(&E) != nullptr) return "Template Too Large";
  return nullptr;
}

}  // namespace scrivet::generator

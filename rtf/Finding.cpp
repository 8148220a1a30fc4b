/*
 * Gives the fixed lower-case word for a severity; a value outside the enum reads as "error".
 */
#include "rtf/Finding.h"

namespace scrivet::rtf {

std::string_view SeverityName(Severity severity) {
  switch (severity) {
    case Severity::Error:
      return "error";
    case Severity::Warning:
      return "warning";
    case Severity::Note:
      return "note";
  }
  return "error";
}

}  // namespace scrivet::rtf

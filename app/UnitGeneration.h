#pragma once
// One generation of a unit for the window, made to run on a worker thread: it has a generator
// and a settings component of its own, loaded from the settings file's bytes as the window read
// them at its start, with the options switched in the Configure menu since. Nothing of it is
// shared with the user-interface thread, so a generation still running can be left to end on
// its own while the window goes on.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace scrivet::app {

struct GenerationRequest {
  std::string unit_path;
  std::string bytes;                           // the unit's file as read
  std::string settings;                        // the settings file's bytes
  std::string base_folder;                     // where relative template folders are taken from
  std::map<std::string, std::string> options;  // [options] key -> value, set for this run
  bool keep_topic = false;                     // the same unit again: the reader stays where it is
};

// Why a generation gave no document: the box to show.
struct GenerationFailure {
  std::string caption;  // empty: the program's title
  std::string message;
};

struct GenerationResult {
  std::string unit_path;
  size_t source_size = 0;
  std::string text;  // the document; empty when nothing was generated
  std::string unit_name;
  std::string template_folder;
  // What the document may lack, for the user to see: the warnings of the command-line tool.
  std::vector<std::string> warnings;
  bool keep_topic = false;
  std::optional<GenerationFailure> failure;
};

// Never throws: an error is the result's failure, with the caption and message the window's
// error boxes give it.
GenerationResult GenerateUnit(const GenerationRequest& request);

}  // namespace scrivet::app

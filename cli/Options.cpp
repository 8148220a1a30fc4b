/*
 * Turns the argument list into one Options value, resolves the thread count and supplies the help
 * text. Parsing walks the arguments once, left to right, and two tables built around the local
 * result say which names stand alone and which take a value. Each match writes straight into that
 * result, so a repeated option keeps its last value. Rules that span several options are checked
 * only after the walk, so the order of the arguments does not matter to them. Whatever is refused
 * leaves as a UsageError, and no partly filled value is returned.
 */
#include "cli/Options.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>

#include "platform/Paths.h"
#include "platform/Processors.h"
#include "platform/Text.h"

namespace scrivet::cli {
namespace {

// Letter case is ignored but the whole word must match: "YES" is true, while "y", "true" and an
// empty value throw.
bool YesNo(const std::string& option, const std::string& value) {
  const std::string v = platform::LowerCase(value);
  if (v == "yes") return true;
  if (v == "no") return false;
  throw UsageError(option + " takes yes or no, not \"" + value + "\"");
}

unsigned JobCount(const std::string& option, const std::string& value) {
  unsigned n = 0;
  const char* end = value.data() + value.size();
  const auto [ptr, ec] = std::from_chars(value.data(), end, n);
  // from_chars skips no blanks and takes no sign, so " 4", "+4" and "-1" fail at once. "4x" parses
  // as 4 but leaves ptr before end, and a number too large for unsigned sets ec.
  if (ec != std::errc() || ptr != end || n == 0 || n > 1024) {
    throw UsageError(option + " takes a number of jobs from 1 to 1024, not \"" + value + "\"");
  }
  return n;
}

void CheckCombinations(const Options& o) {
  // A request for help or the version passes with no inputs and with options that otherwise clash.
  // An unknown option or a bad value beside it still throws, since that happens during the walk.
  if (o.help || o.version) return;
  if (o.inputs.empty()) throw UsageError("no unit, folder or document given");
  if (o.to_stdout && o.output) throw UsageError("--stdout cannot be used with --output");
  if (o.to_stdout && o.hpj) throw UsageError("--stdout cannot be used with --hpj");
  if (o.check && (o.to_stdout || o.output || o.hpj)) {
    throw UsageError("--check cannot be used with --stdout, --output or --hpj");
  }
  if (o.project && (o.to_stdout || o.hpj || o.check)) {
    throw UsageError("--project cannot be used with --stdout, --hpj or --check");
  }
  if (o.html && (o.to_stdout || o.hpj || o.check)) {
    throw UsageError("--html cannot be used with --stdout, --hpj or --check");
  }
  // An empty value does reach this point: "--html=" counts as a value given.
  if (o.html && o.html->empty()) throw UsageError("--html needs a folder");
  // Either folder will do, as a project can be written as RTF, as a site or as both.
  if (o.project && !o.output && !o.html) throw UsageError("--project needs --output DIR");
  if (o.project && o.project->empty()) throw UsageError("--project needs a name");
  // The name goes into the lines of the project and contents files.
  if (o.project && std::any_of(o.project->begin(), o.project->end(), [](char c) {
        // Without the cast, a platform with signed char would see the bytes of non-ASCII letters
        // as negative, below 0x20, and refuse such names.
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '"';
      })) {
    throw UsageError("--project takes a name without control characters and quotes");
  }
  // The name also names the project's files, which Windows could not open under a device name.
  if (o.project && platform::paths::WithoutDeviceName(*o.project) != *o.project) {
    throw UsageError(
        "--project takes no name that Windows keeps for a device (CON, NUL, COM1 ...)");
  }
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  using Setter = std::function<void(const std::string& option, const std::string& value)>;
  // The setters hold o by reference and are used only while this function runs. They receive the
  // option's name so that an error quotes the spelling the user typed, "-j" or "--jobs".
  const std::map<std::string, Setter> with_value = {
      {"--ini", [&](auto&, auto& v) { o.ini = v; }},
      {"--output", [&](auto&, auto& v) { o.output = v; }},
      {"-o", [&](auto&, auto& v) { o.output = v; }},
      {"--examples", [&](auto& n, auto& v) { o.examples = YesNo(n, v); }},
      {"--mark-abstract", [&](auto& n, auto& v) { o.mark_abstract = YesNo(n, v); }},
      {"--comments", [&](auto& n, auto& v) { o.comments = YesNo(n, v); }},
      {"--jobs", [&](auto& n, auto& v) { o.jobs = JobCount(n, v); }},
      {"-j", [&](auto& n, auto& v) { o.jobs = JobCount(n, v); }},
      {"--project", [&](auto&, auto& v) { o.project = v; }},
      {"--html", [&](auto&, auto& v) { o.html = v; }},
  };
  // Flags are looked up by the whole argument, so they cannot be bundled or given a value: "-qh"
  // and "--quiet=yes" miss here and end as unknown options.
  const std::map<std::string, bool*> flags = {
      {"--stdout", &o.to_stdout}, {"--hpj", &o.hpj}, {"--no-sync", &o.no_sync},
      {"--check", &o.check},      {"-q", &o.quiet},  {"--quiet", &o.quiet},
      {"--help", &o.help},        {"-h", &o.help},   {"--version", &o.version},
  };

  bool options_done = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The test for an empty argument must come before arg[0]. An empty argument and a lone "-"
    // count as inputs, as does everything after "--".
    if (options_done || arg.empty() || arg[0] != '-' || arg == "-") {
      o.inputs.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_done = true;
      continue;
    }
    if (auto flag = flags.find(arg); flag != flags.end()) {
      *flag->second = true;
      continue;
    }
    // "--name=value", "--name value", "-o value" and "-ovalue" / "-j4".
    std::string name = arg;
    // Stays unset unless the argument itself carries a value, which keeps "--ini=" (an empty
    // value) apart from "--ini" (the value is the next argument).
    std::optional<std::string> value;
    // Splits at the first "=", so "--ini=a=b" gives the value "a=b".
    if (const size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    } else if (!arg.starts_with("--") && arg.size() > 2) {
      // Everything after the letter is the value, an equals sign included: "-j4" gives "4", but
      // "-j=4" gives "=4", which JobCount refuses.
      name = arg.substr(0, 2);
      value = arg.substr(2);
    }
    const auto setter = with_value.find(name);
    // Looked up before a value is fetched, so a mistyped last option is reported as unknown rather
    // than as lacking a value.
    if (setter == with_value.end()) throw UsageError("unknown option \"" + arg + "\"");
    if (!value) {
      if (i + 1 >= args.size()) throw UsageError(name + " needs a value");
      // Takes the next argument whatever it looks like, even one that starts with "-", and moves i
      // past it so that it is not read again as an input or option.
      value = args[++i];
    }
    setter->second(name, *value);
  }
  CheckCombinations(o);
  return o;
}

unsigned Jobs(const Options& options) {
  // The argument of value_or is evaluated first, so the processors are asked for even when --jobs
  // was given.
  return options.jobs.value_or(platform::ProcessorsToRunOn());
}

std::string UsageText() {
  // A raw string, printed with its line breaks and indentation as they stand; a closing
  // parenthesis directly followed by a quote would end it early. It is not built from the tables
  // in ParseOptions, so a new option has to be added in both places.
  return R"(Usage: scrivet-gen [options] UNIT.pas|FOLDER ...
Writes the help source (an RTF document for the Windows Help compiler) of each Object Pascal
unit, named after the unit followed by "_gen.rtf". A FOLDER stands for every *.pas and *.pp
file below it.

Options:
  --ini FILE             settings file (default: "HelpParse.ini" beside the program); a
                         relative template Directory is taken from the file's folder
  -o, --output DIR       folder for the generated files (created when missing); default: the
                         [Output] directory of the settings, applied to each unit's folder
  --stdout               write the document to standard output (exactly one unit)
  --examples yes|no      set [options] Examples for this run
  --mark-abstract yes|no set [options] Mark_Abstract for this run
  --comments yes|no      set [options] Comments for this run (descriptions from the source's
                         comments)
  --hpj                  also write a help project file "<unit>_gen.hpj" beside each document
  --project NAME         link the documents of the run as one help project and write
                         DIR/NAME.hpj, DIR/NAME.rtf (contents), DIR/NAME.cnt and the
                         bitmaps into the --output folder DIR
  --html SITE            link the run as a project (NAME "help" unless --project gives it) and
                         write it as a static HTML site with an HTML Help project
                         SITE/NAME.hhp; with --output the RTF project is written too
  -j, --jobs N           units generated in parallel (default: number of cores)
  --no-sync              do not flush the written files to the disk (faster; for scratch
                         builds: a power loss may then lose documents that were replaced)
  --check                treat the arguments as RTF documents (or folders of *.rtf files) and
                         check them as help sources; a NAME.hpj is checked as one project
  -q, --quiet            no progress display and no summary line
  --version              print the version
  --help                 print this text

Exit status: 0 all written (or checked without errors), 1 one or more failed, 2 bad usage or
the settings file missing.
)";
}

}  // namespace scrivet::cli

// Where a generated document goes and what it is called, for the window and the command line.
#include "generator/OutputNames.h"

#include <gtest/gtest.h>

using namespace scrivet;
using namespace scrivet::generator;

namespace {

// Checks how the output folder and the file names of a generated document are derived from a
// setting, an input folder and a unit name. An empty setting gives the input folder, a relative
// one is placed below it and an absolute one stands alone. The file names replace characters that
// cannot stand in a name and add _gen.rtf or _gen.hpj. Separators, drive letters and bytes outside
// ASCII are treated differently on Windows and POSIX.
TEST(OutputFolder, Rule) {
  struct Case {
    const char* setting;
    const char* input;
    // No value is not the same as an empty folder, which is the result for an empty setting with
    // an empty input.
    std::optional<std::string> folder;
  };
  const Case cases[] = {
      {"", "/src", "/src"},
      {"", "", ""},
      {"h", "/src", std::nullopt},  // one character: stays
      {"\\", "/src", std::nullopt},
      {"/help", "/src/", "/help"},
      {"help", "", "help"},
#ifdef _WIN32
      {"help", "C:\\src", "C:\\src\\help"},
      {"help", "C:\\src\\", "C:\\src\\help"},  // never a doubled separator
      {"help\\sub", "C:\\src", "C:\\src\\help\\sub"},
      {"\\out\\help", "C:\\src", "\\out\\help"},
      {"\\\\server\\share", "C:\\src", "\\\\server\\share"},
      {"C:\\out", "D:\\src", "C:\\out"},
#else
      {"help", "/src", "/src/help"},
      {"help", "/src/", "/src/help"},  // never a doubled separator
      {"help\\sub", "/src", "/src/help/sub"},
      {"\\out\\help", "/src", "/out/help"},
      {"\\\\server\\share", "/src", "//server/share"},
      {"C:\\out", "/src", "/src/C:/out"},  // a drive letter means nothing on POSIX
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + " in " + c.input);
    EXPECT_EQ(generator::OutputFolderFor(c.setting, c.input), c.folder);
  }
}

// Each forbidden character becomes one underscore and dots stay, so "../up" turns into ".._up", a
// single name without a separator.
TEST(OutputFolder, FileNameOfTheUnit) {
  EXPECT_EQ(generator::DocumentFileName("Gauges"), "Gauges_gen.rtf");
  EXPECT_EQ(generator::DocumentFileName(" "), " _gen.rtf");
  EXPECT_EQ(generator::DocumentFileName("a/b\\c:d*e?f\"g<h>i|j\tk\x7Fl"),
            "a_b_c_d_e_f_g_h_i_j_k_l_gen.rtf");
  EXPECT_EQ(generator::DocumentFileName("../up"), ".._up_gen.rtf");
}

TEST(OutputFolder, AnAnsiUnitNameIsReadAsWindows1252) {
  struct Case {
    std::string unit;
    std::string posix;  // the document's name on POSIX; on Windows the bytes stay
  };
  const Case cases[] = {
      {"Lat\xe9n", "Lat\xc3\xa9n_gen.rtf"},
      {"Euro\x80", "Euro\xe2\x82\xac_gen.rtf"},
      {"Gap\x81", "Gap__gen.rtf"},               // a byte Windows-1252 lacks
      {"Lat\xc3\xa9n", "Lat\xc3\xa9n_gen.rtf"},  // UTF-8 stays as it is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
#ifdef _WIN32
    EXPECT_EQ(generator::DocumentFileName(c.unit), c.unit + "_gen.rtf");
#else
    EXPECT_EQ(generator::DocumentFileName(c.unit), c.posix);
    // The project file differs only in its ending: the last three characters, rtf, are cut and hpj
    // takes their place.
    EXPECT_EQ(generator::ProjectFileName(c.unit), c.posix.substr(0, c.posix.size() - 3) + "hpj");
#endif
  }
}

// Works on bytes and converts none: \xe9 comes back as it went in, while the three control
// characters after t become three underscores.
TEST(OutputNames, BareFileNameReplacesWhatCannotStandInAName) {
  const std::pair<std::string, std::string> cases[] = {
      {"Shapes", "Shapes"},
      {" ", " "},
      {"../../etc/x", ".._.._etc_x"},
      {"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i"},
      {std::string("t\x01\x1f\x7f", 4) + "\xe9", "t___\xe9"},
  };
  for (const auto& [name, bare] : cases) EXPECT_EQ(generator::BareFileName(name), bare) << name;
  EXPECT_EQ(generator::DocumentFileName("a/b"), "a_b_gen.rtf");
  EXPECT_EQ(generator::ProjectFileName("a/b"), "a_b_gen.hpj");
}

}  // namespace

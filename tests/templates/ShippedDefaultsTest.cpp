// The shipped settings file, templates and bitmaps, as files: what the generator and the help
// compiler need of them.
#include <gtest/gtest.h>

#include <cstring>

#include "TempDir.h"
#include "components/qvINI_File.h"
#include "platform/StringList.h"
#include "rtf/Reader.h"

using namespace scrivet;
using namespace scrivet::components;

namespace {

const std::string kFolder = std::string(SCRIVET_SOURCE_DIR) + "/templates/";

class ShippedDefaults : public testing::Test {
 protected:
  ShippedDefaults() {
    ini_.SetFilename(kFolder + "HelpParse.ini");
    ini_.LoadFile();
  }
  // A template's text as the generator loads it.
  std::string Template(const std::string& key) {
    platform::StringList lines;
    lines.LoadFromFile(kFolder + ini_.ReadString("templates", key));
    return lines.Text();
  }
  TqvINI_File ini_{nullptr};
};

TEST_F(ShippedDefaults, FoldersAreTheProgramsOptionsOnNoTypeLinksAndTheGuideIsShipped) {
  EXPECT_EQ(ini_.ReadString("templates", "Directory"), "");
  EXPECT_EQ(ini_.ReadString("Input", "directory"), "");
  EXPECT_EQ(ini_.ReadString("Output", "directory"), "");
  EXPECT_EQ(ini_.ReadString("options", "Examples"), "yes");
  EXPECT_EQ(ini_.ReadString("options", "Mark_Abstract"), "yes");
  // No type links: the generator makes no topic for a type.
  EXPECT_EQ(ini_.ReadString("templates", "type"), "");
  for (const char* key : {"html_Help", "inet_help"}) {
    const std::string guide = ini_.ReadString("Input", key);
    EXPECT_EQ(guide, "guide.html");
    EXPECT_TRUE(testing_support::Exists(kFolder + guide));
  }
  const std::string item = ini_.ReadString("templates", "pme_Item");
  EXPECT_EQ(item,
            "\\pard\\plain\\f0\\fs20\\li360 %Scope_Image%RO_Image {\\uldb %Value}{\\v "
            "%Class_%Value}\\par");
}

TEST_F(ShippedDefaults, HeaderOpensTheDocumentAndEveryOtherTemplateStartsATopic) {
  const std::string header = Template("Header");
  EXPECT_TRUE(header.starts_with("{\\rtf1\\ansi\\ansicpg1252\\deff0\r\n")) << header;
  // The header leaves the outer group open: reading it with one brace added closes it.
  const rtf::Document document = rtf::ReadDocument(header + "}");
  EXPECT_TRUE(document.problems.empty());
  EXPECT_GE(document.colours.size(), 12u);  // the fixed example links use \cf5 and \cf11
  ASSERT_EQ(document.fonts.size(), 2u);
  for (const char* key : {"Classes", "ClassMethod", "UnitMethod", "c_Example", "u_Example",
                          "pme_header", "Unit_pme_header_C", "Unit_pme_header_R"}) {
    const std::string text = Template(key);
    EXPECT_TRUE(text.starts_with("\\page\r\n")) << key;
    // Balanced groups on their own; the fixed list tails that follow are balanced too.
    const rtf::Document topic = rtf::ReadDocument("{\\rtf1\\ansi " + text + "}");
    EXPECT_TRUE(topic.problems.empty()) << key;
  }
}

TEST_F(ShippedDefaults, MemberTemplatesHoldTheFixedExampleLinksExactly) {
  EXPECT_NE(Template("ClassMethod")
                .find("{\\cs16\\uldb\\cf11 Example}{\\cs18\\v\\cf5 "
                      "!alink('Txyz_xx_example',1,'','example')}"),
            std::string::npos);
  EXPECT_NE(Template("UnitMethod")
                .find("{\\cs16\\uldb\\cf11 Example}{\\cs18\\v\\cf5 "
                      "!alink('xx_example',1,'','example')}"),
            std::string::npos);
}

TEST(ShippedBitmaps, SixteenBySixteenWindowsBitmaps) {
  for (const char* name : {"Published.bmp", "Protected.bmp", "ReadOnly.bmp", "Abstract.bmp"}) {
    const std::string bytes = testing_support::ReadBytes(kFolder + name);
    ASSERT_GE(bytes.size(), 54u) << name;
    auto u32 = [&](size_t at) {
      uint32_t v;
      std::memcpy(&v, bytes.data() + at, 4);
      return v;
    };
    EXPECT_EQ(bytes.substr(0, 2), "BM") << name;
    EXPECT_EQ(u32(2), bytes.size()) << name;
    EXPECT_EQ(u32(14), 40u) << name;  // the Windows 3 header
    EXPECT_EQ(u32(18), 16u) << name;
    EXPECT_EQ(u32(22), 16u) << name;
  }
}

}  // namespace

// Placeholder filling over the template's own text only, and the escaping of source text.

#include "generator/Template_Fill.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/Rtf_Escape.h"

using namespace scrivet;
using namespace scrivet::generator;

namespace {

struct FillCase {
  const char* name;
  std::string tmpl;
  std::vector<std::pair<std::string, std::string>> replacements;
  std::string expected;
};

TEST(TemplateFill, ReplacesInTemplateTextOnly) {
  const FillCase cases[] = {
      {"every occurrence, in order",
       "Txyz.xx Txyz_xx",
       {{"Txyz", "TShape"}, {"xx", "Width"}},
       "TShape.Width TShape_Width"},
      {"letter case significant", "xx XX Xx", {{"xx", "A"}}, "A XX Xx"},
      {"put-in text is not searched again",
       "Txyz(TComponent)",
       {{"Txyz", "TComponentDataLink"}, {"TComponent", "TDatalink"}},
       "TComponentDataLink(TDatalink)"},
      {"a later placeholder inside put-in text stays",
       "xFull_Property|xx",
       {{"xFull_Property", "Set(xx: Integer)"}, {"xx", "Set"}},
       "Set(xx: Integer)|Set"},
      {"a class name holding xx", "Txyz.xx", {{"Txyz", "TBoxxer"}, {"xx", "Pack"}}, "TBoxxer.Pack"},
      {"no match across the edge of put-in text", "xAx", {{"A", ""}, {"xx", "!"}}, "xx"},
      {"no match across put-in text", "%Cl%1ass", {{"%1", "X"}, {"%Class", "!"}}, "%ClXass"},
      {"overlapping occurrences from the left", "xxx", {{"xx", "y"}}, "yx"},
      {"an empty placeholder replaces nothing", "ab", {{"", "z"}}, "ab"},
      {"an empty template", "", {{"a", "b"}}, ""},
      {"the whole template", "%Unit", {{"%Unit", "Shapes"}}, "Shapes"},
      {"put-in text with placeholders of its own",
       "%Type of %Class",
       {{"%Type", "%Class"}, {"%Class", "TShape"}},
       "%Class of TShape"},
  };
  for (const FillCase& c : cases) {
    std::vector<Replacement> replacements(c.replacements.begin(), c.replacements.end());
    EXPECT_EQ(FillTemplate(c.tmpl, replacements), c.expected) << c.name;
  }
}

TEST(TemplateFill, PlansServeOtherValuesAndOtherPlaceholderLists) {
  EXPECT_EQ(FillTemplate("a%1b%1", {{"%1", "X"}}), "aXbX");
  EXPECT_EQ(FillTemplate("a%1b%1", {{"%1", "%1%1"}}), "a%1%1b%1%1");
  EXPECT_EQ(FillTemplate("a%1b%1", {{"%1", ""}}), "ab");
  EXPECT_EQ(FillTemplate("a%1b%1", {{"%2", "Z"}, {"%1", "Y"}}), "aYbY");
  EXPECT_EQ(FillTemplate("a%1b%1", {{"%1b", "Q"}, {"%1", "Y"}}), "aQY");
  std::string out = "kept:";
  AppendFilled(out, "[%1]", {{"%1", "v"}});
  EXPECT_EQ(out, "kept:[v]");
}

TEST(TemplateFill, FillTemplateKeepsTheGivenOrder) {
  // "xProperty" before "xx": the keyword put in keeps its letters.
  EXPECT_EQ(FillTemplate("xProperty xx", {{"xProperty", "xxx"}, {"xx", "Name"}}), "xxx Name");
  EXPECT_EQ(FillTemplate("xx xProperty", {{"xx", "Name"}, {"xProperty", "p"}}), "Name p");
}

TEST(TemplateFill, LargeTextsKeepEveryByte) {
  std::string tmpl;
  std::string expected;
  for (int i = 0; i < 20000; ++i) {
    tmpl += "[%Value]";
    expected += "[%Value%Value]";
  }
  // Each value holds the placeholder again; nothing is searched twice.
  EXPECT_EQ(FillTemplate(tmpl, {{"%Value", "%Value%Value"}}), expected);
}

TEST(RtfEscape, EscapesTheThreeSpecialCharactersAndKeepsTheBytesOfAnAnsiUnit) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"plain text; (1) = 2", "plain text; (1) = 2"},
      {"{temp}", "\\{temp\\}"},
      {"\\temp", "\\\\temp"},
      {"a\\{b}\\", "a\\\\\\{b\\}\\\\"},
      {"Gr\xC3\xBC\xC3\x9F"
       "e \xA0\xFF",
       "Gr\xC3\xBC\xC3\x9F"
       "e \xA0\xFF"},
  };
  RtfEscaper escape;
  escape.KeepBytes();
  for (const auto& [text, expected] : cases) EXPECT_EQ(escape(text), expected) << text;
}

}  // namespace

namespace {

TEST(DocumentText, ChunksHoldTheWholeTextInOrder) {
  DocumentText text;
  std::string expected;
  // Pieces of every size up to a few megabytes, so that the text runs over several chunks and
  // a piece larger than a chunk comes too.
  for (size_t n = 0; expected.size() < (size_t{13} << 20); n = n * 3 + 1) {
    const std::string piece(n % (size_t{6} << 20), static_cast<char>('a' + expected.size() % 26));
    text.append(piece);
    text += '|';
    expected += piece;
    expected += '|';
  }
  text.append(std::string("xyz"), 1, 1);
  expected += 'y';
  EXPECT_EQ(text.size(), expected.size());
  ASSERT_GT(text.Chunks().size(), 2u);
  std::string joined;
  for (std::string_view chunk : text.Chunks()) joined += chunk;
  EXPECT_TRUE(joined == expected);
  EXPECT_TRUE(text.Join("head:") == "head:" + expected);
  EXPECT_EQ(text.size(), 0u);
}

// Pieces of every length up to well past the short ones copied without the library, each of
// bytes that differ from their neighbours, come out byte for byte in their places.
TEST(DocumentText, EveryShortPieceIsCopiedByteForByte) {
  std::string source(80, '\0');
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>(1 + i * 31 % 251);
  DocumentText text;
  std::string expected;
  for (size_t length = 0; length <= 70; ++length) {
    for (size_t from : {size_t{0}, size_t{3}, size_t{9}}) {
      const std::string_view piece = std::string_view(source).substr(from, length);
      text.append(piece);
      expected += piece;
    }
  }
  EXPECT_EQ(text.Join(), expected);
}

// Chunks given back by one document (destroyed, moved over or joined) serve the next ones,
// which hold only their own text.
TEST(DocumentText, ReusedChunksHoldOnlyTheNewText) {
  const std::string big((size_t{9} << 20), 'o');
  for (const char* way : {"destroyed", "moved over", "joined"}) {
    SCOPED_TRACE(way);
    DocumentText reused;
    {
      DocumentText old;
      old.append(big);
      old.append(big);  // a chunk of the usual size follows the one as large as the piece
      old += 'x';
      if (std::string(way) == "moved over") {
        reused.append(big);
        DocumentText other = std::move(old);
        reused = std::move(other);
        EXPECT_EQ(reused.size(), 2 * big.size() + 1);
        EXPECT_EQ(other.size(), 0u);
        reused = DocumentText();
      } else if (std::string(way) == "joined") {
        EXPECT_EQ(old.Join().size(), 2 * big.size() + 1);
      }
    }
    std::vector<DocumentText> next(3);
    for (size_t i = 0; i < next.size(); ++i) next[i] += static_cast<char>('1' + i);
    next[1] += "new";
    for (size_t i = 0; i < next.size(); ++i) {
      std::string joined;
      for (std::string_view chunk : next[i].Chunks()) joined += chunk;
      EXPECT_EQ(joined, std::string(1, static_cast<char>('1' + i)) + (i == 1 ? "new" : ""));
    }
  }
}

}  // namespace

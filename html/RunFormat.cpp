/*
 * Translates RTF character formatting into nested HTML elements and paragraph formatting into
 * inline CSS. OpenTags and CloseTags both take their elements from TagsOf, which walks one table,
 * so the two agree for equal arguments.
 */
#include "html/RunFormat.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace scrivet::html {
namespace {

// 1440 twips an inch, 96 CSS pixels an inch; kept within a page's width.
long Pixels(int32_t twips) {
  // The division truncates towards zero: 360 twips give 24 pixels, 20 give 1 and -20 give -1.
  return std::clamp<long>(twips / 15, -1000, 1000);
}

struct Tag {
  bool rtf::CharFormat::*flag;
  const char* name;
  bool marks_hotspot;
};

// The order of the rows is the nesting order, outermost first.
constexpr Tag kTags[] = {
    {&rtf::CharFormat::bold, "b", false},        {&rtf::CharFormat::italic, "i", false},
    {&rtf::CharFormat::underline, "u", true},    {&rtf::CharFormat::double_underline, "u", true},
    {&rtf::CharFormat::strike, "s", true},       {&rtf::CharFormat::superscript, "sup", false},
    {&rtf::CharFormat::subscript, "sub", false},
};

// The elements of a run, outermost first; one <u> for single and double underlines.
std::vector<const char*> TagsOf(const rtf::CharFormat& format, bool as_link) {
  std::vector<const char*> names;
  bool underlined = false;
  for (const Tag& tag : kTags) {
    if (!(format.*tag.flag) || (as_link && tag.marks_hotspot)) continue;
    // exchange returns the old value, so the first underline passes and a second is skipped. The
    // test on the first letter relies on "u" being the one name that starts with it.
    if (tag.name[0] == 'u' && std::exchange(underlined, true)) continue;
    names.push_back(tag.name);
  }
  return names;
}

}  // namespace

std::string OpenTags(const rtf::CharFormat& format, bool as_link) {
  std::string tags;
  for (const char* name : TagsOf(format, as_link)) tags += std::string("<") + name + ">";
  return tags;
}

std::string CloseTags(const rtf::CharFormat& format, bool as_link) {
  std::string tags;
  // Each end tag goes in front of the earlier ones, so bold italic closes as </i></b>.
  for (const char* name : TagsOf(format, as_link)) tags = std::string("</") + name + ">" + tags;
  return tags;
}

std::string ParagraphStyle(const rtf::ParagraphFormat& format) {
  std::string style;
  const auto add = [&](const char* property, int32_t twips) {
    style += (style.empty() ? "" : ";") + std::string(property) + ":" +
             std::to_string(Pixels(twips)) + "px";
  };
  if (format.left_indent > 0) add("margin-left", format.left_indent);
  if (format.right_indent > 0) add("margin-right", format.right_indent);
  // May be negative, for a hanging indent, unlike the other measures here.
  if (format.first_indent != 0) add("text-indent", format.first_indent);
  if (format.space_before > 0) add("margin-top", format.space_before);
  if (format.space_after > 0) add("margin-bottom", format.space_after);
  // One tab width for the paragraph: the distance of its first stop from where its text starts.
  if (format.first_tab_stop > 0) {
    // With a left indent of 360, a stop at 720 gives 360 twips, or 24px. A stop at 240 lies left
    // of the text, so its own distance is used, 16px.
    const int32_t from_indent = format.first_tab_stop - std::max(format.left_indent, 0);
    add("tab-size", from_indent > 0 ? from_indent : format.first_tab_stop);
  }
  const auto align = [&](const char* value) {
    style += (style.empty() ? "text-align:" : ";text-align:") + std::string(value);
  };
  switch (format.alignment) {
    case rtf::Alignment::Left:
      // Adds nothing, so a paragraph without other settings gives an empty style.
      break;
    case rtf::Alignment::Centre:
      align("center");
      break;
    case rtf::Alignment::Right:
      align("right");
      break;
    case rtf::Alignment::Justified:
      align("justify");
      break;
  }
  return style;
}

}  // namespace scrivet::html

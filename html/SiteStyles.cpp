/*
 * Turns the fonts, sizes and colours that visible runs use into shared CSS classes. CollectFormats
 * gathers the table numbers, AddDocument turns them into rule text through the document's own
 * tables, and ClassFor gives equal text one class, even across documents that number their tables
 * differently. FontClass and ColourClass then find a run's class by the position in which its
 * document was added.
 */
#include "html/SiteStyles.h"

#include <algorithm>
#include <cstdio>

#include "html/HtmlText.h"

namespace scrivet::html {
namespace {

// The lookups return references, so a miss needs an empty string that outlives the call.
const std::string kNone;

std::string GenericFamily(const std::string& family) {
  if (family == "modern") return "monospace";
  if (family == "roman") return "serif";
  if (family == "script") return "cursive";
  if (family == "decor") return "fantasy";
  return "sans-serif";
}

std::string FontRule(const rtf::Font* font, int32_t size) {
  std::string rule;
  if (font) rule = "font-family:" + CssString(font->name) + "," + GenericFamily(font->family) + ";";
  // The size counts half points and is held to 1pt to 200pt: 23 gives "11.5pt", 0 gives "1pt".
  const int32_t half_points = std::clamp<int32_t>(size, 2, 400);
  return rule + "font-size:" + std::to_string(half_points / 2) + (half_points % 2 ? ".5pt" : "pt");
}

std::string ColourRule(const rtf::Colour& colour) {
  char text[16];
  std::snprintf(text, sizeof text, "color:#%02x%02x%02x", colour.red, colour.green, colour.blue);
  return text;
}

template <typename Key>
const std::string& Lookup(const std::map<Key, std::string>& map, const Key& key) {
  const auto it = map.find(key);
  return it == map.end() ? kNone : it->second;
}

}  // namespace

void CollectFormats(const rtf::Page& page, UsedFormats& used) {
  for (const rtf::Paragraph& paragraph : page.paragraphs) {
    for (const rtf::Run& run : paragraph.runs) {
      if (run.format.hidden) continue;
      used.fonts.emplace(run.format.font, run.format.size);
      used.colours.insert(run.format.colour);
    }
  }
}

const std::string& SiteStyles::ClassFor(std::map<std::string, std::string>& classes,
                                        const std::string& rule, char letter) {
  // The new entry is already counted in size(), so the first font is "f1". Fonts and colours count
  // in separate maps.
  const auto [it, added] = classes.emplace(rule, "");
  if (added) {
    it->second = letter + std::to_string(classes.size());
    rules_.emplace_back(it->second, rule);
  }
  return it->second;
}

void SiteStyles::AddDocument(const rtf::Document& tables, const UsedFormats& used) {
  // Added even when the document uses no formats, so that later documents keep their index.
  DocumentClasses& classes = documents_.emplace_back();
  for (const auto& [font, size] : used.fonts) {
    classes.fonts.emplace(std::make_pair(font, size),
                          ClassFor(font_classes_, FontRule(tables.FindFont(font), size), 'f'));
  }
  for (int32_t index : used.colours) {
    const rtf::Colour* colour = tables.FindColour(index);
    // Without an entry here, ColourClass returns "" and the run gets no colour rule.
    if (!colour || colour->automatic) continue;
    classes.colours.emplace(index, ClassFor(colour_classes_, ColourRule(*colour), 'c'));
  }
}

const std::string& SiteStyles::FontClass(size_t document, const rtf::CharFormat& format) const {
  if (document >= documents_.size()) return kNone;
  return Lookup(documents_[document].fonts, std::make_pair(format.font, format.size));
}

const std::string& SiteStyles::ColourClass(size_t document, const rtf::CharFormat& format) const {
  if (document >= documents_.size()) return kNone;
  return Lookup(documents_[document].colours, format.colour);
}

std::string SiteStyles::Css() const {
  std::string css;
  for (const auto& [name, rule] : rules_) css += "." + name + " { " + rule + "; }\n";
  return css;
}

}  // namespace scrivet::html

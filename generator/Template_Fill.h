#pragma once
// Fills the placeholders of a template without searching what was put in.
//
// The placeholders are replaced one after another, in the order given, each at every place
// where it stands in text that came from the template. Text put in for a placeholder is never
// searched for a later one, and no match spans the edge of put-in text, even of put-in text that
// is empty: a placeholder replaced by nothing still separates the template text before it from
// the text after it. So a name such as "TComponentDataLink" put in for "Txyz" keeps its
// "TComponent" when "TComponent" is filled next. The work is linear in the size of the template
// and of what is put in.

#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TTemplateFill {
 public:
  explicit TTemplateFill(std::string_view Template);
  TTemplateFill(const TTemplateFill&) = delete;
  TTemplateFill& operator=(const TTemplateFill&) = delete;

  // Replaces every occurrence of Placeholder (letter case significant) in the template's own
  // text by Value. An empty placeholder replaces nothing.
  TTemplateFill& Replace(std::string_view Placeholder, std::string_view Value);
  // The filled text.
  std::string Text() const;

 private:
  struct Piece {
    std::string_view text;
    bool from_template;
  };
  std::string template_;
  std::deque<std::string> values_;  // put-in texts; a deque keeps their addresses
  std::vector<Piece> pieces_;
};

using TReplacement = std::pair<std::string_view, std::string_view>;

// The template with each placeholder, in order, replaced by its value (see TTemplateFill).
std::string FillTemplate(std::string_view Template,
                         std::initializer_list<TReplacement> Replacements);

#include "generator/Template_Fill.h"

TTemplateFill::TTemplateFill(std::string_view Template) : template_(Template) {
  if (!template_.empty()) pieces_.push_back({template_, true});
}

TTemplateFill& TTemplateFill::Replace(std::string_view Placeholder, std::string_view Value) {
  if (Placeholder.empty()) return *this;
  std::vector<Piece> filled;
  filled.reserve(pieces_.size());
  std::string_view value;
  bool stored = false;
  for (const Piece& piece : pieces_) {
    if (!piece.from_template) {
      filled.push_back(piece);
      continue;
    }
    size_t start = 0;
    for (size_t at = piece.text.find(Placeholder); at != std::string_view::npos;
         at = piece.text.find(Placeholder, start)) {
      if (!stored) {  // one copy of the value, shared by all its places
        value = values_.emplace_back(Value);
        stored = true;
      }
      if (at > start) filled.push_back({piece.text.substr(start, at - start), true});
      filled.push_back({value, false});
      start = at + Placeholder.size();
    }
    if (start < piece.text.size()) filled.push_back({piece.text.substr(start), true});
  }
  pieces_ = std::move(filled);
  return *this;
}

std::string TTemplateFill::Text() const {
  size_t size = 0;
  for (const Piece& piece : pieces_) size += piece.text.size();
  std::string out;
  out.reserve(size);
  for (const Piece& piece : pieces_) out += piece.text;
  return out;
}

std::string FillTemplate(std::string_view Template,
                         std::initializer_list<TReplacement> Replacements) {
  TTemplateFill fill(Template);
  for (const TReplacement& replacement : Replacements) {
    fill.Replace(replacement.first, replacement.second);
  }
  return fill.Text();
}

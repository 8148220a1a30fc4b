#pragma once
// The words of the comments attached to a declaration, without their comment marks: "///" and
// "//" prefixes and the "{ }" / "(* *)" delimiters taken off, the indentation that the lines of
// one comment share removed, rules of dashes or stars dropped. Consecutive line comments form
// one block; each block comment is a block of its own; blocks are separated by an empty line,
// so each begins a paragraph of its own. A directive put out of use by a blank after its
// brace ("{ $IFDEF DEBUG}") is no comment of the declaration and goes.

#include <string>
#include <string_view>

namespace scrivet::generator {

// Raw: the comments one after another, each as it stands in the source, separated by "\n"
// (a block comment may hold line breaks of its own). The result's lines are separated by "\n"
// and carry no line break at the end; empty when the comments hold no words.
std::string CommentText(std::string_view Raw);

}  // namespace scrivet::generator

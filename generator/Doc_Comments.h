#pragma once
// The description of a declaration made from the words of its documentation comment
// (CommentText): its text as paragraphs, with the tags of both documentation styles read.
//
// XML tags: <summary> (the description), <param name="X"> and <typeparam name="X"> (the
// parameter list), <returns> (a "Returns" line), <remarks> (a paragraph of its own),
// <exception cref="X"> (the exceptions list), <c> and <code> (the code font \f1), <see cref="X"/>
// and <seealso cref="X"/> (cross references), <para> and <br/> (paragraphs), <paramref
// name="X"/> (the name in italics), <b> and <i>; any other tag in lower case goes and its text
// stays; entities (&lt; &amp; &#169; ...) are read. The other style: @param X, @returns,
// @raises X, @seealso X or @seealso(X), @code(...), @link(X) or @link(X text), @bold(...),
// @italic(...), "@@" for "@"; any other @word(text) keeps its text.
//
// Every text goes through the RtfEscaper of the unit; a cross reference is written as its text
// in bold ({\b text}) and listed, so that the generator can make it a jump once it knows
// whether the document has a topic for the name.

#include <string>
#include <string_view>
#include <vector>

#include "generator/Rtf_Escape.h"

namespace scrivet::generator {

struct DescriptionReference {
  size_t at = 0;     // where its RTF ({\b text}) begins in Description::rtf
  size_t size = 0;   // the bytes of that RTF
  std::string name;  // the name referred to, as the comment writes it
  std::string text;  // the text shown, RTF-escaped
};

struct Description {
  // Whole paragraphs, each ending in \par, separated by CR LF; no line break after the last.
  // Empty when the comment holds no words.
  std::string rtf;
  std::vector<DescriptionReference> references;  // in the order of the text
};

Description DescribeComment(std::string_view Text, const RtfEscaper& Escape);

// The RTF of a reference: a jump to Target ({\uldb text}{\v Target}), or the text in bold when
// Target is empty.
std::string ReferenceRtf(std::string_view Text, std::string_view Target);

}  // namespace scrivet::generator

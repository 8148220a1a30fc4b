#pragma once
// Compact text forms of the document model, so table tests can state a whole result in one
// string. A run is "[text]", or "[flags:text]" with its formatting other than the default
// ("b,i,ul,uldb,strike,v,super,sub,f1,fs20,cf2"); a bitmap is "[bmc:name]" (bml, bmr) after the
// flags. Paragraphs are joined by " | ", pages by " || "; a page without paragraphs is "(empty)".

#include <string>

#include "rtf/Document.h"

namespace scrivet::rtf_test {

std::string Describe(const rtf::Run& run);
std::string Describe(const rtf::Paragraph& paragraph);
std::string DescribePages(const rtf::Document& document);

// "{\rtf1\ansi " + body + "}", read.
rtf::Document ReadBody(const std::string& body);

}  // namespace scrivet::rtf_test

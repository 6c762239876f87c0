// The text a rich-edit control shows for a rich-text document, as its
// window text reads: formatting dropped, tables of fonts, colours and
// styles and other hidden groups skipped, paragraphs ended by CR LF and the
// document's closing paragraph mark left out.
#pragma once

#include <string>

namespace platform::sim {

// Any bytes give a text; groups nest at most 1000 deep and what lies
// deeper is skipped.
std::string RichTextToPlain(const std::string& rtf);

}  // namespace platform::sim

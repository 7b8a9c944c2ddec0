#pragma once
// The word-processor export: a document as RTF, which word processors open. Paragraphs keep font,
// size, bold, italic, underline and alignment; table rows keep their column widths, bold cells,
// shading and merged cells; our page boundaries become page breaks, so that the word processor shows
// our pages; pictures are embedded as PNG over the text at their place on the page. Text is written
// in the ANSI code page (1252), other characters as \u escapes.
#include <string>

#include "print/document.h"
#include "print/layout.h"

namespace print {

std::string RtfText(const Document& document, const Layout& layout);

// Writes the RTF file whole or not at all: error 76 when its folder does not exist, 75 when it
// cannot be written.
void WriteRtf(const Document& document, const Layout& layout, const std::string& path);

// Writes bytes to a file through a temporary file beside it, renamed into place once complete; the
// errors as WriteRtf. For the print layer's file outputs.
void WriteWholeFile(const std::string& path, const std::string& bytes);

}  // namespace print

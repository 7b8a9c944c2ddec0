#pragma once
// The word-processor export: a document as RTF, which word processors open. Paragraphs keep font,
// size, bold, italic, underline and alignment; table rows keep their column widths, bold cells,
// shading and merged cells; our page boundaries become page breaks, so that the word processor shows
// our pages: a page the document starts of its own (a page break of the document) begins a section,
// whose first page has no continuation heading; a page started because the one before is full
// begins with a paragraph that starts a new page (\pagebb). A heading that the layout keeps with
// the paragraph after it is kept with it. Pictures are embedded as PNG over the text at their place
// on the page. Text is written
// in the ANSI code page (1252), other characters as \u escapes.
#include <string>
#include <vector>

#include "print/document.h"
#include "print/layout.h"
#include "vb/readfile.h"

namespace print {

std::string RtfText(const Document& document, const Layout& layout);

// Writes the RTF file whole or not at all: error 76 when its folder does not exist, 75 when it
// cannot be written.
void WriteRtf(const Document& document, const Layout& layout, const std::string& path);

// Writes bytes to a file through a temporary file beside it, renamed into place once complete; the
// errors as WriteRtf. For the print layer's file outputs.
void WriteWholeFile(const std::string& path, const std::string& bytes);
// The largest document the print layer reads back: a datasheet of a few pages with its pictures,
// written as hexadecimal text, takes some MB; 256 MB holds a hundred of them.
inline constexpr vb::ReadLimit kDocumentFileLimit{256 * vb::kMegabyte, "document"};
// The bytes of a file: error 53 when it is not there, 75 when it cannot be read or is no regular
// file, 7 when it is larger than kDocumentFileLimit.
std::string ReadWholeFile(const std::string& path);

// Where a picture shape stands and how the text meets it. Lengths are twips.
struct ShapePlacement {
  enum class Origin {
    Page,       // from the paper's top-left corner, in front of the text, no wrapping
    Paragraph,  // from the left edge of the text column and the top of the anchoring paragraph
  };
  Origin From = Origin::Page;
  double Left = 0, Top = 0, Width = 0, Height = 0;  // Top may be negative: above the paragraph
  // For a paragraph-anchored shape: the text flows round its square on both sides at these
  // distances; the shape has no fill and no outline (an outline would be LineWidth wide) and keeps
  // its proportions when it is resized.
  double WrapLeft = 0, WrapRight = 0, WrapTop = 0, WrapBottom = 0;
  double LineWidth = 15;  // 0.75 pt, a word processor's thinnest usual line
};

// The picture as an RTF shape group ({\shp ...}) with the picture embedded as PNG; the empty text
// for an empty picture.
std::string RtfShape(const Picture& picture, const ShapePlacement& at);

// An RTF document as a word processor steps through it with the cursor keys, for placing shapes
// into a document already written. Every paragraph is one line and one more for each line break
// in it, a table row is one line; lines are counted as written, not as a word processor would
// wrap a long one. A page begins at a page break (\page), at a section break (\sect) and at a
// paragraph that starts on a new page (\pagebb); the paragraph that only carries a page break (a
// \page and nothing else, or a \pagebb and no text) adds no line. Groups that hold no
// text of the page (font and colour tables, pictures, shapes, \* destinations) are passed over.
// Lines and pages count from 0.
class RtfLines {
 public:
  explicit RtfLines(std::string rtf);

  int LineCount() const { return static_cast<int>(lines_.size()); }
  int PageCount() const { return pages_; }
  // The page a line stands on; a line beyond the last is the last.
  int PageOfLine(int line) const;
  // The first line of a page; -1 when the page has none.
  int FirstLineOfPage(int page) const;
  // Puts a shape at the end of a line (the shape's anchor is the paragraph that holds it; in a
  // table row, the end of its last cell). A line beyond the last is the last; a document without
  // lines takes none and false is returned.
  bool InsertAtEndOfLine(int line, const std::string& shape);

  const std::string& Text() const { return text_; }

 private:
  struct Line {
    std::size_t End = 0;  // where a shape at the end of the line goes into the text
    int Page = 0;
  };
  int Clamped(int line) const;
  std::string text_;
  std::vector<Line> lines_;
  int pages_ = 1;
};

}  // namespace print

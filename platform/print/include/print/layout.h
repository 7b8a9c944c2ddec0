#pragma once
// The layout of a document on its pages: paragraphs wrapped at word boundaries and split between
// lines across pages; table rows with their cells' text wrapped inside the cell, never split (a
// table goes on on the next page between two rows); a page break starts a new page; a picture lies
// on the page that is current when it is drawn, over the text and without moving it. A page started
// because the one before is full begins with the page header and the continuation heading; the
// pages of a document of more than one are numbered at their foot.
//
// The result is what every output paints (page_painter.h): text runs at their baselines, shaded
// bands and pictures, all in twips from the paper's top-left corner.
//
// Text is measured with the fonts at a size in twips, so the layout is the same whatever the device
// the pages are painted on. "Arial" is Liberation Sans (metric-compatible with it), and a face the
// machine does not have falls back to it.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "print/document.h"

class QFont;

namespace print {

struct TextRun {
  double X = 0, Baseline = 0, Width = 0;
  std::string Text;
  TextFormat Format;
};

struct ShadedBand {
  double X = 0, Top = 0, Width = 0, Height = 0;
};

struct PageContent {
  std::vector<ShadedBand> Bands;
  std::vector<TextRun> Texts;
  std::vector<PlacedPicture> Pictures;
};

struct Layout {
  PageSetup Page;
  std::vector<PageContent> Pages;  // at least one page for a document
  std::vector<int> BlockPage;      // the page (from 0) each block of the document lands on
  std::vector<double> BlockTop;    // its top on that page
};

// Lays the document out on its pages.
Layout LayOut(const Document& document);

// A heading: a bold paragraph with text followed, past any empty paragraphs, by a paragraph with
// text. The layout puts it on the page of what it heads rather than alone at a page's foot: a short
// run of paragraphs after it (at most eight: "NOTES", the sheet's own note, an empty line, the
// user's note) up to the first line of the last of them, else the first line of the first with
// text. The RTF export asks the word processor to keep them together too. HeadedParagraph gives the
// block of the last paragraph a heading keeps with it (none for a block that is no heading);
// KeepsWithNext is true for a heading and each paragraph after it before that one.
bool KeepsWithNext(const Document& document, size_t block);
std::optional<size_t> HeadedParagraph(const Document& document, size_t block);

// Padding inside a table cell: between the text and the cell's left and right edges, and above and
// below the text of a row. Half a point above and below keeps a datasheet's main table of 43 rows,
// its header, messages and notes on one A4 page, as the customer expects it.
inline constexpr double kCellPaddingX = 0.1 * kTwipsPerCm;
inline constexpr double kCellPaddingY = 0.5 * kTwipsPerPoint;

// The face a font name stands for on this machine.
std::string ResolveFontFamily(const std::string& name);
// The font of a text format with its size in twips (for painting with a twips-to-device transform).
QFont TwipsFont(const TextFormat& format);

}  // namespace print

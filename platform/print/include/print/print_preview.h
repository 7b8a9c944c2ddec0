#pragma once
// The print-preview control of the preview window (`vp`): the datasheets write their document on it
// paragraph by paragraph and row by row; it lays the document out on A4 portrait pages, shows the
// pages one under another at its zoom with scroll bars, prints them, and (with the PDF control,
// PdfControl) saves them as PDF; with the export format 4 and an export file it also writes each
// document as RTF when the document is closed.
//
// The operations keep the names the datasheets call them by. What holds for all of them:
// - Font, size, bold, italic, underline and alignment, once set, hold for every later paragraph and
//   table row until changed; so does VpTextLeft. They, the margins and the styles live with the
//   control and outlast a document.
// - Writing (paragraphs, rows, cell settings, pictures, page breaks, table groups, the close) needs
//   an open document: otherwise error 5. Reading VpPageTotal and the model is always allowed.
// - A failing operation raises a vb::Error and leaves the document as it was:
//     13  a length or column format that does not read;
//     380 a zoom outside 10 to 400 per cent, an alignment other than 0 and 1, a font size not above
//         0, a cell setting other than 1, 17, 25 and 26;
//     9   a cell setting on a row or column the current table does not have, a span past the last
//         column, a body with more cells than its format has columns;
//     5   a span over a cell that holds text; a margin number other than 49 to 52;
//     53, 481 a picture file that is missing or holds no picture;
//     76, 75 an RTF export file that cannot be written (at VpCloseDocument, which then leaves the
//         document open).
#include <memory>
#include <optional>
#include <string>

#include "forms/control.h"
#include "print/document.h"
#include "print/layout.h"

namespace forms {
class Image;
}

namespace print {

class PrintPreview;

// The font settings of VpFontProperties; each setter returns the settings for the next one.
class FontProperties {
 public:
  explicit FontProperties(PrintPreview& vp) : vp_(&vp) {}
  FontProperties& SetName(const std::string& name);  // "Arial" is Liberation Sans
  FontProperties& SetSize(double points);            // error 380 unless above 0
  FontProperties& SetBold(bool on);
  FontProperties& SetItalic(bool on);
  FontProperties& SetUnderline(bool on);
  const std::string& Name() const;
  double Size() const;
  bool Bold() const;
  bool Italic() const;
  bool Underline() const;

 private:
  PrintPreview* vp_;
};

// The style collection of VpStyleStore: Add keeps the current text format under a name (the flags,
// 7 for the page header, select nothing less: the whole format is kept).
class StyleStore {
 public:
  explicit StyleStore(PrintPreview& vp) : vp_(&vp) {}
  void Add(const std::string& name, vb::Long flags);
  std::optional<TextFormat> Find(const std::string& name) const;

 private:
  PrintPreview* vp_;
};

// VpCellProperty(setting, row1[, col1[, row2[, col2]]]): read (setting 1 alone) as a number,
// written by assigning a value. Rows and columns count from 1; an omitted row2 is row1, an omitted
// col2 is col1, an omitted col1 is the whole row.
class CellProperty {
 public:
  CellProperty(PrintPreview& vp, vb::Long setting, std::optional<vb::Long> row1, std::optional<vb::Long> col1,
               std::optional<vb::Long> row2, std::optional<vb::Long> col2)
      : vp_(&vp), setting_(setting), row1_(row1), col1_(col1), row2_(row2), col2_(col2) {}
  operator vb::Long() const;                   // NOLINT: reads as the property does
  CellProperty& operator=(vb::Long value);     // 17: span of n columns
  CellProperty& operator=(bool value);     // 25: bold or back to normal; 26: shaded or not

 private:
  PrintPreview* vp_;
  vb::Long setting_;
  std::optional<vb::Long> row1_, col1_, row2_, col2_;
};

class PrintPreview : public forms::Control {
 public:
  PrintPreview(forms::Form& form, std::string name, QWidget* container);
  ~PrintPreview() override;
  std::string_view TypeName() const override { return "PrintPreview"; }

  // ---- The document
  // A new empty document replaces the one shown.
  void VpOpenDocument();
  // The document is complete; with export format 4 and an export file it is also written as RTF.
  void VpCloseDocument();
  void VpPageBreak();
  // The blocks written so far are the page header: the layout repeats it at the top of every page
  // it starts because the page before it is full (the page after a page break gets the header its
  // writer adds there).
  void MarkPageHeader();
  // A paragraph in `format`, written below the page header on every page the layout starts because
  // the page before is full: what identifies the document on its later pages. Empty: none.
  void SetContinuationHeading(const std::string& text, const TextFormat& format);
  // Numbers the pages of a document that has more than one, at the foot of each, right-aligned, in
  // `format`: `text` with "%1" the page and "%2" the number of pages. Empty: no numbers.
  void SetPageNumbers(const std::string& text, const TextFormat& format);
  // The pages laid out so far (0 before the first document), also before the close.
  vb::Long VpPageTotal();

  // ---- Text
  // A paragraph from the left margin / from VpTextLeft; a CR LF (or a lone LF or CR) breaks the
  // line; "" writes an empty line of the current font.
  void VpDefaultText(const std::string& text);
  void VpParagraphText(const std::string& text);
  FontProperties VpFontProperties() { return FontProperties(*this); }
  vb::Long VpAlignment() const { return format_.Alignment; }
  void VpAlignment(vb::Long alignment);  // 0 left, 1 centred
  StyleStore VpStyleStore() { return StyleStore(*this); }

  // ---- Page set-up: margins 49 left, 50 top, 51 right, 52 bottom, as lengths; read back in twips.
  void VpMargins(vb::Long which, const std::string& length);
  double VpMargins(vb::Long which) const;
  // The left edge of the next paragraphs written by VpParagraphText, in twips from the paper's
  // left edge; until it is set, the left margin.
  void VpTextLeft(double twips);
  double VpTextLeft() const;

  // ---- Pictures: drawn on the current page over the text. Left and top are lengths from the
  // paper's top-left corner; width and height per cent of the natural size ("30%") or lengths.
  void VpPicture(const Picture& picture, const std::string& left, const std::string& top, const std::string& width,
                 const std::string& height);
  void VpPicture(const forms::Image& image, const std::string& left, const std::string& top,
                 const std::string& width, const std::string& height);

  // ---- Tables
  void VpTableGroupOpen();
  void VpTableGroupClose();
  void VpTableOption(vb::Long option) { tableOption_ = option; }  // 0: no rules; other values look the same
  vb::Long VpTableOption() const { return tableOption_; }
  // (format, header, body) begins a table; with `append` True the row joins the table begun last
  // (or begins one when none is). The header is ignored; the body is its cells joined by "|".
  void VpTableText(const std::string& format, const std::string& header, const std::string& body,
                   std::optional<vb::Long> omitted1 = {}, std::optional<vb::Long> omitted2 = {},
                   std::optional<bool> append = {});
  CellProperty VpCellProperty(vb::Long setting, std::optional<vb::Long> row1 = {}, std::optional<vb::Long> col1 = {},
                              std::optional<vb::Long> row2 = {}, std::optional<vb::Long> col2 = {}) {
    return CellProperty(*this, setting, row1, col1, row2, col2);
  }

  // ---- Preview, printing and export
  double VpZoom() const { return zoom_; }
  void VpZoom(double percent);  // error 380 outside 10 to 400
  // Prints every page on the print target (print_target.h); nothing without pages.
  void VpPrint();
  // The printer set-up dialog; non-zero when it was confirmed (the chosen printer then prints).
  vb::Long VpPrinterSetup(vb::Long flags);
  void VpExportFormat(vb::Long format) { exportFormat_ = format; }
  vb::Long VpExportFormat() const { return exportFormat_; }
  void VpExportFile(const std::string& path) { exportFile_ = path; }
  const std::string& VpExportFile() const { return exportFile_; }
  void VpStartSwitch(bool) {}  // accepted; it changes nothing here

  // ---- For the PDF control, the tests and the page painter
  bool IsOpen() const { return open_; }
  bool HasDocument() const { return hasDocument_; }
  const Document& Model() const { return doc_; }
  const TextFormat& CurrentFormat() const { return format_; }
  // The laid-out pages of the current document (laid out again only after a change).
  const Layout& Pages();

 private:
  friend class FontProperties;
  friend class StyleStore;
  friend class CellProperty;
  void RequireOpen() const;
  void Changed();
  void AddParagraph(const std::string& text, double left);
  vb::Long LastRow() const;
  void SetCell(vb::Long setting, std::optional<vb::Long> row1, std::optional<vb::Long> col1, std::optional<vb::Long> row2,
               std::optional<vb::Long> col2, vb::Long value);
  void RefreshView();

  Document doc_;
  TextFormat format_;
  std::optional<double> textLeft_;
  bool open_ = false;
  bool hasDocument_ = false;
  int currentTable_ = -1;  // the table begun last
  vb::Long tableOption_ = 0;
  double zoom_ = 100;
  vb::Long exportFormat_ = 0;
  std::string exportFile_;
  std::optional<Layout> layout_;
  class View;
  View* view_;
};

// The PDF control: PdfSetting is accepted whatever its value; PdfWriteFromVp writes the control's
// current document as a PDF file, A4, fonts embedded, one PDF page per laid-out page. The file is
// written whole or not at all: error 76 for a folder that does not exist, 75 when it cannot be
// written, 5 when the control has no document.
class PdfControl {
 public:
  void PdfSetting(vb::Long setting) { setting_ = setting; }
  vb::Long PdfSetting() const { return setting_; }
  void PdfWriteFromVp(PrintPreview& vp, const std::string& path);

 private:
  vb::Long setting_ = 0;
};

}  // namespace print

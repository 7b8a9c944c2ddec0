#include "print/rtf_writer.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>
#include <system_error>
#include <unistd.h>

#include "vb/error.h"
#include "vb/textfile.h"

namespace print {

namespace {

long Tw(double twips) { return std::lround(twips); }

// Code page 1252 at 0x80 to 0x9F: the characters it has there in place of the control codes.
int Cp1252Byte(char32_t c) {
  static const std::map<char32_t, int> upper = {
      {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
      {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
      {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95},
      {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
      {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F}};
  if (c >= 0xA0 && c <= 0xFF) return static_cast<int>(c);
  const auto it = upper.find(c);
  return it == upper.end() ? -1 : it->second;
}

// The code points of a UTF-8 text (a byte that is no UTF-8 reads as the Latin-1 character).
std::u32string CodePoints(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (n < 0 || i + n >= s.size()) {
      out.push_back(b);
      ++i;
      continue;
    }
    char32_t c = n == 0 ? b : b & (0x3F >> n);
    bool ok = true;
    for (int k = 1; k <= n; ++k) {
      const auto t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) ok = false;
      c = (c << 6) | (t & 0x3F);
    }
    if (!ok) {
      out.push_back(b);
      ++i;
      continue;
    }
    out.push_back(c);
    i += n + 1;
  }
  return out;
}

void Unicode(std::string& out, int unit) {
  out += "\\u" + std::to_string(static_cast<int16_t>(unit)) + "?";
}

// Text in the ANSI code page with RTF's escapes; a line break of the caller becomes \line.
std::string Escaped(const std::string& text) {
  std::string out;
  const std::u32string cps = CodePoints(text);
  for (size_t i = 0; i < cps.size(); ++i) {
    const char32_t c = cps[i];
    if (c == '\r' && i + 1 < cps.size() && cps[i + 1] == '\n') continue;
    if (c == '\n' || c == '\r') out += "\\line ";
    else if (c == '\t') out += "\\tab ";
    else if (c == '\\' || c == '{' || c == '}') (out += '\\') += static_cast<char>(c);
    else if (c >= 0x20 && c < 0x7F) out += static_cast<char>(c);
    else if (c < 0x20 || c == 0x7F) continue;
    else if (const int b = Cp1252Byte(c); b >= 0) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "\\'%02x", b);
      out += hex;
    } else if (c > 0xFFFF) {
      const char32_t v = c - 0x10000;
      Unicode(out, static_cast<int>(0xD800 + (v >> 10)));
      Unicode(out, static_cast<int>(0xDC00 + (v & 0x3FF)));
    } else {
      Unicode(out, static_cast<int>(c));
    }
  }
  return out;
}

class RtfBuilder {
 public:
  RtfBuilder(const Document& d, const Layout& l) : doc_(d), layout_(l) {}

  std::string Build() {
    for (const print::Paragraph& p : doc_.Paragraphs) FontIndex(p.Format.FontName);
    FontIndex(doc_.ContinuationHeading.Format.FontName);
    FontIndex(doc_.PageNumberFormat.FontName);
    for (const Table& t : doc_.Tables)
      for (const TableRow& r : t.Rows) FontIndex(r.Format.FontName);
    std::string body;
    int page = 0;
    int breaks = 0;  // page boundaries of the layout still to be written
    for (size_t i = 0; i < doc_.Blocks.size(); ++i) {
      const Block& b = doc_.Blocks[i];
      const int blockPage = i < layout_.BlockPage.size() ? layout_.BlockPage[i] : page;
      breaks += blockPage - page;
      page = blockPage;
      switch (b.What) {
        case Block::Kind::Paragraph:
          Paragraph(body, doc_.Paragraphs[b.Index], std::exchange(breaks, 0), KeepsWithNext(doc_, i));
          break;
        case Block::Kind::TableRow:
          Breaks(body, std::exchange(breaks, 0));
          Row(body, doc_.RowOf(b));
          break;
        case Block::Kind::PageBreak:
          // A page the document starts of its own, not because the one before is full: a section
          // of its own, whose first page has no continuation heading, as the layout has it.
          Breaks(body, std::exchange(breaks, 0) - 1);
          body += "\\sect\\sectd\\sbkpage" + HeaderAndFooter();
          break;
        case Block::Kind::Picture:
          // Anchored to the next paragraph or row, on the page that one starts.
          pending_ += Shape(doc_.Pictures[b.Index]);
          break;
      }
    }
    Breaks(body, breaks);
    if (!pending_.empty()) body += "\\pard\\plain " + std::exchange(pending_, {}) + "\\par\n";

    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (size_t i = 0; i < fonts_.size(); ++i)
      out += "{\\f" + std::to_string(i) + "\\fswiss\\fcharset0 " + Escaped(fonts_[i]) + ";}";
    out += "}\n{\\colortbl;\\red0\\green0\\blue0;\\red217\\green217\\blue217;}\n";
    const PageSetup& pg = doc_.Page;
    out += "\\paperw" + std::to_string(Tw(pg.Width)) + "\\paperh" + std::to_string(Tw(pg.Height)) + "\\margl" +
           std::to_string(Tw(pg.MarginLeft)) + "\\margr" + std::to_string(Tw(pg.MarginRight)) + "\\margt" +
           std::to_string(Tw(pg.MarginTop)) + "\\margb" + std::to_string(Tw(pg.MarginBottom)) + "\\viewkind1\n";
    out += HeaderAndFooter();
    out += body;
    out += "}\n";
    return out;
  }

 private:
  int FontIndex(const std::string& name) {
    const std::string face = name.empty() ? "Arial" : name;
    for (size_t i = 0; i < fonts_.size(); ++i)
      if (fonts_[i] == face) return static_cast<int>(i);
    fonts_.push_back(face);
    return static_cast<int>(fonts_.size()) - 1;
  }

  // A document of more than one page, for the document and again for each of its sections: the
  // pages after a section's first carry the continuation heading at their head, every page its
  // number at its foot (the word processor's page fields, which count on across sections).
  std::string HeaderAndFooter() {
    if (layout_.Pages.size() < 2) return {};
    std::string out;
    const print::Paragraph& heading = doc_.ContinuationHeading;
    if (!heading.Text.empty())
      out += "\\titlepg{\\header\\pard\\plain" + std::string(heading.Format.Alignment == 1 ? "\\qc" : "\\ql") +
             Font(heading.Format, heading.Format.Bold) + Escaped(heading.Text) + "\\par}\n";
    if (!doc_.PageNumberText.empty()) {
      std::string text = Escaped(doc_.PageNumberText);
      const auto field = [](const char* name, size_t value) {
        return std::string("{\\field{\\*\\fldinst ") + name + "}{\\fldrslt " + std::to_string(value) + "}}";
      };
      for (const auto& [mark, f] : {std::pair<std::string, std::string>{"%1", field("PAGE", 1)},
                                    std::pair<std::string, std::string>{"%2", field("NUMPAGES", layout_.Pages.size())}})
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + f.size()))
          text.replace(at, mark.size(), f);
      const std::string body = "\\pard\\plain\\qr" + Font(doc_.PageNumberFormat, doc_.PageNumberFormat.Bold) + text + "\\par}\n";
      out += "{\\footer" + body;
      // With a first page of its own (\titlepg) the first page's footer is a group of its own.
      if (!heading.Text.empty()) out += "{\\footerf" + body;
    }
    return out;
  }

  std::string Font(const TextFormat& f, bool bold) {
    std::string s = "\\f" + std::to_string(FontIndex(f.FontName)) + "\\fs" + std::to_string(std::lround(f.Size * 2));
    if (bold) s += "\\b";
    if (f.Italic) s += "\\i";
    if (f.Underline) s += "\\ul";
    return s + " ";
  }

  // Page boundaries before a table row (or at the end): an empty paragraph of the smallest size
  // that starts a page (\pagebb) for each. A page-break character (\page) in a paragraph of its
  // own is not used: a word processor may drop it right after a table, and the page would go on.
  void Breaks(std::string& out, int count) {
    for (int k = 0; k < count; ++k) out += "\\pard\\plain\\pagebb\\fs2\\par\n";
  }

  // A paragraph; the last of the page boundaries before it rides on the paragraph itself. A heading
  // the layout keeps with the paragraph after it is kept with it (\keepn) by the word processor too.
  void Paragraph(std::string& out, const print::Paragraph& p, int breaks, bool keepWithNext) {
    Breaks(out, breaks - 1);
    out += "\\pard\\plain";
    if (breaks > 0) out += "\\pagebb";
    if (keepWithNext) out += "\\keepn";
    out += p.Format.Alignment == 1 ? "\\qc" : "\\ql";
    const long indent = Tw(p.Left - doc_.Page.MarginLeft);
    if (indent != 0) out += "\\li" + std::to_string(indent);
    out += Font(p.Format, p.Format.Bold);
    out += std::exchange(pending_, {});
    out += Escaped(p.Text) + "\\par\n";
  }

  void Row(std::string& out, const TableRow& r) {
    out += "\\trowd\\trgaph" + std::to_string(Tw(kCellPaddingX)) + "\\trleft0";
    double right = 0;
    for (size_t i = 0; i < r.Cells.size(); ++i) {
      const Cell& c = r.Cells[i];
      if (c.Span > 1) out += "\\clmgf";
      if (c.Covered) out += "\\clmrg";
      if (r.Shaded) out += "\\clcbpat2";
      right += r.Columns[i].Width;
      out += "\\cellx" + std::to_string(Tw(right));
    }
    out += "\n";
    for (size_t i = 0; i < r.Cells.size(); ++i) {
      const Cell& c = r.Cells[i];
      const CellAlign a = r.Columns[i].Align;
      out += "\\pard\\plain\\intbl";
      out += a == CellAlign::Right ? "\\qr" : a == CellAlign::Centre ? "\\qc" : "\\ql";
      out += Font(r.Format, c.Bold);
      if (i == 0) out += std::exchange(pending_, {});
      if (!c.Covered) out += Escaped(c.Text);
      out += "\\cell\n";
    }
    out += "\\row\n";
  }

  // A picture as a shape in front of the text, placed on the page as our layout places it.
  static std::string Shape(const PlacedPicture& p) {
    return RtfShape(p.Image, {ShapePlacement::Origin::Page, p.Left, p.Top, p.Width, p.Height});
  }

  const Document& doc_;
  const Layout& layout_;
  std::vector<std::string> fonts_;
  std::string pending_;  // pictures waiting for the next paragraph to anchor them
};

// A shape property: name and value.
std::string Property(const char* name, long value) {
  return std::string("{\\sp{\\sn ") + name + "}{\\sv " + std::to_string(value) + "}}";
}

// Shape lengths other than the shape's own box are English metric units: 914400 to the inch.
constexpr double kEmuPerTwip = 914400.0 / kTwipsPerInch;
long Emu(double twips) { return std::lround(twips * kEmuPerTwip); }

}  // namespace

std::string RtfShape(const Picture& picture, const ShapePlacement& at) {
  if (picture.Empty()) return {};
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  picture.Image().save(&buffer, "PNG");
  const bool page = at.From == ShapePlacement::Origin::Page;
  std::string s = "{\\shp{\\*\\shpinst\\shpleft" + std::to_string(Tw(at.Left)) + "\\shptop" +
                  std::to_string(Tw(at.Top)) + "\\shpright" + std::to_string(Tw(at.Left + at.Width)) +
                  "\\shpbottom" + std::to_string(Tw(at.Top + at.Height));
  // Page: in front of the text (wrap 3). Paragraph: square wrapping (2) with text on both sides (0).
  s += page ? "\\shpfhdr0\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3\\shpwrk0\\shpfblwtxt0\\shpz0"
            : "\\shpfhdr0\\shpbxcolumn\\shpbxignore\\shpbypara\\shpbyignore\\shpwr2\\shpwrk0\\shpfblwtxt0\\shpz0";
  s += Property("shapeType", 75);  // a picture frame
  if (!page) {
    s += Property("posrelh", 2) + Property("posrelv", 2);  // from the column, from the paragraph
    s += Property("fFilled", 0) + Property("fillOpacity", 65536);  // no fill; opacity 1.0 in 16.16
    s += Property("fLine", 0) + Property("lineWidth", Emu(at.LineWidth)) + Property("lineOpacity", 65536);
    s += Property("fLockAspectRatio", 1) + Property("fLockAnchor", 0);
    s += Property("dxWrapDistLeft", Emu(at.WrapLeft)) + Property("dxWrapDistRight", Emu(at.WrapRight)) +
         Property("dyWrapDistTop", Emu(at.WrapTop)) + Property("dyWrapDistBottom", Emu(at.WrapBottom));
  }
  s += "{\\sp{\\sn pib}{\\sv {\\pict\\pngblip\\picw" + std::to_string(picture.Image().width()) + "\\pich" +
       std::to_string(picture.Image().height()) + "\\picwgoal" + std::to_string(Tw(at.Width)) + "\\pichgoal" +
       std::to_string(Tw(at.Height)) + "\n";
  const QByteArray hex = png.toHex();
  for (qsizetype i = 0; i < hex.size(); i += 128) s += hex.mid(i, 128).toStdString() + "\n";
  s += "}}}}}";
  return s;
}

std::string RtfText(const Document& document, const Layout& layout) { return RtfBuilder(document, layout).Build(); }

void WriteRtf(const Document& document, const Layout& layout, const std::string& path) {
  WriteWholeFile(path, RtfText(document, layout));
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  vb::ReplaceFile(path, [&](const std::filesystem::path& temp) {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out || !out.flush()) vb::Raise(err::FileAccess, "The file " + path + " cannot be written", "PrintPreview");
  });
}

std::string ReadWholeFile(const std::string& path) { return vb::ReadRegularFile(path, kDocumentFileLimit); }

}  // namespace print

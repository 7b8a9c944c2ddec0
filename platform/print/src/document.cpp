/*
 * Turns the texts a caller gives for lengths, picture sizes and table columns into twips, and
 * loads pictures with the resolution that fixes their natural size. The parsers share one path:
 * blanks are trimmed, a number is taken off the front, and what remains must be a known unit. Text
 * that does not fit raises BadFormat and is quoted in the message, so a caller never goes on with
 * a guessed value. Pictures from a file and from memory both end in FromImage, where the
 * resolution is settled.
 */
#include "print/document.h"

#include <QImage>
#include <QString>

#include <cctype>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "vb/error.h"
#include "vb/readfile.h"

namespace print {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Only `a` is folded, so `b` must be given in lower case: "CM" matches "cm", but not the other way
// round.
bool SameUnit(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
}

[[noreturn]] void Unreadable(std::string_view what, std::string_view text) {
  vb::Raise(err::BadFormat, std::string(what) + " \"" + std::string(text) + "\" does not read", "PrintPreview");
}

// Reads the leading decimal number of `s` (digits with at most one "."); false when there is none.
bool ReadNumber(std::string_view& s, double& value) {
  size_t i = 0;
  bool digits = false, point = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (std::isdigit(static_cast<unsigned char>(c))) digits = true;
    else if (c == '.' && !point) point = true;
    else break;
  }
  // A lone "." is no number. "1.2.3" stops at the second point and leaves ".3", which then fails
  // as a unit.
  if (!digits) return false;
  std::from_chars(s.data(), s.data() + i, value);  // "." whatever the locale
  s.remove_prefix(i);
  return true;
}

// Twips per unit of a length; 0 for a unit that is none of ours.
double UnitTwips(std::string_view unit) {
  // A bare number is in twips already.
  if (unit.empty()) return 1;
  if (SameUnit(unit, "cm")) return kTwipsPerCm;
  if (SameUnit(unit, "mm")) return kTwipsPerCm / 10;
  if (SameUnit(unit, "in")) return kTwipsPerInch;
  if (SameUnit(unit, "pt")) return kTwipsPerPoint;
  return 0;
}

// Sets `twips` only on success. "2.5 cm" leaves " cm" after the number, trimmed to "cm", and gives
// 2.5 * kTwipsPerCm. A sign is not read, so "-1cm" fails.
bool TryLength(std::string_view text, double& twips) {
  std::string_view s = Trim(text);
  double v = 0;
  if (!ReadNumber(s, v)) return false;
  const double per = UnitTwips(Trim(s));
  if (per == 0) return false;
  twips = v * per;
  return true;
}

}  // namespace

double ParseLength(std::string_view text) {
  double twips = 0;
  if (!TryLength(text, twips)) Unreadable("The length", text);
  return twips;
}

PictureSize ParsePictureSize(std::string_view text) {
  std::string_view s = Trim(text);
  if (!s.empty() && s.back() == '%') {
    std::string_view n = Trim(s.substr(0, s.size() - 1));
    double v = 0;
    // Nothing may stand between number and sign but blanks: "50 %" gives {true, 50}, "50cm%" is
    // refused.
    if (ReadNumber(n, v) && n.empty()) return {true, v};
    Unreadable("The picture size", text);
  }
  double twips = 0;
  if (!TryLength(s, twips)) Unreadable("The picture size", text);
  return {false, twips};
}

// Each entry is an optional alignment mark, an optional "+" and a length: "<2cm|>+30mm" gives a
// left column of 2 cm and a right one of 3 cm.
std::vector<Column> ParseColumnFormat(std::string_view format, double textWidth) {
  std::vector<Column> columns;
  // A blank format means one column as wide as the text.
  if (Trim(format).empty()) return {Column{CellAlign::Left, textWidth}};
  size_t start = 0;
  while (true) {
    const size_t bar = format.find('|', start);
    std::string_view entry = Trim(format.substr(start, bar == std::string_view::npos ? bar : bar - start));
    Column c;
    if (!entry.empty() && (entry.front() == '<' || entry.front() == '>' || entry.front() == '^')) {
      c.Align = entry.front() == '<' ? CellAlign::Left : entry.front() == '>' ? CellAlign::Right : CellAlign::Centre;
      entry.remove_prefix(1);
    }
    if (!entry.empty() && entry.front() == '+') entry.remove_prefix(1);
    // An empty entry has no number, so a trailing "|" is refused as well.
    if (!TryLength(entry, c.Width)) Unreadable("The table format", format);
    columns.push_back(c);
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return columns;
}

double TableRow::TotalWidth() const {
  double w = 0;
  for (const Column& c : Columns) w += c.Width;
  return w;
}

// ---------------------------------------------------------------- Picture

Picture::Picture() = default;

Picture Picture::FromFile(const std::string& path) {
  // Read as every file is read: only a regular file, without waiting, no larger than a picture is.
  std::string bytes;
  try {
    bytes = vb::ReadRegularFile(path, vb::kPictureFileLimit);
  } catch (const vb::Error& e) {
    // When there are no words for the refusal, the file is reported as not found.
    const std::string said = vb::ReadRefusalSaid(e);
    if (!said.empty()) vb::Raise(e.Number(), "The picture file " + path + " " + said, "PrintPreview");
    vb::Raise(err::FileNotFound, "The picture file " + path + " was not found", "PrintPreview");
  }
  auto image = std::make_shared<QImage>();
  if (!image->loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())))
    vb::Raise(err::NotAPicture, "The file " + path + " holds no picture", "PrintPreview");
  return FromImage(std::move(image));
}

Picture Picture::FromImage(std::shared_ptr<const QImage> image) {
  Picture p;
  // No image gives an empty Picture rather than an error.
  if (!image || image->isNull()) return p;
  // A file without a resolution of its own reads with the default of QImage; count it as 96 dpi,
  // the screen resolution pictures are drawn for.
  const QImage plain(1, 1, QImage::Format_RGB32);
  const auto dpi = [](int dotsPerMeter) { return dotsPerMeter * 0.0254; };
  // Each direction is settled by itself. 11811 dots per metre are about 300 dpi; a picture that
  // really carries the default of QImage cannot be told apart and counts as 96 too.
  p.dpiX_ = image->dotsPerMeterX() > 0 && image->dotsPerMeterX() != plain.dotsPerMeterX() ? dpi(image->dotsPerMeterX()) : 96;
  p.dpiY_ = image->dotsPerMeterY() > 0 && image->dotsPerMeterY() != plain.dotsPerMeterY() ? dpi(image->dotsPerMeterY()) : 96;
  p.image_ = std::move(image);
  return p;
}

bool Picture::Empty() const { return !image_; }
// Pixels over dpi are inches: 300 pixels at 96 dpi are 3.125 inches, or 4500 twips.
double Picture::NaturalWidth() const { return image_ ? image_->width() / dpiX_ * kTwipsPerInch : 0; }
double Picture::NaturalHeight() const { return image_ ? image_->height() / dpiY_ * kTwipsPerInch : 0; }
// Call only when Empty() is false; there is no image to refer to otherwise.
const QImage& Picture::Image() const { return *image_; }

}  // namespace print

// The lines and pages of an RTF document, read from its control words, and shapes put in at the end
// of a line: what placing a logo into an exported document needs.
#include <algorithm>
#include <cctype>
#include <set>
#include <string_view>
#include <utility>

#include "print/rtf_writer.h"

namespace print {

namespace {

// Groups whose content is no text of the page.
bool IsHiddenDestination(std::string_view word) {
  static const std::set<std::string_view> hidden = {
      "fonttbl", "colortbl", "stylesheet", "info", "pict", "shp", "shpinst", "shprslt", "nonshppict",
      "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr", "footerf", "footnote",
      "fldinst", "object", "listtable", "listoverridetable", "rsidtbl", "generator", "xmlnstbl"};
  return hidden.count(word) > 0;
}

// Where the group that opens at `open` ends (just after its closing brace).
std::size_t GroupEnd(const std::string& s, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < s.size(); ++i) {
    if (s[i] == '\\') {
      ++i;  // an escaped brace or backslash, or the first letter of a control word
    } else if (s[i] == '{') {
      ++depth;
    } else if (s[i] == '}' && --depth == 0) {
      return i + 1;
    }
  }
  return s.size();
}

// The control word that starts at `at` (just after a backslash): its letters, and where it ends
// (its numeric parameter and the blank that delimits it included).
std::string_view Word(const std::string& s, std::size_t at, std::size_t& end) {
  std::size_t i = at;
  while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i]))) ++i;
  const std::string_view word(s.data() + at, i - at);
  if (i < s.size() && s[i] == '-') ++i;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  if (i < s.size() && s[i] == ' ') ++i;
  end = i;
  return word;
}

}  // namespace

RtfLines::RtfLines(std::string rtf) : text_(std::move(rtf)) {
  const std::string& s = text_;
  int page = 0;
  bool pageHasLines = false;
  bool pageHasCarrier = false;  // a paragraph that only carries a page boundary stands on the page
  bool content = false;      // text since the last line end
  bool afterBreak = false;   // a page break since the last line end, and no text after it
  bool startsPage = false;   // that break is the paragraph's start of a page (\pagebb)
  bool inTable = false;      // the current paragraph lies in a table cell
  std::size_t lastCell = 0;  // where the last cell of the current row ends
  const auto endLine = [&](std::size_t at) {
    lines_.push_back({at, page});
    pageHasLines = true;
    content = afterBreak = false;
  };
  for (std::size_t i = 0; i < s.size();) {
    const char c = s[i];
    if (c == '{') {
      // A group that shows nothing on the page is passed over whole.
      std::size_t j = i + 1;
      if (j + 1 < s.size() && s[j] == '\\') {
        std::size_t end = 0;
        const std::string_view w = s[j + 1] == '*' ? std::string_view("*") : Word(s, j + 1, end);
        if (w == "*" || IsHiddenDestination(w)) {
          i = GroupEnd(s, i);
          continue;
        }
      }
      ++i;
      continue;
    }
    if (c == '}' || c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    if (c != '\\') {
      content = true;
      afterBreak = false;
      ++i;
      continue;
    }
    if (i + 1 >= s.size()) break;
    if (!std::isalpha(static_cast<unsigned char>(s[i + 1]))) {
      // A control symbol: an escaped character (\\, \{, \}, \'hh, \~ ...) is text of the line.
      const std::size_t length = s[i + 1] == '\'' ? 4 : 2;
      content = true;
      afterBreak = false;
      i += length;
      continue;
    }
    std::size_t end = 0;
    const std::string_view w = Word(s, i + 1, end);
    if (w == "par") {
      // An empty paragraph that starts a page stands on it; one that ends in a page break on the
      // page before.
      if (afterBreak && !content) pageHasCarrier = pageHasCarrier || startsPage;
      else if (!inTable) endLine(i);
      afterBreak = startsPage = false;
    } else if (w == "line") {
      endLine(i);
    } else if (w == "cell") {
      lastCell = i;
    } else if (w == "row") {
      endLine(lastCell);
      inTable = false;
    } else if (w == "page") {
      if (content) endLine(i);
      ++page;
      pageHasLines = pageHasCarrier = false;
      afterBreak = true;
    } else if (w == "sect") {
      // A section that starts on a new page (the only kind the export writes).
      if (content) endLine(i);
      ++page;
      pageHasLines = pageHasCarrier = false;
    } else if (w == "pagebb") {
      if (pageHasLines || pageHasCarrier) {
        ++page;
        pageHasLines = pageHasCarrier = false;
      }
      // A paragraph that starts a page and holds no text only carries the page boundary.
      if (!content) afterBreak = startsPage = true;
    } else if (w == "intbl") {
      inTable = true;
    } else if (w == "pard") {
      inTable = false;
    } else if (w == "tab" || w == "u" || w == "emdash" || w == "endash" || w == "bullet" || w == "lquote" ||
               w == "rquote" || w == "ldblquote" || w == "rdblquote") {
      content = true;
      afterBreak = false;
    }
    i = end;
  }
  pages_ = page + 1;
}

int RtfLines::Clamped(int line) const { return std::clamp(line, 0, LineCount() - 1); }

int RtfLines::PageOfLine(int line) const { return lines_.empty() ? 0 : lines_[Clamped(line)].Page; }

int RtfLines::FirstLineOfPage(int page) const {
  for (int i = 0; i < LineCount(); ++i)
    if (lines_[i].Page == page) return i;
  return -1;
}

bool RtfLines::InsertAtEndOfLine(int line, const std::string& shape) {
  if (lines_.empty()) return false;
  const std::size_t at = lines_[Clamped(line)].End;
  text_.insert(at, shape);
  // The line's own end moves past the shape too: a second shape there follows the first.
  for (Line& l : lines_)
    if (l.End >= at) l.End += shape.size();
  return true;
}

}  // namespace print

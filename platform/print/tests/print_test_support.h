#pragma once
// What the print layer's tests share: a form that holds the control, the sample datasheet-like
// document written through the operations only, and the poppler and unrtf tools that read the
// outputs back (a test that needs a tool the machine lacks skips itself and says which).
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "forms/application.h"
#include "forms/form.h"
#include "print/print_preview.h"
#include "vb/error.h"

namespace print_test {

class Host : public forms::Form {
 public:
  Host() : forms::Form("FPrintout", forms::FormKind::Window) {}
  print::PrintPreview& vp = Add<print::PrintPreview>("vp");
};

inline int ErrorOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const vb::Error& e) {
    return e.Number();
  }
  return 0;
}

inline std::filesystem::path TempDir(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() / ("trelm_print_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// The folder named by an environment variable (created), or `fallback`.
inline std::filesystem::path OutputDir(const char* variable, const std::filesystem::path& fallback) {
  const char* v = std::getenv(variable);
  if (v == nullptr || *v == 0) return fallback;
  std::filesystem::create_directories(v);
  return v;
}

inline bool HaveTool(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}
#define REQUIRE_TOOL(tool) \
  if (!print_test::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)"

// Runs a command and returns what it prints.
inline std::string Output(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}

inline std::string Quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// A logo picture of 400 x 200 pixels at 96 dots per inch.
inline std::filesystem::path MakeLogo(const std::filesystem::path& dir) {
  QImage image(400, 200, QImage::Format_RGB32);
  image.fill(QColor(255, 255, 255));
  QPainter p(&image);
  p.fillRect(10, 10, 380, 180, QColor(20, 60, 160));
  p.fillRect(40, 40, 320, 120, QColor(230, 120, 20));
  p.end();
  image.setDotsPerMeterX(3780);
  image.setDotsPerMeterY(3780);
  const auto path = dir / "logo.png";
  image.save(QString::fromStdString(path.string()));
  return path;
}

// One expected line of the printout: texts that stand on one line, in this order.
using Line = std::vector<std::string>;

struct Sample {
  std::vector<Line> lines;             // every paragraph line and every row, in order
  std::vector<int> rowCountAfterAppend;  // VpCellProperty(1) after each row of the long table
  int longTable = -1;                  // index of the 70-row table in the model
  int wideTable = -1;
};

// The sample document: a page header in the style "Header" with the logo, a centred title, a
// customer table, a 70-row main table with key rows, shaded section headings and a spanning cell,
// a page break and a table 17.7 cm wide. It is left open.
inline Sample WriteSample(print::PrintPreview& vp, const std::filesystem::path& logo) {
  Sample s;
  vp.VpMargins(50, "1.5 cm");
  vp.VpMargins(52, "1.5 cm");
  vp.VpMargins(49, "2 cm");
  vp.VpMargins(51, "2 cm");
  vp.VpFontProperties().SetSize(10).SetName("Arial");
  vp.VpOpenDocument();
  // Page header.
  vp.VpAlignment(0);
  vp.VpFontProperties().SetItalic(true).SetBold(true).SetSize(8);
  vp.VpStyleStore().Add("Header", 7);
  vp.VpDefaultText("Polar Heat Exchangers Ltd\r\nPhone +44 161 555 0101 / Fax +44 161 555 0102\r\nHarbour Road 7, M3 4QP Manchester");
  vp.VpDefaultText("");
  vp.VpDefaultText("");
  vp.VpPicture(print::Picture::FromFile(logo.string()), "15.5 cm", "1.5 cm", "30%", "30%");
  s.lines.push_back({"Polar Heat Exchangers Ltd"});
  s.lines.push_back({"Phone +44 161 555 0101 / Fax +44 161 555 0102"});
  s.lines.push_back({"Harbour Road 7, M3 4QP Manchester"});
  // Title.
  vp.VpFontProperties().SetItalic(false).SetBold(true).SetSize(14);
  vp.VpAlignment(1);
  vp.VpDefaultText("SHELL-AND-TUBE CONDENSER");
  s.lines.push_back({"SHELL-AND-TUBE CONDENSER"});
  vp.VpFontProperties().SetSize(10).SetBold(false);
  vp.VpAlignment(0);
  vp.VpDefaultText("");
  // Customer table.
  const std::string customer = "<+2.5cm|<+14 cm";
  vp.VpTableGroupOpen();
  vp.VpTableOption(0);
  vp.VpTableText(customer, "", "Customer|Nordic Cold Storage AB");
  vp.VpTableText(customer, "", "Reference|Offer 2026-0117", {}, {}, true);
  vp.VpTableText(customer, "", "Date|15.12.2026", {}, {}, true);
  vp.VpTableGroupClose();
  vp.VpDefaultText("");
  s.lines.push_back({"Customer", "Nordic Cold Storage AB"});
  s.lines.push_back({"Reference", "Offer 2026-0117"});
  s.lines.push_back({"Date", "15.12.2026"});
  // Main table of 70 rows.
  const std::string main = "<+1.5cm|<+7 cm|<+5 cm|<+3 cm";
  vp.VpTableGroupOpen();
  vp.VpTableOption(0);
  for (int i = 1; i <= 70; ++i) {
    std::string body;
    if (i == 70) {
      body = " ";
    } else if (i % 10 == 1) {
      body = "|Section " + std::to_string(i / 10 + 1);
      s.lines.push_back({"Section " + std::to_string(i / 10 + 1)});
    } else if (i == 35) {
      body = "|Connections|Water DN 65 flange / refrigerant DN 50|";
      s.lines.push_back({"Connections", "Water DN 65 flange / refrigerant DN 50"});
    } else {
      const std::string label = "Quantity " + std::to_string(i), value = std::to_string(i * 3) + ".25";
      body = "|" + label + "|" + value + "|kW";
      s.lines.push_back({label, value, "kW"});
    }
    if (i == 1) vp.VpTableText(main, "", body);
    else vp.VpTableText(main, "", body, {}, {}, true);
    const vb::Long r = vp.VpCellProperty(1);
    s.rowCountAfterAppend.push_back(r);
    if (i % 10 == 1) {
      vp.VpCellProperty(25, r) = true;
      vp.VpCellProperty(26, r) = true;
    } else if (i == 35) {
      vp.VpCellProperty(17, r, 3) = 2;
    } else if (i % 7 == 0) {
      vp.VpCellProperty(25, r) = true;
    } else if (i == 4) {
      vp.VpCellProperty(25, r, 2, {}, 3) = true;
    }
  }
  s.longTable = static_cast<int>(vp.Model().Tables.size()) - 1;
  vp.VpTableGroupClose();
  vp.VpDefaultText("");
  vp.VpDefaultText("Notes: rated with the fouling factor of the enquiry.");
  s.lines.push_back({"Notes: rated with the fouling factor of the enquiry."});
  // A page of its own for the wide table (17.74 cm on a text width of 17 cm).
  vp.VpPageBreak();
  const std::string wide = "<+5.07 cm|<+2 cm|<+1.8 cm|<+5.07 cm|<+2 cm|<+1.8 cm";
  vp.VpTableGroupOpen();
  vp.VpTableOption(0);
  vp.VpTableText(wide, "", "Evaporator");
  vp.VpCellProperty(17, 1, 1) = 2;
  vp.VpCellProperty(25, 1, 1, 1, 6) = true;
  s.lines.push_back({"Evaporator"});
  for (int i = 1; i <= 8; ++i) {
    const std::string n = std::to_string(i);
    vp.VpTableText(wide, "", "Capacity " + n + "|1" + n + ".5|kW|Pressure drop " + n + "|0.3" + n + "|bar(g)", {}, {},
                   true);
    s.lines.push_back({"Capacity " + n, "1" + n + ".5", "kW", "Pressure drop " + n, "0.3" + n, "bar(g)"});
  }
  s.wideTable = static_cast<int>(vp.Model().Tables.size()) - 1;
  vp.VpTableGroupClose();
  return s;
}

}  // namespace print_test

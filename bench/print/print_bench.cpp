// A two-page document of datasheet size, written through the operations, laid out and written to
// PDF: a page header with the logo, a title, the customer table and a main table of 60 rows with
// key rows and section headings. Target: below 100 ms for the whole (the user waits for it each
// time a datasheet is previewed, printed or saved).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "forms/application.h"
#include "forms/form.h"
#include "print/print_preview.h"

namespace {

class Host : public forms::Form {
 public:
  Host() : forms::Form("FPrintout", forms::FormKind::Window) {}
  print::PrintPreview& vp = Add<print::PrintPreview>("vp");
};

// Font and alignment are settings of the control that hold for the text after them. The last ones
// made here are size 10, upright, not bold and alignment 0, so a repeated call starts from the
// same state.
void WriteDatasheet(print::PrintPreview& vp, const print::Picture& logo) {
  vp.VpFontProperties().SetSize(10).SetName("Arial");
  vp.VpOpenDocument();
  vp.VpAlignment(0);
  vp.VpFontProperties().SetItalic(true).SetBold(true).SetSize(8);
  vp.VpStyleStore().Add("Header", 7);
  vp.VpDefaultText("Polar Heat Exchangers Ltd\r\nPhone +44 161 555 0101\r\nHarbour Road 7, Manchester");
  vp.VpDefaultText("");
  vp.VpPicture(logo, "15.5 cm", "1.5 cm", "30%", "30%");
  vp.VpFontProperties().SetItalic(false).SetSize(14);
  vp.VpAlignment(1);
  vp.VpDefaultText("SHELL-AND-TUBE CONDENSER");
  vp.VpFontProperties().SetSize(10).SetBold(false);
  vp.VpAlignment(0);
  const std::string customer = "<+2.5cm|<+14 cm";
  vp.VpTableGroupOpen();
  vp.VpTableText(customer, "", "Customer|Nordic Cold Storage AB");
  vp.VpTableText(customer, "", "Reference|Offer 2026-0117", {}, {}, true);
  vp.VpTableText(customer, "", "Date|15.12.2026", {}, {}, true);
  vp.VpTableGroupClose();
  vp.VpDefaultText("");
  const std::string main = "<+1.5cm|<+7 cm|<+5 cm|<+3 cm";
  vp.VpTableGroupOpen();
  for (int i = 1; i <= 60; ++i) {
    // Rows 1, 13, 25, 37 and 49 are headings; i = 13 gives "Section 2" (13 / 12 + 1). The leading
    // bar leaves the first column empty, and i = 2 gives "Quantity 2", "6.25" and "kW".
    const std::string body = i % 12 == 1 ? "|Section " + std::to_string(i / 12 + 1)
                                         : "|Quantity " + std::to_string(i) + "|" + std::to_string(i * 3) + ".25|kW";
    if (i == 1) vp.VpTableText(main, "", body);
    else vp.VpTableText(main, "", body, {}, {}, true);
    // Read after the row's text is written, because the value is the row index for the settings
    // below.
    const vb::Long r = vp.VpCellProperty(1);
    if (i % 12 == 1) {
      vp.VpCellProperty(25, r) = true;
      vp.VpCellProperty(26, r) = true;
    } else if (i % 5 == 0) {
      // The heading test comes first, so row 25, also a multiple of 5, counts as a heading; 11 key
      // rows remain.
      vp.VpCellProperty(25, r) = true;
    }
  }
  vp.VpTableGroupClose();
  vp.VpDefaultText("");
  vp.VpDefaultText("The ratings hold for the fouling factor of the enquiry.");
  vp.VpCloseDocument();
}

void DatasheetToPdf(benchmark::State& state) {
  forms::StartSession();
  auto host = std::make_shared<Host>();
  QImage image(400, 200, QImage::Format_RGB32);
  image.fill(QColor(20, 60, 160));
  // The logo is built once before the loop, so its making is not in the measured time.
  const auto logo = print::Picture::FromImage(std::make_shared<QImage>(image));
  // The process id keeps runs at the same time from writing to one file.
  const auto file = std::filesystem::temp_directory_path() / ("trelm_print_bench_" + std::to_string(::getpid()) + ".pdf");
  print::PdfControl pdf;
  for (auto _ : state) {
    WriteDatasheet(host->vp, logo);
    pdf.PdfWriteFromVp(host->vp, file.string());
  }
  // Taken from the document of the last pass, so it must be read before the host is unloaded.
  state.counters["pages"] = host->vp.VpPageTotal();
  std::filesystem::remove(file);
  host->UnloadSilently();
}
BENCHMARK(DatasheetToPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The final 0 keeps a platform already set in the environment. It must run before the session
  // starts in the benchmark, since Qt reads the variable when its application is created.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

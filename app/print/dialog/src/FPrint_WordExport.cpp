// The print dialog's Word export: the datasheet rendered by a hidden preview window into the RTF
// work file, and the document written at the user's path with the company logo floating at the
// top right of its first two pages, where the printed page header has it.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include <stdlib.h>

#include "FPrint.h"
#include "FPrintout.h"
#include "mMsgFileWrite.h"
#include "mMsgFixed.h"
#include "print/document.h"
#include "print/rtf_writer.h"
#include "shell/ProgramGlobals.h"
#include "vb/error.h"
#include "vb/msgbox.h"

namespace trelm {

namespace {

namespace fs = std::filesystem;

// The logo on the document: 120 pt wide, as high as its proportions give; 380 pt right of the left
// edge of the text column and 20 pt above the top of its paragraph, which puts it at the top right
// of the page over the company block; square wrapping with 0.32 cm left and right of it.
constexpr double kLogoWidth = 120 * print::kTwipsPerPoint;
constexpr double kLogoLeft = 380 * print::kTwipsPerPoint;
constexpr double kLogoTop = -20 * print::kTwipsPerPoint;
constexpr double kLogoSideDistance = 0.32 * print::kTwipsPerCm;
// The logo's paragraph is the one holding the third line of its page; the second logo goes to the
// page after the one holding the line nine lines below that.
constexpr int kAnchorLine = 2;  // from 0
constexpr int kLinesToSecondLogo = 9;

// The export's failures: "Error " number, a blank and the number's standard description.
void ShowExportError(const vb::Error& e) {
  vb::MsgBox("Error " + std::to_string(e.Number()) + " " + vb::ErrorText(e.Number()), vb::mb::Critical, "ERROR!");
}

print::ShapePlacement LogoPlacement(const print::Picture& logo) {
  print::ShapePlacement at;
  at.From = print::ShapePlacement::Origin::Paragraph;
  at.Left = kLogoLeft;
  at.Top = kLogoTop;
  at.Width = kLogoWidth;
  at.Height = kLogoWidth * logo.NaturalHeight() / logo.NaturalWidth();
  at.WrapLeft = at.WrapRight = kLogoSideDistance;
  return at;
}

// The logo at the end of the third line of the first page and, for a datasheet of more than one
// page, at the end of the third line of the following page.
std::string WithLogos(std::string rtf, const print::Picture& logo) {
  print::RtfLines doc(std::move(rtf));
  const std::string shape = print::RtfShape(logo, LogoPlacement(logo));
  doc.InsertAtEndOfLine(kAnchorLine, shape);
  if (ProgramGlobals.DocumentPageCount > 1) {
    const int next = doc.FirstLineOfPage(doc.PageOfLine(kAnchorLine + kLinesToSecondLogo) + 1);
    if (next >= 0) doc.InsertAtEndOfLine(next + kAnchorLine, shape);
  }
  return doc.Text();
}

// A folder of one export's own under the system's temporary folder (TMPDIR, else /tmp), made
// anew for each export so that no earlier render can be taken for this one, and removed with what
// it holds when the export ends, whichever way it ends. Error 75 when it cannot be made.
class WorkFolder {
 public:
  WorkFolder() {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) vb::Raise(print::err::FileAccess);
    std::string name = (base / "trelm-word-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) vb::Raise(print::err::FileAccess);
    path_ = name;
  }
  ~WorkFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace

void FPrint::SaveToDOC(const std::string& path) {
  std::optional<WorkFolder> folder;  // outlives the hidden window, which goes first
  std::shared_ptr<FPrintout> window;
  try {
    folder.emplace();
    // The preview window writes the work file under the export name with the extension "rtf".
    const std::string work = (folder->Path() / "dummy.rtf").string();
    window = std::make_shared<FPrintout>();
    SetDataForPrintout(*window, true);
    window->ExportFileName = (folder->Path() / "dummy.doc").string();
    window->Load();
    const bool complete = window->DocumentComplete();
    window->Unload();
    window.reset();
    if (!complete) vb::Raise(vb::err::FileNotFound);  // the generator's message has told why
    std::string rtf = print::ReadWholeFile(work);

    // A logo that cannot be read leaves the document without logos, reported once it is written.
    std::optional<vb::Error> logoError;
    print::Picture logo;
    try {
      logo = print::Picture::FromFile(ProgramGlobals.AppPath + "draw/logo.jpg");
    } catch (const vb::Error& e) {
      logoError = e;
    }
    if (!logoError) rtf = WithLogos(std::move(rtf), logo);
    try {
      print::WriteWholeFile(path, rtf);
    } catch (const vb::Error& e) {
      ShowProgramMessage(msgkind::Notice, FileWriteErrorText(e, path), "Warning!");
      SetMousePointer(forms::pointer::Default);
      return;
    }
    if (logoError) throw *logoError;
    ShowFileWritten("datasheet", path, "Save");
  } catch (const vb::Error& e) {
    ShowExportError(e);
    SetMousePointer(forms::pointer::Default);
  }
  if (window && window->IsLoaded()) window->Unload();
}

}  // namespace trelm

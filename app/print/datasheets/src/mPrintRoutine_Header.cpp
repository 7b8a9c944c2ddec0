// The page header of the datasheets (company block and logo), its dictionary keys, empty
// paragraphs and the texts of the PED-category and approval cells.
#include <string>
#include <utility>
#include <vector>

#include "mGenericUtility_Results.h"
#include "mMsgFixed.h"
#include "mPrintRoutine.h"
#include "print/print_preview.h"
#include "vb/error.h"
#include "vb/text.h"

namespace trelm {

namespace {
using vb::kCrLf;

// Runs one step of the page header; a failure is shown and the header goes on.
template <class Step>
void HeaderStep(Step&& step) {
  // Only vb::Error is caught, so another exception type leaves FillHeader and skips its remaining
  // steps. A caught error of any number ends just this step, unlike in the frame's handler, where
  // numbers other than 13 end the run.
  try {
    step();
  } catch (const vb::Error& e) {
    if (e.Number() == vb::err::TypeMismatch)
      ShowProgramMessage(msgkind::Critical, "Attention: type mismatch", "Warning!", "", "", "", "FillHeader");
    else
      ShowProgramMessage(msgkind::Critical, std::to_string(e.Number()) + " - " + e.Description(), "ERROR", "", "",
                         "", "FillHeader");
  }
}
}  // namespace

// Must run before HeaderCompanyBlock and HeaderContactLine, which read the user's data back from
// the dictionary and not from ProgramGlobals.
void LoadHeaderStrings(LabelDictionary& labels, const std::string& path) {
  GetStrings(path, labels);
  const UserInfo& u = ProgramGlobals.UserInfo;
  const std::vector<std::pair<const char*, const std::string*>> keys = {
      {"UCompany", &u.UCompany},   {"UAddress", &u.UAddress},
      {"UZip", &u.UZip},           {"UCity", &u.UCity},
      {"UCountry", &u.UCountry},   {"UName", &u.UName},
      {"UPhone", &u.UPhone},       {"UFax", &u.UFax},
      {"UEMail", &u.UEMail},       {"PgmName", &ProgramGlobals.PgmName},
      {"PgmVersion", &ProgramGlobals.PgmVersion}, {"PgmDate", &ProgramGlobals.PgmDate},
      {"CustomerName", &ProgramGlobals.CustomerName}, {"CustomerReference", &ProgramGlobals.CustomerReference}};
  for (const auto& [key, value] : keys) labels.Add(key, *value);
}

// Empty parts drop out together with their separator. With name "A", no phone and fax "5" the line
// is "A, Fax 5"; without the name it is "Fax 5", and with nothing filled in it is empty.
std::string HeaderContactLine(LabelDictionary& labels) {
  std::string line = labels.Item("UName");
  const auto add = [&line](const std::string& value, const std::string& separator, const std::string& alone) {
    if (value.empty()) return;
    // The form without a leading comma applies while the line is still empty, so whichever part
    // comes first starts it cleanly.
    line = line.empty() ? alone + value : line + separator + value;
  };
  add(labels.Item("UPhone"), ", Tel ", "Tel ");
  add(labels.Item("UFax"), ", Fax ", "Fax ");
  add(labels.Item("UEMail"), ", ", "");
  return line;
}

// Unlike the contact line, the address lines keep their separators when a field is empty. An empty
// contact line still leaves the second line break, so the block always has two.
std::string HeaderCompanyBlock(LabelDictionary& labels) {
  std::string line1, line2;
  if (ProgramGlobals.ProductsVersion == kProductsVersionCE) {
    line1 = labels.Item("UCompany");
    line2 = labels.Item("UAddress") + " " + labels.Item("UZip") + " " + labels.Item("UCity") + "  " +
            labels.Item("UCountry");
  } else {
    line1 = labels.Item("UCompany") + " - " + labels.Item("UAddress");
    line2 = labels.Item("UCity") + ", " + labels.Item("UCountry") + " " + labels.Item("UZip");
  }
  return line1 + kCrLf + line2 + kCrLf + HeaderContactLine(labels);
}

// Each call is a step of its own, so a vb::Error in one, such as a logo that fails to load, is
// shown and the later steps still run.
void FillHeader(print::PrintPreview& vp, LabelDictionary& labels, vb::Integer exportToWord) {
  HeaderStep([&] { SetHeaderStyle(vp); });
  HeaderStep([&] { vp.VpDefaultText(HeaderCompanyBlock(labels)); });
  HeaderStep([&] { AddEmptyParagraphs(vp, 2); });
  if (exportToWord == 0)
    HeaderStep([&] {
      vp.VpPicture(print::Picture::FromFile(ProgramGlobals.AppPath + "draw/logo.jpg"), "15.5 cm", "1.5 cm", "30%",
                   "30%");
    });
}

// A count of zero or less writes nothing.
void AddEmptyParagraphs(print::PrintPreview& vp, vb::Integer count) {
  for (vb::Integer i = 0; i < count; ++i) vp.VpDefaultText("");
}

// The match is exact and case-sensitive; any other non-empty category prints as it stands.
std::string GetPEDText(const std::string& category, const std::string& exemptText) {
  if (category.empty()) return "-";
  if (category == "PedExempt") return exemptText;
  return category;
}

// "NA" is tested first, so it gives the not-approved text even when circuits are present.
// Otherwise non-empty circuits give the full designation, and without them the approval prints
// unchanged, even if empty.
std::string GetAsmeText(const std::string& series, const std::string& approval, const std::string& notApprovedText,
                        const std::string& circuits) {
  if (approval == "NA") return notApprovedText;
  if (!circuits.empty()) return BuildModelDesignation(series, approval, circuits);
  return approval;
}

}  // namespace trelm

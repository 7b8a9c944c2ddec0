// The model designation of the datasheets: the catalogue name with the letters of the rated case.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "mGenericUtility.h"
#include "mGenericUtility_Results.h"
#include "mPrintRoutine.h"
#include "vb/text.h"

namespace trelm {

namespace {

// Appends "-" unless the designation already ends with one, then the part.
void JoinPart(std::string& designation, const std::string& part) {
  // "AB" and "AB-" both become "AB-2P" when "2P" is joined. An empty part leaves a trailing "-",
  // which the next call reuses or CloseDesignation removes.
  if (designation.empty() || designation.back() != '-') designation += "-";
  designation += part;
}

// Removes one trailing "-"; then, for a refrigerant with a letter, appends " - " and its name.
void CloseDesignation(std::string& designation, const std::string& letter, const std::string& refrigerant) {
  if (!designation.empty() && designation.back() == '-') designation.pop_back();
  if (!letter.empty()) designation += " - " + refrigerant;
}

bool HoldsK(const std::string& head) { return head.find_first_of("Kk") != std::string::npos; }

// The fluid code of a refrigerant of the program's fluid lists, 0 when no list names it.
vb::Single RefrigerantCode(const std::string& name) {
  // The lists are searched in this order and the first entry with exactly this name decides the
  // code.
  for (const auto* list : {&ProgramGlobals.CondRefrigerants, &ProgramGlobals.EvapRefrigerants,
                           &ProgramGlobals.DesupRefrigerants})
    for (const FluidListEntry& e : *list)
      if (e.Name == name) return e.FluidCode;
  return 0;
}

}  // namespace

// The letter is cleared first, so a refrigerant outside the three groups leaves it empty whatever
// the caller passed in. Both builders take an empty letter to mean that no refrigerant name is
// appended.
void GetRefrigerantLetter(std::string& letter, const std::string& refrigerant) {
  static const std::array<const char*, 5> hydrocarbons = {"R290", "R1270", "R600a", "R600", "R1150"};
  letter.clear();
  if (std::find(hydrocarbons.begin(), hydrocarbons.end(), refrigerant) != hydrocarbons.end()) {
    letter = "P";
    return;
  }
  // The fluid lists name ammonia and carbon dioxide R717 and R744; older job files "NH3" and "CO2".
  const vb::Single code = (refrigerant == "NH3" || refrigerant == "CO2") ? 0 : RefrigerantCode(refrigerant);
  // The two older names are matched as text and skip the list search; any other name is judged by
  // its fluid code, so the spelling used in the lists does not matter here.
  if (refrigerant == "NH3" || code == kAmmoniaCode) letter = "A";
  else if (refrigerant == "CO2" || code == kCarbonDioxideCode) letter = "K";
}

void GetSeaWaterLetter(std::string& letter, const std::string& brine) { letter = brine == "Sea water" ? "B" : ""; }

// The tail is written only for a VQ model of at least eight characters. In all other cases it
// keeps what the caller passed, so pass an empty string; head and suffix are always reset.
void SplitModelName(const std::string& series, const std::string& model, std::string& tail, std::string& head,
                    std::string& suffix) {
  head.clear();
  suffix.clear();
  if (series == "VQ") {
    // The first seven characters form the head: "ABCDEFGH" splits into "ABCDEFG" and "H". A
    // shorter name is all head.
    if (model.size() >= 8) {
      head = model.substr(0, 7);
      tail = model.substr(7);
    } else {
      head = model;
    }
    return;
  }
  const std::vector<std::string> parts = SplitText(model, "-");
  // A QN head keeps its first dash: "A-B-C" gives head "A-B" and suffix "C". For the other series
  // below, the same name gives head "A" and suffix "B", and the third part is dropped.
  if (series == "QN") {
    head = parts[0];
    if (parts.size() > 1) head += "-" + parts[1];
    if (parts.size() > 2) suffix = parts[2];
    return;
  }
  head = parts[0];
  if (parts.size() > 1) suffix = parts[1];
}

// Model "AB-12" with R290, configuration "2P" and no other options: the letter "P" sets option2 to
// "S", the head becomes "ABPS", and the result is "ABPS-12-2P - R290". Both option2 and option3
// are references, so the caller's record changes with the text.
std::string BuildDesignation_Cond(const std::string& model, const std::string& refrigerant, const std::string& brine,
                                  const std::string& option1, const std::string& version, std::string& option2,
                                  std::string& option3, const std::string& option4, const std::string& configuration) {
  const std::vector<std::string> parts = SplitText(model, "-");
  const std::string head = parts[0];
  // Whatever the caller held in option3 is replaced by the second part of the model name, or by an
  // empty text when there is none.
  option3 = parts.size() > 1 ? parts[1] : "";
  std::string r, b;
  GetRefrigerantLetter(r, refrigerant);
  // Only a head with a K gets the sea-water letter here, whereas the evaporator builder adds it
  // for every model.
  if (HoldsK(head)) GetSeaWaterLetter(b, brine);
  std::string letters = option1 + b + r + version;
  // Any letter forces "S" on a head without a K, even over an option2 already set. This must
  // precede the next line, which appends option2.
  if (!letters.empty() && !HoldsK(head)) option2 = "S";
  letters += option2;
  std::string designation = head + letters;
  JoinPart(designation, option3);
  if (!option4.empty()) JoinPart(designation, option4);
  if (!configuration.empty()) JoinPart(designation, configuration);
  CloseDesignation(designation, r, refrigerant);
  return designation;
}

std::string BuildDesignation_Evap(const std::string& series, const std::string& model, const std::string& refrigerant,
                                  const std::string& brine, const std::string& option1, std::string& version,
                                  std::string& option2, const std::string& option4, const std::string& configuration,
                                  vb::Single passes) {
  std::string tail, head, suffix;
  SplitModelName(series, model, tail, head, suffix);
  std::string r, b;
  GetRefrigerantLetter(r, refrigerant);
  GetSeaWaterLetter(b, brine);
  const std::string upper = vb::UCase(configuration);
  std::string ltPart;
  // The test ignores case, but the configuration is printed as spelled. For QN the version is
  // cleared in the caller's record too, and this has to happen before passPart takes it up.
  if (upper == "LT") {
    ltPart = configuration;
    if (series == "QN") version.clear();
  }
  std::string designation = BuildModelDesignation(series, head, option4);
  if (!b.empty()) {
    designation += b;
    // Unlike the condenser builder, an option2 that is already set is kept; "S" only fills an
    // empty one.
    if (option2.empty()) option2 = "S";
  }
  if (!r.empty()) {
    designation += r;
    if (option2.empty()) option2 = "S";
  }
  // Four passes give "4P" and two give nothing. Version and option1 follow in the same part, so
  // "4P" with version "V" and option1 "L" reads "4PVL".
  std::string passPart = passes > 2 ? FormatForDisplay(passes, "0") + "P" : "";
  passPart += version + option1;
  // A pass part alone also calls for the "S". It has to be settled here, since option2 goes into
  // the text on the next line, ahead of the parts joined after it.
  if (!passPart.empty() && option2.empty()) option2 = "S";
  designation += option2 + tail;
  if (!suffix.empty()) JoinPart(designation, suffix);
  if (!passPart.empty()) JoinPart(designation, passPart);
  if (!ltPart.empty()) JoinPart(designation, ltPart);
  CloseDesignation(designation, r, refrigerant);
  return designation;
}

}  // namespace trelm

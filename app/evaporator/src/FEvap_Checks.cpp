// The evaporator form's checks of a duty before and during a run (entries, series limits, balance,
// flash gas, circuits and passes, approval temperature, the refrigerants and tube materials of the
// series) and the engine input it writes from its entries and a model record.
#include <algorithm>
#include <array>

#include "FEvap.h"
#include "mEvaporator.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Forms.h"
#include "mGenericUtility_Messages.h"
#include "mMsgFixed.h"
#include "morvi/EvapSlots.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/format.h"
#include "vb/math.h"
#include "vb/text.h"

namespace trelm {

namespace {
using vb::kCrLf;
using vb::ErrorText;
namespace in = morvi::EvapRatingIn;
namespace chk = morvi::EvapRatingCheck;

void Notice(const std::string& text) { ShowProgramMessage(msgkind::Notice, text, "Warning!"); }

double BoxNumber(const forms::TextBox& box) { return vb::CDbl(box.Text()); }

// A value in calculation units shown in the active system with its unit: in the quantity's display
// format, or in the pattern given.
std::string WithUnit(vb::Single value, vb::Integer quantity, const std::string& pattern = "") {
  const vb::Integer active = ProgramGlobals.ActiveUnitSystem;
  vb::Integer flag = 0;
  const UnitTableEntry& unit = ProgramGlobals.UnitTable(active, quantity);
  return FormatForDisplay(UnitCoversion(value, -1, active, quantity, flag),
                          pattern.empty() ? unit.DisplayFormat : pattern) +
         " " + unit.Label;
}

bool Contains(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

// The refrigerants of the two series built for a short list, as the fluid list names them (the
// fluid list calls R1234ze "R1234ze(E)"); the notice shows them under their short names.
const std::vector<std::string> kZephalorRefrigerants = {"R1234yf", "R1234ze(E)", "R134a", "R450A",
                                                        "R513A",   "R515B",      "R290",  "R1270",
                                                        "R600",    "R600a",      "R1233zdE", "R245fa"};
const std::vector<std::string> kQNRefrigerants = {"R22",   "R1234yf", "R1234ze(E)", "R134a", "R404A",
                                                  "R407A", "R407C",   "R407F",      "R448A", "R449A",
                                                  "R450A", "R454C",   "R455A",      "R507",  "R513A",
                                                  "R515B", "R290",    "R1270",      "R600",  "R600a"};
// The high-pressure refrigerants for which the heat-pump shells need their high-pressure version.
const std::vector<std::string> kHighPressureRefrigerants = {"R410A", "R452B", "R454B", "DR5"};

std::string ShortName(const std::string& name) { return name == "R1234ze(E)" ? "R1234ze" : name; }

const std::string kHighPressureNeeded = "It is needed the High Pressure version with the selected refrigerant!";
std::string SpecialApproval(const std::string& refrigerant) {
  return "This series requires special approval with " + refrigerant + "!" +
         " Please, contact DARVEK for checking the approval limits in the required Application conditions!";
}

// The whole number of a text, or nothing when the text is no number ("-": the database's value).
std::optional<vb::Integer> WholeNumber(const std::string& text) {
  try {
    return vb::CInt(vb::CDbl(text));
  } catch (const vb::Error&) {
    return std::nullopt;
  }
}
}  // namespace

// ---- Checks before the balance ---------------------------------------------------------------------

bool FEvap::CheckInputData(bool isEvaporator) {
  const vb::Integer active = ProgramGlobals.ActiveUnitSystem;
  // Ammonia attacks copper and carbon dioxide exceeds the copper tubes' pressure rating.
  const vb::Single refCode = FluidCodeAt(ProgramGlobals.EvapRefrigerants, cboRef.ListIndex());
  const std::string tube = cboTubeMat.Text();
  if ((refCode == SteelTubeRefCodes[0] || refCode == SteelTubeRefCodes[1]) && tube != "CS" && tube != "StS") {
    Notice("The refrigerant " + cboRef.Text() + " can be calculated only with tubes of carbon steel (CS) or " +
           "stainless steel (StS): please, change the tube material!");
    return false;
  }
  // The boxes the engine fills for the user to read (start of evaporation and mean temperature) are
  // left empty only while the entries they come from do not go together, which the checks below name.
  for (auto* group : {&txtBrine, &txtRef}) {
    for (forms::TextBox* b : group->Elements()) {
      if (b->Enabled() && b->Visible() && !b->Locked() && b->Text().empty()) {
        Notice(MissingInputText(*b));
        try {
          b->SetFocus();
        } catch (const vb::Error&) {
          // a box of a hidden window cannot take the focus; the message has told the user
        }
        return false;
      }
    }
  }
  const std::vector<vb::Single>& values = isEvaporator ? ProgramGlobals.EvapCheckValues : ProgramGlobals.HeatPumpCheckValues;
  const vb::Single minCheck = values.empty() ? vb::Single(0) : values[chk::FoulingExtMin];
  const double minFouling =
      vb::Round(UnitCoversion(minCheck, -1, active, UnitQuantity::FoulingFactor, UnitError) * 10000.0, 2);
  if (BoxNumber(txtBrine(5)) < minFouling)
    Notice("The entered shell side fouling factor is lower than the minimum suggested " + vb::Format(minFouling, "0.00") +
           " " + ProgramGlobals.UnitTable(active, UnitQuantity::FoulingFactor).Label);
  auto refuse = [](const std::string& text, forms::TextBox& box) {
    Notice(text);
    try {
      box.SetFocus();
    } catch (const vb::Error&) {
      // as above
    }
    return false;
  };
  if (isEvaporator) {
    if (txtOil(0).Text().empty()) txtOil(0).SetText("0");
    if (txtOil(1).Text().empty()) txtOil(1).SetText("1");
    const double tc = BoxNumber(txtRef(0)), dtsubc = BoxNumber(txtRef(1)), tdew = BoxNumber(txtRef(2)),
                 dtsuph = BoxNumber(txtRef(5));
    if (!txtBrine(4).Text().empty()) {
      if (!(tdew < BoxNumber(txtBrine(4))))
        return refuse(std::string("The evaporating temperature must ") + "be lower than the outlet brine temperature!",
                      txtRef(2));
      if (!CheckSeriesVSTMin(CheckValues(chk::MinVapVel))) return false;
    }
    if (!(tc > tdew))
      return refuse(std::string("The entered bubble point condensing temperature must ") +
                        "be higher than the evaporating temperature!",
                    txtRef(0));
    if (dtsubc < 0) return refuse("DTsubc must be higher than 0!", txtRef(1));
    if (!(dtsubc < tc - tdew))
      return refuse(std::string("DTsubc is not compatible with the entered condensing ") +
                        "and evaporating temperatures: it must be lower than " + vb::Format(tc - tdew, "0.00") + " " +
                        ProgramGlobals.UnitTable(active, UnitQuantity::TemperatureDifference).Label,
                    txtRef(1));
    if (dtsuph < 0) return refuse("DTsuph must be higher than 0!", txtRef(5));
    return true;
  }
  if (BoxNumber(txtRef(0)) - BoxNumber(txtRef(2)) < 0) return refuse("DTsuph must be higher than 0!", txtRef(0));
  return true;
}

bool FEvap::CheckSeriesVSTMin(vb::Single& minVapourVelocity) {
  const std::string series = vb::UCase(cboSeries.Text());
  const vb::Single tdew = RefValues(2), two = BrineValues(3);
  // The tube wall at the nominal duty lies about midway between refrigerant and secondary fluid.
  const vb::Single tw = vb::CSng((tdew + two) / 2);
  auto T = [](vb::Single t) { return WithUnit(t, UnitQuantity::Temperature, "0.0"); };
  const std::string wall = "The calculated wall temperature at nominal condition " + T(tw);
  const std::string contact = std::string(kCrLf) + "Please, for special selections down to " + T(-40) + " contact DARVEK.";
  std::string message;
  if (series == "ZEPHALOR") {
    // Above the freezing point only: no low-temperature version.
    if (!(tw > 0.0f))
      message = wall + " is lower than the limit " + T(0) + " of the " + cboSeries.Text() + " series." + kCrLf +
                "Please, select QN series or check your input data.";
  } else if (series == "QN") {
    if (tw > 0.0f)
      message = wall + " is higher than " + T(0) + "." + kCrLf + "Please, select Zephalor series or check your input data.";
    else if (tw < -30.0f)
      message = wall + " is lower than " + "the lower validation limit of the " + cboSeries.Text() + " series." + contact;
    else
      // The oil of a cold evaporator needs a faster vapour to return to the compressor.
      minVapourVelocity = vb::CSng(minVapourVelocity * 1.5);
  } else if (series == "VQ") {
    if (vb::Round(tdew + 20.0f, 4) < 0)
      message = "The nominal evaporating temperature " + T(tdew) + " is lower than the limit " + T(-20) + " of the " +
                cboSeries.Text() + " series." + contact;
  }
  if (message.empty()) return true;
  Notice(message);
  return ProgramGlobals.RDVersion;
}

// ---- Checks after the balance ------------------------------------------------------------------------

bool FEvap::CheckBalanceInputData(com::Array<vb::Single>& c) {
  try {
    const vb::Single ti = BrineValues(2), to = BrineValues(3);
    const vb::Integer active = ProgramGlobals.ActiveUnitSystem;
    const std::string unit = ProgramGlobals.UnitTable(active, UnitQuantity::TemperatureDifference).Label;
    auto DT = [&](vb::Single v) {
      vb::Integer flag = 0;
      return FormatForDisplay(UnitCoversion(v, -1, active, UnitQuantity::TemperatureDifference, flag),
                              ProgramGlobals.UnitTable(active, UnitQuantity::TemperatureDifference).DisplayFormat);
    };
    auto refuse = [](const std::string& text) {
      Notice(text);
      return false;
    };
    if (IsEvaporator) {
      // An outlet equal to the inlet is neither higher nor lower: the message says what is wrong.
      if (!(to < ti))
        return refuse(to > ti ? "Brine Tout is higher than Tin: check the input data!"
                              : "Brine Tout is not below Tin: check the input data!");
      // The vapour cannot be superheated beyond a share of the approach at its outlet end.
      const vb::Single tref = cboFlow.ListIndex() == 0 ? ti : to;
      vb::Single maxSuph = vb::CSng((tref - RefValues(2)) * c(chk::FactorMaxDTsuph));
      if (maxSuph > c(chk::MaxDTsuph)) maxSuph = c(chk::MaxDTsuph);
      if (RefValues(5) > maxSuph)
        return refuse("The entered superheating level (" + DT(RefValues(5)) + " " + unit +
                      ") is higher than the maximum permitted " + DT(maxSuph) + " " + unit + ": change the input data!");
      const vb::Single diff = ti - RefValues(2);
      if (diff > c(chk::MaxDiffTi))
        return refuse("The difference Twi-Tdew = " + DT(diff) + " " + unit + " is higher than the maximum permitted " +
                      DT(c(chk::MaxDiffTi)) + " " + unit + ": change the input data!");
      return true;
    }
    if (!(to > ti))
      return refuse(to < ti ? "Brine Tout is lower than Tin: check the input data!"
                            : "Brine Tout is not above Tin: check the input data!");
    const bool counterCurrent = cboFlow.ListIndex() == 0;
    // Counter-current the leaving fluid meets the entering vapour at its dew temperature, co-current
    // the liquid leaving at its bubble temperature.
    const vb::Single d = (counterCurrent ? RefValues(2) : RefValues(3)) - to;
    if (d < c(chk::MaxDiffTu))
      return refuse(std::string("The difference between the ") + (counterCurrent ? "dew" : "bubble") +
                    " condensing temperature and the brine Tout (" + DT(d) + ") must be higher than " +
                    DT(c(chk::MaxDiffTu)) + " " + unit + ": change the input data!");
    const vb::Single d2 = RefValues(2) - ti;
    if (d2 > c(chk::MinWallTemp))
      return refuse("The difference Twi-Tdew = " + DT(d2) + " " + unit + " is higher than the maximum permitted " +
                    DT(c(chk::MinWallTemp)) + " " + unit + ": change the input data!");
    return true;
  } catch (const vb::Error& e) {
    // Values nobody could check do not go on to the rating.
    ShowProgramMessage(msgkind::Notice, ErrorText(e), "Warning!", "", "", "", "CheckBalanceInputData");
    return false;
  }
}

bool FEvap::CheckLiquidFlash() {
  if (!IsEvaporator) return true;
  const vb::Integer active = ProgramGlobals.ActiveUnitSystem;
  auto calc = [&](vb::Integer i) {
    return UnitCoversion(vb::CSng(BoxNumber(txtRef(i))), active, -1, RefQuantity(i), UnitError);
  };
  vb::Long code = 0;
  vb::Single conc = 0;
  SetRefrigerant(code, conc, lngErr, sErrMsg);
  if (ReportEngineError(lngErr, sErrMsg, true)) return false;
  if (InletQualityOf(calc(2), calc(0), calc(1), code)) return true;
  Notice("The liquid entering the expansion valve at " + WithUnit(calc(0) - calc(1), UnitQuantity::Temperature, "0.0") +
         " (the bubble condensing temperature less the subcooling) is so near the critical point of " + cboRef.Text() +
         " that it flashes wholly to vapour at the evaporating temperature: lower the condensing temperature or raise the "
         "subcooling!");
  try {
    txtRef(0).SetFocus();
  } catch (const vb::Error&) {
    // a box of a hidden window cannot take the focus; the message has told the user
  }
  return false;
}

void FEvap::CheckInletQuality(bool isEvaporator, vb::Long refCode, vb::Long& err, std::string& errText) {
  try {
    // R507 and R404A condense close to their critical temperature and flash much gas at the valve.
    if (!isEvaporator || (refCode != 1007 && refCode != 1001)) return;
    const vb::Integer active = ProgramGlobals.ActiveUnitSystem;
    auto calc = [&](vb::Integer i) {
      return UnitCoversion(vb::CSng(BoxNumber(txtRef(i))), active, -1, RefQuantity(i), UnitError);
    };
    vb::Single tdew = calc(2), tc = calc(0), dtsubc = calc(1), poly = 0, quality = vb::NotAvailable;
    vb::Long code = refCode;
    com::Call(Engine, "CalculateInletQuality", tdew, tc, dtsubc, poly, code, quality, err, errText);
    if (err == 0 && quality > 0.3f)
      Notice("The inlet quality (" + vb::Format(quality, "0.00") + ") is higher than the maximum suggested value (" +
             vb::CStr(vb::Single(0.3f)) + ") for the selected refrigerant. Increase the condenser subcooling or decrease the " +
             "condensing temperature.");
  } catch (const vb::Error& e) {
    err = e.Number();
    errText = e.Description();
    ShowProgramMessage(msgkind::Notice, ErrorText(e), "Warning!", "", "", "", "CheckInletQuality");
  }
}

// ---- Series rules ----------------------------------------------------------------------------------

bool FEvap::CheckSeriesPasses(const std::string& series, const std::string& circuits, std::string& circuitsForQuery,
                              const std::string& passes, std::string& message) {
  const vb::Integer nc = vb::CInt(vb::CDbl(circuits));
  circuitsForQuery = vb::CStr(nc);
  message.clear();
  const std::optional<vb::Integer> np = WholeNumber(passes);
  if (!np) return true;
  const std::string s = vb::UCase(series);
  const std::string npText = vb::CStr(*np);
  if (s == "VQ") {
    if (*np > 2) {
      // More passes than the shell's standard two: the circuits of the query follow the passes.
      Notice("Please, check refrigerant side connections with Technical Office");
      circuitsForQuery = vb::CStr(vb::CInt(static_cast<double>(*np) / 2 * nc));
    }
    if (*np > 4) {
      message = "The series " + series + " cannot be selected with " + npText + " refrigerant passes.";
      return false;
    }
    if ((*np == 3 || *np == 4) && nc > 2) {
      message = "The series " + series + " with " + vb::CStr(nc) + " circuits cannot be selected with " + npText +
                " refrigerant passes.";
      return false;
    }
    return true;
  }
  if (s == "ZEPHALOR" || s == "QN") {
    if (*np > 1) {
      message = "The series " + series + " cannot be selected with " + npText + " refrigerant passes.";
      return false;
    }
    return true;
  }
  message = "The series " + series + " could not be selected with " + npText + " refrigerant passes.";
  return false;
}

vb::Single FEvap::GetApprovalTemperature(const std::string& refrigerant, vb::Single enteredDew, vb::Long& /*err*/,
                                         std::string& /*errText*/) {
  // The design pressure is checked at the refrigerant's saturation pressure of a summer standstill
  // (evaporator) or of the condensing duty, whichever is higher.
  const vb::Single limit = IsEvaporator ? 45.0f : 55.0f;
  if (!IsEvaporator && refrigerant == "R32") {
    Notice(SpecialApproval(refrigerant));
    if (!ProgramGlobals.RDVersion) {
      SetMousePointer(forms::pointer::Default);
      Busy = false;
      RatingDone = false;
    }
  }
  return enteredDew > limit ? enteredDew : limit;
}

bool FEvap::CheckModelCircuits(const std::string& series, vb::Single dext, const std::string& circuits,
                               const std::string& passes, std::string& message) {
  message.clear();
  const std::optional<vb::Integer> np = WholeNumber(passes);
  if (!np) return true;
  // The small VQ shells (outer diameter up to 0.168 m) have no room for more than two passes
  // of two circuits.
  if (vb::UCase(series) == "VQ" && vb::CInt(vb::CDbl(circuits)) == 2 && vb::Round(dext - 0.168, 3) <= 0 && *np > 2) {
    message = "The current model with " + vb::CStr(vb::Integer(2)) + " circuits cannot be selected with " +
              vb::CStr(*np) + " refrigerant passes.";
    return false;
  }
  return true;
}

void FEvap::IsRefrigerantAllowed(bool& allowed, const std::string& refrigerant, const std::string& series) {
  allowed = true;
  const std::string s = vb::UCase(series);
  const bool rd = ProgramGlobals.RDVersion;
  if (s == "VQ") {
    if (IsEvaporator) return;
    if (Contains(kHighPressureRefrigerants, refrigerant)) {
      Notice(kHighPressureNeeded);
    } else if (refrigerant == "R32") {
      allowed = false;
      Notice(SpecialApproval(refrigerant));
    }
  } else if (s == "FENWAX3") {
    if (IsEvaporator) return;
    const bool highPressure = Contains(kHighPressureRefrigerants, refrigerant);
    if (highPressure || refrigerant == "R32") {
      allowed = rd && highPressure;
      Notice(kHighPressureNeeded + kCrLf + "Please, contact DARVEK GMBH for availability");
    }
  } else if (s == "ZEPHALOR") {
    allowed = Contains(kZephalorRefrigerants, refrigerant);
  } else if (s == "QN") {
    allowed = Contains(kQNRefrigerants, refrigerant);
  }
}

void FEvap::SetSeriesRefrigerant() {
  cmdCalculate.SetEnabled(true);
  const std::string s = vb::UCase(cboSeries.Text());
  std::string fallback;
  auto listNotice = [](const std::vector<std::string>& names) {
    std::string text = "The selected series can be calculated with the following refrigerants:";
    for (const std::string& n : names) text += std::string(kCrLf) + " - " + ShortName(n);
    Notice(text);
  };
  if (s == "FENWAX3") fallback = "R407C";
  else if (s == "FENWAX-E") fallback = "R134a";
  else if (s == "ZEPHALOR") {
    fallback = "R134a";
    listNotice(kZephalorRefrigerants);
  } else if (s == "QN") {
    fallback = "R407F";
    listNotice(kQNRefrigerants);
  } else if (s == "VQ") fallback = "R407C";
  bool allowed = true;
  if (!cboRef.Text().empty()) IsRefrigerantAllowed(allowed, cboRef.Text(), cboSeries.Text());
  if (cboRef.Text().empty() || !allowed) {
    if (cboRef.ListCount() > 0) cboRef.SetListIndex(FindComboIndex(cboRef, fallback));
    cboRef.SetEnabled(true);
  } else {
    // The refrigerant kept is one the new series allows: a refused choice goes back to it.
    LastAllowedRef = cboRef.ListIndex();
    LastAllowedRefSeries = s;
  }
}

void FEvap::SetSeriesTubeMaterial() {
  const std::string s = vb::UCase(cboSeries.Text());
  if (s == "ZEPHALOR" || s == "QN") {
    // Built with copper tubes only.
    if (cboTubeMat.ListCount() > 0) cboTubeMat.SetListIndex(FindComboIndex(cboTubeMat, "Cu"));
    cboTubeMat.SetEnabled(ProgramGlobals.RDVersion);
  } else {
    cboTubeMat.SetEnabled(true);
  }
}

// ---- Engine input --------------------------------------------------------------------------------

void FEvap::AssignThermalInputData(bool isEvaporator, com::Array<vb::Single>& sngIN, vb::Long& err,
                                   std::string& errText) {
  try {
    sngIN(in::BrineCode) = GetBrineCode_E(cboBrine.ListIndex());
    sngIN(in::BrineConc) = txtBrine(1).Text().empty() ? vb::NotAvailable : vb::CSng(BoxNumber(txtBrine(1)));
    if (OtherFluid.InUse) {
      sngIN(in::UserFluidCp) = OtherFluid.SpecificHeat;
      sngIN(in::UserFluidConductivity) = OtherFluid.Conductivity;
      sngIN(in::UserFluidDensity) = OtherFluid.Density;
      sngIN(in::UserFluidViscosity) = OtherFluid.Viscosity;
      sngIN(in::UserFluidFreezing) = OtherFluid.FreezingPoint;
    }
    sngIN(in::RefCode) = FluidCodeAt(ProgramGlobals.EvapRefrigerants, cboRef.ListIndex());
    if (isEvaporator) {
      sngIN(in::OilMassPct) = OilValues(0);
      sngIN(in::OilViscosity) = OilValues(1);
    }
    sngIN(in::Q) = BrineValues(0);
    sngIN(in::wTi) = BrineValues(2);
    sngIN(in::wTu) = BrineValues(3);
    sngIN(in::wMV) = BrineValues(1);
    sngIN(in::FoulingExt) = BrineValues(4);
    sngIN(in::Poly) = chkPoly.Value() == forms::CheckBox::Checked ? 1.0f : 0.0f;
    sngIN(in::rTdew) = RefValues(2);
    if (isEvaporator) {
      sngIN(in::rDTsuph) = RefValues(5);
      sngIN(in::rTcdew) = RefValues(0);
      sngIN(in::rDTsubc) = RefValues(1);
    } else {
      // The superheat of the entering vapour; the condensate leaves with a fixed subcooling.
      sngIN(in::rDTsuph) = vb::CSng(RefValues(0) - RefValues(2));
      sngIN(in::rDTsubc) = 3.0f;
    }
    sngIN(in::FoulingInt) = RefValues(6);
    sngIN(in::FindTdew) = chkResult.Value() == forms::CheckBox::Checked ? 1.0f : 0.0f;
  } catch (const vb::Error& e) {
    err = e.Number();
    errText = e.Description();
    ShowProgramMessage(msgkind::Notice, ErrorText(e), "Warning!", "", "", "", "AssignThermalInputData");
  }
}

void FEvap::AssignInputData(bool isEvaporator, db::Recordset& records, com::Array<vb::Single>& sngIN, vb::Long& err,
                            std::string& errText) {
  try {
    auto field = [&](const char* name) { return records.Field(name).ToSingle(); };
    sngIN(in::FlowArrangement) = cboFlow.ListIndex() == 0 ? 1.0f : 0.0f;
    sngIN(in::FlagALFAE) = field("FlagALFAE");
    // The shell-side pressure-drop method: the model's own, or Bell-Delaware (0), Wills-Johnston (1).
    switch (cboDPModel.ListIndex()) {
      case 1: sngIN(in::FlagDPE) = 0.0f; break;
      case 2: sngIN(in::FlagDPE) = 1.0f; break;
      default: sngIN(in::FlagDPE) = field("FlagDPE"); break;
    }
    sngIN(in::FlagALFAI) = field(isEvaporator ? "FlagALFAIvap" : "FlagALFAIcon");
    sngIN(in::FlagDPI) = field(isEvaporator ? "FlagDPIvap" : "FlagDPIcon");
    sngIN(in::FlagALFAIgas) = field("FlagALFAIgas");
    sngIN(in::FlagDPIgas) = field("FlagDPIgas");
    AssignGeometricInputData_E(records, sngIN, err, errText);
    if (ProgramGlobals.RDVersion && cboNPref.ListIndex() > 0) {
      sngIN(in::NPRef) = vb::CSng(vb::CDbl(cboNPref.Text()));
      sngIN(in::NCREF) = vb::CSng(vb::CDbl(cboNC.Text()));
    }
  } catch (const vb::Error& e) {
    err = e.Number();
    errText = e.Description();
    ShowProgramMessage(msgkind::Notice, ErrorText(e), "Warning!", "", "", "", "AssignInputData");
  }
}

}  // namespace trelm

// The pressure-drop calculator's run: the input checks, the fluid and range inputs, one engine
// call per point and model, the curve of each model and the fluid kept with it.
#include "FCondBrineDP.h"

#include <cmath>

#include "mCondenser.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Messages.h"
#include "mMath.h"
#include "mMsgFixed.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/format.h"
#include "vb/math.h"
#include "vb/text.h"

namespace trelm {

namespace {
using vb::kCrLf;
// Fills whatever the chosen mode does not supply: the temperature of a typed fluid, the density
// and viscosity of a listed one, and the flow or velocity that the range does not give.
constexpr double NA = vb::NotAvailable;
// The most steps of a range: its points are counted in 16 bits.
constexpr double kMostRangeSteps = 32767;


// A failure inside an input routine: shown, and its number becomes the run's status so that the
// run stops (a failure without a number of its own counts as an invalid call).
void ReportInputFailure(const vb::Error& e, const char* routine, vb::Long& status) {
  // The status has to be above zero in both cases, because cmdCalculate_Click stops on lngErr > 0.
  status = e.Number() > 0 ? e.Number() : vb::err::InvalidCall;
  ShowProgramMessage(msgkind::Notice, vb::ErrorText(e), "Warning!", "", "", "", routine);
}
}  // namespace

// ---- Inputs --------------------------------------------------------------------------------------

bool FCondBrineDP::CheckInputData() {
  // Returns false so that a check can show its message, move the focus and leave in one statement.
  // A null focus means that no single box is at fault.
  const auto refuse = [](const std::string& text, forms::Control* focus) {
    ShowProgramMessage(msgkind::Notice, text, "Warning!");
    if (focus != nullptr) focus->SetFocus();
    return false;
  };
  if (SelectedBrine().FluidCode == kSeaWaterCode && !IsMarineSeries(cboSeries.Text(), CFG))
    return refuse(std::string("You can't use the selected series with sea water!") + kCrLf +
                      "Select a marine series or change the brine",
                  nullptr);
  if (txtConc.Enabled() && txtConc.Text().empty()) return refuse("You must enter the brine concentration!", &txtConc);
  // The visible temperature box tells which fluid inputs are asked for: the temperature when it is
  // shown, otherwise density and viscosity.
  const bool temperatureShown = Text1(0).Visible();
  if (temperatureShown && Text1(0).Text().empty()) return refuse("You must enter the temperature!", &Text1(0));
  if (!temperatureShown && Text1(1).Text().empty()) return refuse("You must enter the brine density!", &Text1(1));
  if (!temperatureShown && Text1(2).Text().empty()) return refuse("You must enter the brine viscosity!", &Text1(2));
  if (Text2(0).Text().empty() && Text2(1).Text().empty() && Text2(2).Text().empty())
    return refuse("Some data is missing: you must enter at least the Min value!", &Text2(0));
  if (Text2(0).Text().empty()) return refuse("You must enter the Min value!", &Text2(0));
  // A Step is required once a Max is given; Min alone is accepted.
  if (!Text2(1).Text().empty() && Text2(2).Text().empty()) return refuse("You must enter the Step value!", &Text2(2));
  // Without Max the range is the single point Min.
  if (Text2(1).Text().empty()) Text2(2).SetText("");
  // Whatever put a value into a box, it is checked against the box's limits.
  if (!CheckEntryBoxes()) return false;
  // A single point has no range to check. From here on Max and Step both hold text.
  if (Text2(1).Text().empty()) return true;
  // Both ends are narrowed to Single before they are compared, so values that differ beyond single
  // precision count as equal and are refused: 1 and 1.00000001 both become 1.
  const vb::Single min = vb::CSng(vb::CDbl(Text2(0).Text())), max = vb::CSng(vb::CDbl(Text2(1).Text()));
  if (min >= max) return refuse("The Max value must be higher than the Min value!", &Text2(1));
  // The points are counted in 16 bits.
  const double steps = std::nearbyint((static_cast<double>(max) - min) / vb::CDbl(Text2(2).Text()));
  // From 0 to 10 in steps of 0.5 there are 20 steps and 21 points. A step of 0.0001 over the same
  // range gives 100000 steps and is refused with its point count.
  if (steps > kMostRangeSteps)
    return refuse("The range from " + Text2(0).Text() + " to " + Text2(1).Text() + " " + labUnit.Caption() +
                      " in steps of " + Text2(2).Text() + " has " + vb::CStr(steps + 1) +
                      " points, more than the " + vb::CStr(kMostRangeSteps + 1) +
                      " the calculation takes: enter a larger step or a smaller range!",
                  &Text2(2));
  return true;
}

// Fills the fluid's values for CalculateDPTUBE. A typed fluid gives density and viscosity, a
// listed one is set in the engine and gives its temperature; the values that do not apply are NA.
// The caller reads success from the status.
void FCondBrineDP::SetThermalInputData(bool userFluid, double& temp, double& density, double& viscosity,
                                       vb::Long& status) {
  try {
    status = 0;
    if (userFluid) {
      // The engine is not asked: the typed values are the fluid (cP to kg/ms).
      temp = NA;
      density = vb::CDbl(Text1(1).Text());
      // An entry of 2.5 cP becomes 0.0025 kg/ms.
      viscosity = vb::CDbl(Text1(2).Text()) / 1000;
      return;
    }
    const FluidListEntry& fluid = SelectedBrine();
    // Stays "not available" for a fluid without a concentration. The box is not read then, so its
    // text cannot fail the conversion.
    vb::Single concentration = vb::NotAvailable;
    if (fluid.ConcentrationFlag > 0) concentration = vb::CSng(vb::CDbl(txtConc.Text()));
    vb::Long code = vb::CLng(GetCondenserBrineCode(cboBrine.ListIndex()));
    std::string text;
    // This must come before the rating calls and CalculateBrineProperties: they carry no fluid
    // code and rely on the fluid set here.
    com::Call(Engine, "SetFluid_CAS", code, concentration, BrineSide, status, text);
    if (ReportEngineError(status, text, false)) return;
    temp = vb::CDbl(Text1(0).Text());
    density = NA;
    viscosity = NA;
  } catch (const vb::Error& e) {
    ReportInputFailure(e, "SetThermalInputData", status);
  }
}

// Turns Min, Max and Step into the points of the run. Both vectors get the same length although
// one of them holds NA, because RateModel counts its points by the flow vector even when
// velocities are entered.
void FCondBrineDP::SetDynamicInputData(bool velocityInput, std::vector<double>& flow, std::vector<double>& velocity,
                                       vb::Long& status) {
  try {
    status = 0;
    const double min = vb::CDbl(Text2(0).Text());
    // Left empty, with a step of 0, when there is no Max: the range is then the single point Min.
    std::optional<double> max;
    double step = 0;
    if (!Text2(1).Text().empty()) {
      max = vb::CDbl(Text2(1).Text());
      step = vb::CDbl(Text2(2).Text());
    }
    const std::vector<double> x = RangePoints(min, max, step);
    flow.assign(x.size(), NA);
    velocity.assign(x.size(), NA);
    for (size_t i = 0; i < x.size(); ++i) {
      // The entered velocity is taken as it stands, while a flow is converted: 36 m3/h becomes
      // 0.01 m3/s.
      if (velocityInput) velocity[i] = x[i];
      else flow[i] = x[i] / 3600;  // m3/h to m3/s
    }
  } catch (const vb::Error& e) {
    ReportInputFailure(e, "SetDynamicInputData", status);
  }
}

// Describes the fluid as it is kept with a curve, with the viscosity in cP. A listed fluid is
// asked of the engine, which overwrites lngErr and sErrMsg; RateModel has stored the errors of its
// points by then.
void FCondBrineDP::GetBrineProperties(std::string& brine, vb::Single& temperature, vb::Single& density,
                                      vb::Single& viscosity) {
  if (IsUserFluid()) {
    brine = cboBrine.Text();
    // Marks that there is no temperature, as a typed fluid is given by density and viscosity
    // alone.
    temperature = -999;
    density = vb::CSng(vb::CDbl(Text1(1).Text()));
    // Kept in cP as typed, unlike the value for the engine, which SetThermalInputData divides by
    // 1000.
    viscosity = vb::CSng(vb::CDbl(Text1(2).Text()));
    return;
  }
  brine = cboBrine.Text();
  if (!txtConc.Text().empty()) brine += " " + vb::CStr(vb::CSng(vb::CDbl(txtConc.Text())));
  temperature = vb::CSng(vb::CDbl(Text1(0).Text()));
  com::Array<vb::Single> properties;
  com::Call(Engine, "CalculateBrineProperties", temperature, properties, lngErr, sErrMsg);
  // After a failure density and viscosity keep what the caller passed in, and the run goes on to
  // the next model.
  if (!ReportEngineError(lngErr, sErrMsg, true)) {
    density = properties(0);            // kg/m3
    viscosity = properties(3) * 1000;  // kg/ms to cP
  }
}

// ---- The run -------------------------------------------------------------------------------------

void FCondBrineDP::cmdCalculate_Click() {
  // The steps build on each other: checks, fluid, range, tube query, rating of each row, display.
  // A vb::Error that escapes one of them ends in the handler below, which also restores the mouse
  // pointer.
  try {
    ClearResults(fraMore.Visible());
    if (!CheckInputData()) return;
    const bool userFluid = IsUserFluid();
    double temp = NA, density = NA, viscosity = NA;
    SetThermalInputData(userFluid, temp, density, viscosity, lngErr);
    // The input routine has shown its own message, so the run just ends.
    if (lngErr > 0) return;
    const bool velocityInput = IsVelocityInput();
    std::vector<double> flow, velocity;
    SetDynamicInputData(velocityInput, flow, velocity, lngErr);
    if (lngErr > 0) return;
    SetMousePointer(forms::pointer::Hourglass);
    // The first entry of the model list passes "%", the SQL wildcard, instead of its text; the
    // others pass their own name.
    const std::string modelFilter = cboModel.ListIndex() == 0 ? "%" : cboModel.Text();
    // Emptied before the query, so that no curve of the previous run remains when the query fails
    // or finds nothing.
    Curves.clear();
    GetTubeData_C(cboSeries.Text(), modelFilter, CFG, cboTubeMat.Text(), TubeData);
    if (!TubeData.IsOpen()) {  // the query failed; GetTubeData_C has said why
      SetMousePointer(forms::pointer::Default);
      return;
    }
    // An open but empty set is not a failed query, so the message has to be given here.
    if (TubeData.Eof()) {
      SetMousePointer(forms::pointer::Default);
      ShowProgramMessage(msgkind::Notice, "No model has been found: check your input data", "Warning!");
      return;
    }
    // RateModel reads the current record of TubeData, so the cursor must stay on the row until the
    // call has returned.
    for (TubeData.MoveFirst(); !TubeData.Eof(); TubeData.MoveNext()) {
      DPCurveResult curve;
      RateModel(curve, velocityInput, temp, density, viscosity, flow, velocity);
      // Stored even when points of the model have failed, so the curves keep the order of the
      // rows.
      Curves.push_back(std::move(curve));
    }
    ShowResult();
    lstResult.SetVisible(true);
    // List items are counted from 1. SelectedItem, the list's selection and the details shown have
    // to agree.
    SelectedItem = 1;
    lstResult.SetSelectedItem(SelectedItem);
    ShowPointDetails(SelectedItem);
    SetMousePointer(forms::pointer::Default);
  } catch (const vb::Error& e) {
    SetMousePointer(forms::pointer::Default);
    ShowProgramMessage(msgkind::Notice, vb::ErrorText(e), "Warning!");
  }
}

// Rates the current row of TubeData at each point, then fits the curve and stores the fluid and
// the connections with it. With velocity input the flow vector is rewritten for each model, since
// the same velocity means another flow in another tube bundle.
void FCondBrineDP::RateModel(DPCurveResult& curve, bool velocityInput, double temp, double density,
                             double viscosity, std::vector<double>& flow, const std::vector<double>& velocity) {
  // The row and the panel are the same for every point of the model: read once.
  const DPTubeData row = ReadDPTubeData(TubeData);
  // Starts from the program's setting; the panel's value replaces it when the panel's check box is
  // ticked.
  double fbend = ProgramGlobals.CondCalcParam2;
  const double corrFactor = DPCorrectionFactor(row, chkNoCorr.Value() == forms::CheckBox::Checked);
  // The pitch ratio of the catalogue's tube, also when the panel changes the diameter.
  double diOverPitch = vb::Div(row.DIbase, row.TubePitch);
  // The row keeps the catalogue's values, while this copy may be changed by the panel and is what
  // gets rated.
  DPTubeData tube = row;
  if (fraMore.Visible()) {
    // The ribbed tube's friction factor of Webb takes the ribs' geometry.
    PanelRibGeometry = vb::Round(row.FlagDPI - 1, 3) == 0;
    // The check box sets the direction: ticked, the panel's values go into the tube; otherwise the
    // catalogue's values go into the panel, where the last model of the run remains on show.
    if (chkMore.Value() == forms::CheckBox::Checked) ReadModifiedData(tube, fbend);
    else WriteModifiedData(row, fbend);
    chkMore.SetEnabled(true);
  }
  const size_t points = flow.size();
  // Values, error numbers and messages share one index with the flow vector, so a point can be
  // looked up in each of them.
  curve.Res.assign(points, DPPoint{});
  curve.ErrNo.assign(points, 0);
  curve.ErrMsg.assign(points, std::string());
  for (size_t i = 0; i < points; ++i) {
    if (velocityInput)
      flow[i] = FlowFromVelocity(vb::CSng(velocity[i]), vb::CSng(tube.DIbase), vb::CSng(tube.NTUBES),
                                 vb::CSng(tube.NPASSES));
    // Every point starts clean: a failed point keeps no value and no message of the one before.
    DPTubeOutputs out;
    lngErr = 0;
    sErrMsg.clear();
    // New copies for every point: whatever the engine does to these arguments, the next point
    // starts from the tube's values again.
    double wWV = flow[i], nt = tube.NTUBES, np = tube.NPASSES, t = temp, disposition = tube.TubeDisposition;
    double flagDP = tube.FlagDPI, di = tube.DIbase, nstart = tube.NSTART, fin = tube.FinHI, helix = tube.Alfa;
    double length = tube.LTUBE, din = tube.BRINEIN, dout = tube.BRINEOUT, rho = density, mu = viscosity;
    double ffenh = tube.FFenh, sratio = tube.sRatio, fb = fbend, corr = corrFactor;
    // The arguments are matched by position, so their order must stay as it is.
    com::Call(Engine, "CalculateDPTUBE", wWV, nt, np, t, disposition, flagDP, di, nstart, fin, helix, length,
              diOverPitch, din, dout, rho, mu, ffenh, sratio, fb, corr, out.VelTube, out.REYtube, out.FFtube,
              out.VelNozzleIn, out.ReyNozzleIn, out.VelNozzleOut, out.ReyNozzleOut, out.DPNozzleIn, out.DPNozzleOut,
              out.DPTubeDistributed, out.DPTubeConcentrated, out.DPBend, out.DPTot, lngErr, sErrMsg);
    curve.ErrNo[i] = lngErr;
    std::string text = sErrMsg;
    RemoveDuplicateCodes(text);
    curve.ErrMsg[i] = text;
    // Negative numbers count as failures too. The reason for the failure stays in ErrNo and
    // ErrMsg, and the point keeps its flow and tube data.
    if (lngErr != 0) out = DPTubeOutputs{};  // nothing of a failed point is a result
    curve.Res[i] = MakeDPPoint(flow[i], tube, fbend, corrFactor, out);
  }
  // Has to follow the loop, as the fit uses the finished points.
  CalculateDPcurve(velocityInput, curve, curve.Fit);
  curve.TubeMaterial = cboTubeMat.Text();
  GetBrineProperties(curve.Brine, curve.Temperature, curve.Density, curve.Viscosity);
  curve.Model = TubeData.Field("Model").ToString();
  curve.Series = TubeData.Field("Series").ToString();
  curve.CFG = CFG;
  curve.Conn.BrineIn.Size = vb::CSng(tube.BRINEIN);
  curve.Conn.BrineOut.Size = vb::CSng(tube.BRINEOUT);
  curve.Conn.BrineIn.Text = TubeData.Field("BRINEIN_String").ToString();
  curve.Conn.BrineOut.Text = TubeData.Field("BRINEOUT_String").ToString();
  BuildPointMessages(curve);
}

// Reads the panel's boxes in the index order in which WriteModifiedData fills them. Lengths are
// entered in mm and rated in m, so 16.5 becomes 0.0165. A failed conversion is not caught here and
// ends the run in cmdCalculate_Click.
void FCondBrineDP::ReadModifiedData(DPTubeData& tube, double& fbend) const {
  const auto num = [this](vb::Integer i) { return static_cast<double>(vb::CSng(vb::CDbl(txtMore(i).Text()))); };
  tube.NTUBES = num(0);
  tube.LTUBE = num(1) / 1000;
  tube.DIbase = num(2) / 1000;
  tube.NSTART = num(3);
  tube.FinHI = num(4) / 1000;
  tube.Alfa = num(5);
  tube.BRINEIN = num(6) / 1000;
  tube.BRINEOUT = num(7) / 1000;
  tube.sRatio = num(8);
  fbend = num(9);
  tube.FFenh = num(10);
}

// Shows the tube with lengths in mm, rounded to each box's format. An inner diameter of 0.016554 m
// appears as 16.55, and ReadModifiedData would take it back as 0.01655.
void FCondBrineDP::WriteModifiedData(const DPTubeData& tube, double fbend) {
  // The position in this list is the box index, so it must match the numbers used in
  // ReadModifiedData.
  const std::pair<double, const char*> shown[] = {
      {tube.NTUBES, "0"},          {tube.LTUBE * 1000, "0"},    {tube.DIbase * 1000, "0.00"},
      {tube.NSTART, "0.0"},        {tube.FinHI * 1000, "0.00"}, {tube.Alfa, "0.0"},
      {tube.BRINEIN * 1000, "0.00"}, {tube.BRINEOUT * 1000, "0.00"}, {tube.sRatio, "0.00"},
      {fbend, "0.00"},             {tube.FFenh, "0.00"}};
  for (vb::Integer i = 0; i <= 10; ++i) txtMore(i).SetText(FormatForDisplay(shown[i].first, shown[i].second));
}

// Fits a second-degree polynomial through the rated points. The result holds the rc value of
// MakeInterpolation first and the three coefficients after it.
void FCondBrineDP::CalculateDPcurve(bool velocityInput, const DPCurveResult& curve, std::array<vb::Single, 4>& fit) {
  try {
    // Four zeros stand for "no curve" and remain after too few points or a failed fit.
    fit = {0, 0, 0, 0};
    std::vector<vb::Single> x, y;
    CurveFitData(curve, velocityInput, x, y);
    if (x.size() < 3) return;  // no curve through fewer than three rated points
    std::vector<vb::Single> coeff(3, 0.0f);
    vb::Single rc = 0;
    vb::Long err = 0;
    std::string text;
    // Degree 2 has three coefficients, hence the size of coeff and the minimum of three points
    // above.
    MakeInterpolation(x, y, 2, coeff, rc, err, text);
    if (err == 0) {
      fit = {rc, coeff[0], coeff[1], coeff[2]};
      return;
    }
    // A failed fit does not stop the run: the model keeps its points and lacks just the curve.
    lngErr = err;
    ShowProgramMessage(msgkind::Notice, text, "Warning!", "", "", "", "CalculateDPcurve");
  } catch (const vb::Error& e) {
    ShowProgramMessage(msgkind::Notice, vb::ErrorText(e), "Warning!", "", "", "", "CalculateDPcurve");
  }
}

}  // namespace trelm

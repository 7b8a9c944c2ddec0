// Tube-side pressure-drop curves: range, point values, point messages, list positions, CSV text.
#include "mBrineDP.h"

#include "com/array.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Messages.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/math.h"
#include "vb/text.h"

namespace trelm {

namespace {
using vb::kCrLf;
}  // namespace

// Rounds the number of steps to the nearest whole one, so the last point can fall short of max or
// pass it: 1 to 2 by 0.3 gives 3 steps and ends at 1.9, by 0.6 it gives 2 steps and ends at 2.2.
// Without max the list holds min alone and step is not used.
std::vector<double> RangePoints(double min, std::optional<double> max, double step) {
  vb::Integer n = 0;
  if (max) n = vb::CInt(vb::Div(*max - min, step));
  // Must come before the size is computed: a count of -1 would make an empty list and anything
  // lower would wrap to a huge unsigned size.
  if (n < 0) vb::Raise(vb::err::SubscriptOutOfRange);
  std::vector<double> x(static_cast<size_t>(n) + 1);
  // Each point is worked out from its index rather than from the point before it, so rounding
  // errors do not build up along the range.
  for (vb::Integer i = 0; i <= n; ++i) x[static_cast<size_t>(i)] = max ? i * step + min : min;
  return x;
}

DPTubeData ReadDPTubeData(const db::Recordset& row) {
  const auto num = [&](const char* field) { return row.Field(field).ToDouble(); };
  DPTubeData t;
  t.FinHI = num("FinHI");
  t.DIbase = num("DIbase");
  t.NSTART = num("NSTART");
  t.Alfa = num("Alfa");
  t.NTUBES = num("NTUBES");
  t.NPASSES = num("NPASSES");
  t.LTUBE = num("LTUBE");
  t.BRINEIN = num("BRINEIN");
  t.BRINEOUT = num("BRINEOUT");
  t.sRatio = num("sRatio");
  t.FlagDPI = num("FlagDPI");
  t.TubeDisposition = num("TubeDisposition");
  t.TubePitch = num("TubePitch");
  t.FFenh = num("FFenh");
  t.CorrDP = num("CorrDP");
  t.CommCorrDP = num("CommCorrDP");
  // Read as a Single, unlike the other fields, because MakeDPPoint copies it into the point
  // without converting it.
  t.IdTube = row.Field("ID_TUBE").ToSingle();
  return t;
}

// A commercial factor of zero or less counts as 1: CorrDP 1.1 with CommCorrDP 0 gives 1.1, with
// CommCorrDP 1.2 it gives 1.32. CorrDP has no such fallback, so a zero there makes the whole
// factor zero, a case MakeDPPoint allows for.
double DPCorrectionFactor(const DPTubeData& tube, bool noCorrections) {
  if (noCorrections) return 1;
  const double commercial = tube.CommCorrDP <= 0 ? 1 : tube.CommCorrDP;
  return tube.CorrDP * commercial;
}

// Scales the separate pressure-drop terms by corrFactor but stores DPTot as it comes. Velocities,
// Reynolds numbers and the friction factor are never scaled.
DPPoint MakeDPPoint(double flow, const DPTubeData& tube, double fbend, double corrFactor, const DPTubeOutputs& out) {
  using namespace DPRes;
  DPPoint r{};
  const auto S = [](double v) { return vb::CSng(v); };
  r[Flow] = S(flow);
  r[VelTube] = S(out.VelTube);
  r[ReyTube] = S(out.REYtube);
  r[FFtube] = S(out.FFtube);
  r[VelNozzleIn] = S(out.VelNozzleIn);
  r[ReyNozzleIn] = S(out.ReyNozzleIn);
  r[VelNozzleOut] = S(out.VelNozzleOut);
  r[ReyNozzleOut] = S(out.ReyNozzleOut);
  r[DPNozzleIn] = S(corrFactor * out.DPNozzleIn);
  r[DPNozzleOut] = S(corrFactor * out.DPNozzleOut);
  r[DPTubeDistributed] = S(corrFactor * out.DPTubeDistributed);
  r[DPTubeConcentrated] = S(corrFactor * out.DPTubeConcentrated);
  r[DPBend] = S(corrFactor * out.DPBend);
  r[DPTot] = S(out.DPTot);
  // The engine's total carries the factor; divided by it, it is the sum of the uncorrected terms.
  const double uncorrected = corrFactor == 0 ? 0 : out.DPTot / corrFactor;
  // With factor 1.2, nozzles 100 + 100, distributed 600, concentrated 150 and bends 50, DPTot is
  // 1200 and the uncorrected total 1000, so the shares are 20, 60 and 20 percent. When the total
  // or the factor is zero the shares keep the 0 that r started with.
  if (uncorrected != 0) {
    r[ShareNozzles] = S((out.DPNozzleIn + out.DPNozzleOut) * 100 / uncorrected);
    r[ShareDistributed] = S(out.DPTubeDistributed * 100 / uncorrected);
    r[ShareConcentrated] = S((out.DPTubeConcentrated + out.DPBend) * 100 / uncorrected);
  }
  r[NPasses] = S(tube.NPASSES);
  r[NTubes] = S(tube.NTUBES);
  r[LTube] = S(tube.LTUBE);
  r[CorrFactor] = S(corrFactor);
  r[SRatio] = S(tube.sRatio);
  r[IdTube] = tube.IdTube;
  r[DIbase] = S(tube.DIbase);
  r[FinHI] = S(tube.FinHI);
  r[NStart] = S(tube.NSTART);
  r[Alfa] = S(tube.Alfa);
  r[FFenh] = S(tube.FFenh);
  r[FBend] = S(fbend);
  return r;
}

// Keeps Messages the same length as ErrNo, so one index serves both; a point without a message
// gets an empty string.
void BuildPointMessages(DPCurveResult& curve) {
  curve.Messages.assign(curve.ErrNo.size(), std::string());
  for (size_t i = 0; i < curve.ErrNo.size(); ++i) {
    const vb::Long number = curve.ErrNo[i];
    // ErrMsg may be shorter than ErrNo; a point beyond its end is treated as having no text.
    const std::string text = i < curve.ErrMsg.size() ? curve.ErrMsg[i] : std::string();
    // Number 0 takes this branch too, because a point that was calculated can still carry
    // warnings. Other numbers mean the engine stopped, and their text is not a warning list to
    // resolve.
    if (number == 0 || number == kWarningListError) {
      std::string list = text;
      com::Array<std::string> texts;
      GetMessage(list, texts);
      std::string joined;
      if (texts.IsAllocated())
        for (int k = texts.LBound(); k <= texts.UBound(); ++k) joined += (k > texts.LBound() ? kCrLf : "") + texts(k);
      curve.Messages[i] = joined;
    } else {
      curve.Messages[i] = EngineStopText(number, text, "The calculation of this point");
    }
  }
}

// Turns a 1-based position in the list of all points, curve after curve, into 0-based indexes.
// With curves of 3 and 4 points, position 5 leaves rest 4, then 1 after the first curve: curve 1,
// point 1. A position outside the list returns false with both indexes at -1.
bool GetCurvePoint(const std::vector<DPCurveResult>& curves, int position, int& curveIndex, int& pointIndex) {
  curveIndex = pointIndex = -1;
  if (position < 1) return false;
  int rest = position - 1;
  for (size_t m = 0; m < curves.size(); ++m) {
    const int count = curves[m].Points();
    if (rest < count) {
      curveIndex = static_cast<int>(m);
      pointIndex = rest;
      return true;
    }
    rest -= count;
  }
  return false;
}

// Gives x in m/s or m3/h and y in kPa, the units the CSV file names for the fit. x and y stay
// equally long, but can be shorter than the curve, even empty, so their indexes are not point
// indexes.
void CurveFitData(const DPCurveResult& curve, bool velocityInput, std::vector<vb::Single>& x,
                  std::vector<vb::Single>& y) {
  x.clear();
  y.clear();
  for (size_t k = 0; k < curve.Res.size() && k < curve.ErrNo.size(); ++k) {
    if (curve.ErrNo[k] != 0) continue;  // a failed point has no pressure drop of its own
    const DPPoint& p = curve.Res[k];
    x.push_back(velocityInput ? p[DPRes::VelTube] : vb::CSng(p[DPRes::Flow] * 3600.0));
    y.push_back(vb::CSng(p[DPRes::DPTot] / 1000.0));
  }
}

namespace {

// How a point column is written: the value's column (or -1 for the record's fields), a factor and
// the display pattern ("" the automatic pattern).
struct CsvColumn {
  int Column;
  // Turns the stored value into the unit of the heading, such as 3600 for m3/s to m3/h or 0.001
  // for Pa to kPa.
  double Factor;
  const char* Pattern;
};

std::string F(vb::Single v, const char* pattern) { return FormatForDisplay(v, pattern); }

}  // namespace

// Writes the program line, a line of names and a line of units, then one line per point, failed
// points included. A curve without points leaves no line. The order of kBefore and kAfter must
// follow the headings, since nothing else ties a value to its name.
std::string CurvesCsvText(const std::vector<DPCurveResult>& curves, bool velocityInput, const std::string& programLine) {
  // The numbers of the file with "." whatever the user's separator: its fields are separated by ",".
  const vb::ThreadDecimalSeparator point('.');
  using namespace DPRes;
  std::string out = programLine + kCrLf;
  out += "BRINE,Temperature,Density,Viscosity,SERIES,MODEL,CFG,Flow rate,Velocity,Reynolds,Friction f,Corr f,"
         "DPtot,DPnozzleIN,DPnozzleOUT,DPtubeD,DPtubeC,DPbends,"
         "Nozzle/DPtot,TubeD/DPtot,Conc/DPtot,VnozzleIN,REnozzleIN,"
         "VnozzleOUT,REnozzleOUT,NP,NT,LT,SRatio,"
         "ID_TUBE,MATERIAL,DIbase,Fin height,Nstart,Elicity,FFenh,Fbend,Err,A,B,C,RC";
  out += kCrLf;
  // The degree sign is the single byte B0 of the file's code page.
  out += "-,\xB0" "C,kg/m3,cP,-,-,-,m3/h,m/s,-,-,-,"
         "kPa,kPa,kPa,kPa,kPa,kPa,"
         "%,%,%,m/s,-,"
         "m/s,-,-,-,mm,-,"
         "-,-,mm,mm,-,\xB0" "deg,-,-,-,-,";
  // Completes the units of the last columns: this one falls under B, whose unit depends on the x
  // that was fitted, followed by C and RC.
  out += velocityInput ? "DP/(m/s),-,-" : "DP/(m3/h),-,-";
  out += kCrLf;
  // Columns 8 to 30 and 32 to 37 of a point line.
  static constexpr CsvColumn kBefore[] = {
      {Flow, 3600, "0.000"},        {VelTube, 1, "0.000"},          {ReyTube, 1, "0"},
      {FFtube, 1, ""},              {CorrFactor, 1, "0.0000"},      {DPTot, 0.001, "0.000"},
      {DPNozzleIn, 0.001, "0.000"}, {DPNozzleOut, 0.001, "0.000"},  {DPTubeDistributed, 0.001, "0.000"},
      {DPTubeConcentrated, 0.001, "0.000"}, {DPBend, 0.001, "0.000"}, {ShareNozzles, 1, "0.00"},
      {ShareDistributed, 1, "0.00"}, {ShareConcentrated, 1, "0.00"}, {VelNozzleIn, 1, "0.000"},
      {ReyNozzleIn, 1, "0"},        {VelNozzleOut, 1, "0.000"},     {ReyNozzleOut, 1, "0"},
      {NPasses, 1, "0.0"},          {NTubes, 1, "0.0"},             {LTube, 1000, "0.0"},
      {SRatio, 1, ""},              {IdTube, 1, ""}};
  static constexpr CsvColumn kAfter[] = {{DIbase, 1000, "0.000"}, {FinHI, 1000, "0.000"}, {NStart, 1, ""},
                                         {Alfa, 1, ""},           {FFenh, 1, ""},          {FBend, 1, ""}};
  const auto value = [](const DPPoint& p, const CsvColumn& c) {
    // A factor of 1 passes the stored Single on untouched; otherwise the product is formed in
    // double and narrowed once.
    return F(c.Factor == 1 ? p[static_cast<size_t>(c.Column)] : vb::CSng(p[static_cast<size_t>(c.Column)] * c.Factor),
             c.Pattern);
  };
  for (const DPCurveResult& curve : curves) {
    const std::string head = WithFilePoint(curve.Brine) + "," + F(curve.Temperature, "0.00") + "," + F(curve.Density, "0.00") + "," +
                             F(curve.Viscosity, "0.00") + "," + curve.Series + "," + curve.Model + "," + curve.CFG;
    // Fit[0] goes last, under RC, while Fit[1] to Fit[3] fill A, B and C. The fit belongs to the
    // curve, so its text is built once and repeated on each point line.
    const std::string fit = vb::CStr(curve.Fit[1]) + "," + vb::CStr(curve.Fit[2]) + "," + vb::CStr(curve.Fit[3]) + "," +
                            vb::CStr(curve.Fit[0]);
    for (int p = 0; p < curve.Points(); ++p) {
      const DPPoint& point = curve.Res[static_cast<size_t>(p)];
      std::string line = head;
      for (const CsvColumn& c : kBefore) line += "," + value(point, c);
      // The material is text and cannot go through the number tables, which is why the columns are
      // split in two around it.
      line += "," + curve.TubeMaterial;
      for (const CsvColumn& c : kAfter) line += "," + value(point, c);
      line += "," + vb::CStr(curve.ErrNo[static_cast<size_t>(p)]) + "," + fit;
      out += line + kCrLf;
    }
  }
  return out;
}

}  // namespace trelm

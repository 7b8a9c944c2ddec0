// The flooded-evaporator rating's steps: the inputs and their checks, the secondary fluid in the
// tubes, the evaporating temperature from the performance table, the mean difference and the
// coefficient, the refrigerant set and flow, the vapour space and the connections, the results.
#include "FloodRating.h"

#include <array>

#include "cSTEvapInside.h"
#include "engine_common/MORVI_mCheckRating.h"
#include "engine_common/MORVI_mDPI.h"
#include "engine_common/MORVI_mRPP.h"
#include "engine_common/ST_mEngineSetup.h"
#include "engine_common/ST_mFTE.h"
#include "morvi/FloodSlots.h"
#include "vb/convert.h"
#include "vb/math.h"

namespace morvi {

namespace {
constexpr double NA = vb::NotAvailableDbl;
namespace I = FloodRatingIn;
namespace C = FloodRatingCheck;
namespace O = FloodRatingOut;
// The code of a secondary fluid whose properties the caller gives (input slots 3 to 7).
constexpr vb::Long kUserFluidCode = 9999;
constexpr vb::Long kNoUnit = 18;
constexpr vb::Integer kTrue = -1, kFalse = 0;
}  // namespace

FloodRating::FloodRating(cSTEvapInside& engine, const st::RatingArrays& arrays, const FloodTableArrays& tableArrays,
                         const st::EngineStatus& status)
    : st::RatingRecord{arrays, status}, engine(engine), G(st::MorviGlobals()), tableArrays(tableArrays) {}

void FloodRating::Run() {
  status.lngErr = 0;
  st::FillSingleArray(a.sngOUT, NA);
  st::InitBrineProperties(sec);
  ReadInputs();
  CheckInputs();
  ReadModel();
  SecondaryFluid();
  TableTemperature();
  MeanDifferenceAndCoefficient();
  Refrigerant();
  VapourSpace();
  Connections();
  WriteResults();
  bool unused = true;
  engine.FillOutputArray(unused, a.sngIN, a.sngOUT);
}

// The fluids, the duty and the secondary fluid's temperatures; the saturation source.
void FloodRating::ReadInputs() {
  brineCode = vb::CLng(a.In(I::BrineCode));
  brineConc = a.In(I::BrineConc);
  sec.lngCode = brineCode;
  if (brineCode == kUserFluidCode) {
    sec.CpSec = a.In(I::UserFluidCp);
    sec.LambdaSec = a.In(I::UserFluidConductivity);
    sec.RhoSec = a.In(I::UserFluidDensity);
    sec.MuSec = a.In(I::UserFluidViscosity);
    sec.Tfreeze = a.In(I::UserFluidFreezing);
  }
  refCode = vb::CLng(a.In(I::RefCode));
  Q = a.In(I::Q);
  tIn = a.In(I::wTi);
  tOut = a.In(I::wTu);
  wMV = a.In(I::wMV);
  tEntered = a.In(I::rTdew);
  G.boCASFluid = st::IsCASFluid(a.sngIN(I::Poly), refCode);
}

// The pass arrangement, the entered temperatures, the nominal range, freezing at the wall and the
// mean of outlet and evaporating temperature.
void FloodRating::CheckInputs() {
  vb::Long& lngErr = status.lngErr;
  std::string& sErrMsg = status.sErrMsg;
  if (st::Get_FlowArrangement(a.In(I::ShellPasses), a.In(I::TubePasses)) < 0)
    status.Block(st::AddWarning("", "W5526", vb::NotAvailable, vb::NotAvailable, kNoUnit));
  st::CheckFloodTemperatures(tIn, tOut, tEntered, 0, a.In(I::rDTsubc), a.In(I::rTCbub), a.sngCheckValue, lngErr,
                             sErrMsg);
  Check();
  st::CheckFloodNominalRange(Q, a.Limit(C::NominalQLow), a.Limit(C::NominalQHigh), lngErr, sErrMsg);
  Check();
  // The tube wall lies about halfway between the secondary fluid's mean and the refrigerant.
  const double tWall = ((tIn + tOut) / 2 + tEntered) / 2;
  st::CheckFreezingPointFlood(tWall, brineCode, brineConc, sec.Tfreeze, kTrue, lngErr, sErrMsg, kFalse);
  Check();
  st::CheckMeanTemperature(tOut, tEntered, a.Limit(C::MinMeanTemp), lngErr, sErrMsg);
  Check();
}

// The connections, the secondary fluid's nozzles, the tube lengths and the pressure-drop curve.
void FloodRating::ReadModel() {
  first.d_in = a.In(I::RefInDiameter);
  first.d_out = a.In(I::RefOutDiameter);
  first.n_in = a.In(I::RefInCount);
  first.n_out = a.In(I::RefOutCount);
  twoGroups = a.In(I::RefIn2Count) > 0;
  if (twoGroups) {
    second.d_in = a.In(I::RefIn2Diameter);
    second.n_in = a.In(I::RefIn2Count);
  }
  nozzles.d1 = a.In(I::BrineInDiameter);
  nozzles.d2 = a.In(I::BrineOutDiameter);
  tubeLengths = {a.In(I::TubeLength), a.In(I::TubeDL)};
  dpCurve = {a.In(I::DPCurveT), a.In(I::DPCurveA), a.In(I::DPCurveB), a.In(I::DPCurveC)};
  dpResult.DPFactor = a.In(I::CorrDPBrine);
}

// The secondary fluid at its mean temperature: velocity and Reynolds number in the tubes and their
// checks, the nozzles, and the pressure drop from the maker's curve.
void FloodRating::SecondaryFluid() {
  vb::Long& lngErr = status.lngErr;
  std::string& sErrMsg = status.sErrMsg;
  tMean = (a.sngIN(I::wTi) + a.sngIN(I::wTu)) / vb::Single(2);
  if (brineCode != kUserFluidCode) st::CalculateFloodBrineProperties(tMean, sec, 0, 0);
  st::CheckFloodTubeVelocity(wMV, a.In(I::TubeCount), a.In(I::TubePasses), a.In(I::TubeID), a.Limit(C::MinRe), vTube,
                             reTube, 0, sec, lngErr, sErrMsg);
  Check();
  st::CheckBrineVelocityFlood(0, vTube, a.Limit(C::MinVel), a.Limit(C::WarnLowVel), a.Limit(C::WarnHighVel),
                              a.Limit(C::MaxVel), lngErr, sErrMsg);
  Check();
  st::CalculateFloodVelocities(wMV, nozzles, sec);
  // The curve takes the flow in l/s.
  st::Get_DPBrine_Flooded(wMV * 1000, static_cast<double>(brineCode), tMean, sec, dpCurve, dpResult, lngErr,
                          sErrMsg);
  Check();
}

// The evaporating temperature: the table's line at the duty, interpolated in the inlet temperature
// and the range, its approach to the outlet, less the capacity-dependent correction.
void FloodRating::TableTemperature() {
  vb::Long& lngErr = status.lngErr;
  std::string& sErrMsg = status.sErrMsg;
  st::CheckFloodTableArrays(tableArrays.sngDtl_db, tableArrays.sngtlie_db, tableArrays.sngEv_m_db,
                            tableArrays.sngEv_q_db, lngErr, sErrMsg);
  Check();
  st::LoadFloodTable(tableArrays.sngDtl_db, tableArrays.sngtlie_db, tableArrays.sngEv_m_db, tableArrays.sngEv_q_db,
                     table, lngErr, sErrMsg);
  Check();
  st::CheckFloodTable(table, lngErr, sErrMsg);
  Check();
  st::Get_FloodTableValue(Q, table, tIn - tOut, tIn, Tt, 0, 0);
  st::CheckFloodMinDT(tOut, Tt, a.Limit(C::MinApproach), lngErr, sErrMsg);
  Check();
  st::InterpolateClamped(Q, a.In(I::CorrQ1) * 1000, a.In(I::CorrQ2) * 1000, a.Limit(C::TCorr1), a.Limit(C::TCorr2),
                         correction, 0, 0);
  st::CalculateTdiff(Tt, correction, T0, 0, 0);
}

// The mean temperature difference at T0. A table made for another exchanging length holds for the
// model at the same coefficient: the model needs the table's difference times the ratio of the
// lengths, and T0 becomes the evaporating temperature that gives it. Then the coefficient.
void FloodRating::MeanDifferenceAndCoefficient() {
  vb::Long& lngErr = status.lngErr;
  std::string& sErrMsg = status.sErrMsg;
  double dt1 = tIn - T0, dt2 = tOut - T0;
  DTML = engine.CalculateDTML(dt1, dt2, lngErr, sErrMsg);
  Check();
  const vb::Single tableLength = a.sngIN(I::TableTubeLength) - a.sngIN(I::TableTubeDL);
  if (vb::Round(tableLength, 3) != 0) {
    DTML = vb::Div((a.In(I::TableTubeLength) - a.In(I::TableTubeDL)) * DTML, a.In(I::TubeLength) - a.In(I::TubeDL));
    st::Get_TsatFromLMTD(T0, DTML, tIn, tOut, 0, 0);
  }
  double q = Q, perMetre = a.In(I::SperMeter), length = a.In(I::TubeLength), dl = a.In(I::TubeDL),
         tubes = a.In(I::TubeCount);
  K = engine.CalculateOHTC(q, DTML, perMetre, length, dl, tubes, lngErr, sErrMsg);
  Check();
}

// The refrigerant set at T0, always computed (kept as a flooded set), and the mass flow that
// evaporates the liquid part of the inlet state for the duty.
void FloodRating::Refrigerant() {
  double tdew = T0, dtsuph = 0, tcbub = a.In(I::rTCbub), dtsubc = a.In(I::rDTsubc), xi = a.In(I::Xi), dpvap = 0,
         dpsuph = 0;
  vb::Integer mode = 1;
  const auto request = st::FloodedSetRecord(refCode, G.boCASFluid, tdew, dtsuph, tcbub, dtsubc, xi, dpvap, dpsuph,
                                            mode);
  st::TakeKeptRefrigerantSet(G, request, 0, status.lngErr, [&](st::FluidProperties& rec) {
    rec.lngCode = refCode;
    st::CalculateRPP_FLOOD(tdew, dtsuph, tcbub, dtsubc, xi, dpvap, dpsuph, rec, status.lngErr, status.sErrMsg, mode);
  });
  Check();
  const st::FluidProperties& r = G.FluidProperties;
  x = r.XinP;
  tx = r.TinP;
  m = vb::Div(Q, (1 - x) * r.Hlv);
}

// The shell's vapour space: its areas over the exchanging length and the velocities through them.
void FloodRating::VapourSpace() {
  shellGeometry.c = a.In(I::SepHoleDiameter);
  shellGeometry.n = a.In(I::SepHoleCount);
  shellGeometry.h1 = a.In(I::PlateHeight);
  shellGeometry.h2 = a.In(I::TopRowHeight);
  shellGeometry.s = a.In(I::SegmentWeight);
  openings.k = a.In(I::DistHoleCount);
  openings.d = a.In(I::DistHoleDiameter);
  openings.A2 = a.In(I::DistCrossSection);
  st::CalculateShellSegmentAreas(a.In(I::ShellDiameter), tubeLengths, shellGeometry, openings, 0, 0);
  st::FloodGeometryLimits limits;
  const auto pair = [&](int warning, int maximum) { return st::FloodLimitPair{a.Limit(warning), a.Limit(maximum)}; };
  limits.K = pair(C::WarnEntrainment, C::MaxEntrainment);
  limits.v1 = pair(C::WarnVelPlate, C::MaxVelPlate);
  limits.v4 = pair(C::WarnVelBelowPlate, C::MaxVelBelowPlate);
  limits.v5 = pair(C::WarnVelMean, C::MaxVelMean);
  limits.v6 = pair(C::WarnVelSepHoles, C::MaxVelSepHoles);
  limits.v7 = pair(C::WarnVelAbovePlate, C::MaxVelAbovePlate);
  limits.vd1 = pair(C::WarnVelDistHoles, C::MaxVelDistHoles);
  const double secondInlets = twoGroups ? second.n_in : 0;
  st::CheckFloodGeometry(G.FluidProperties, shellGeometry, first, secondInlets, openings, m, limits, status.lngErr,
                         status.sErrMsg);
  Check();
}

// The refrigerant connections; with two inlet groups the second takes two thirds of the flow.
void FloodRating::Connections() {
  const std::array<double, 2> inlet{a.Limit(C::WarnVelRefIn), a.Limit(C::MaxVelRefIn)};
  const std::array<double, 2> outlet{a.Limit(C::WarnVelRefOut), a.Limit(C::MaxVelRefOut)};
  if (twoGroups) {
    st::CheckFloodRefVelocitySplit(m, first, second, G.FluidProperties, inlet, outlet, status.lngErr,
                                   status.sErrMsg);
  } else {
    st::CheckFloodRefVelocity(m, first, G.FluidProperties, inlet, outlet, status.lngErr, status.sErrMsg);
  }
  Check();
}

void FloodRating::WriteResults() {
  const auto copy = [&](int out, int in) { a.sngOUT(out) = a.sngIN(in); };
  a.Put(O::BrineCode, static_cast<double>(brineCode));
  copy(O::BrineConc, I::BrineConc);
  a.Put(O::RefCode, static_cast<double>(refCode));
  a.Put(O::Q, Q);
  copy(O::wMV, I::wMV);
  copy(O::wTi, I::wTi);
  copy(O::wTu, I::wTu);
  a.Put(O::Surface, (a.In(I::TubeLength) - a.In(I::TubeDL)) * a.In(I::TubeCount) * a.In(I::SperMeter));
  copy(O::rTCbub, I::rTCbub);
  copy(O::rDTsubc, I::rDTsubc);
  copy(O::rTdew, I::rTdew);
  double tdew = tEntered, tcbub = a.In(I::rTCbub), dtsubc = a.In(I::rDTsubc);
  a.Put(O::XiTheoretical, st::Get_Xi_Theo_ZW(tdew, tcbub, dtsubc, status.lngErr, status.sErrMsg));
  Check();

  copy(O::FoulingShell, I::FoulingShell);
  copy(O::FoulingTube, I::FoulingTube);
  a.sngOUT(O::wTmean) = tMean;
  a.Put(O::TubeVelocity, vTube);
  a.Put(O::TubeReynolds, reTube);
  a.Put(O::BrineInVelocity, nozzles.v1);
  a.Put(O::BrineInReynolds, nozzles.Re1);
  a.Put(O::BrineOutVelocity, nozzles.v2);
  a.Put(O::BrineOutReynolds, nozzles.Re2);
  a.Put(O::wDP, dpResult.DPTotal);
  a.Put(O::TableT, Tt);
  a.Put(O::TCorrection, correction);
  a.Put(O::T0, T0);
  a.Put(O::Xi, x);
  a.Put(O::TXi, tx);
  a.Put(O::DTML, DTML);
  a.Put(O::K, K);
  a.Put(O::rMFR, m);
  a.Put(O::VelPlate, shellGeometry.v1);
  // The full section is rated only when the second segment counts negatively.
  if (shellGeometry.s < 0) a.Put(O::VelShellSection, shellGeometry.v2);
  a.Put(O::VelBelowPlate, shellGeometry.v4);
  a.Put(O::VelMean, shellGeometry.v5);
  a.Put(O::Entrainment, shellGeometry.K);
  a.Put(O::VelSepHoles, shellGeometry.v6);
  a.Put(O::VelAbovePlate, shellGeometry.v7);
  a.Put(O::VelTopRow, shellGeometry.v3);
  a.Put(O::VelDistHoles, openings.vd1);
  a.Put(O::VelBelowDistPlate, openings.vd2);
  a.Put(O::VelRefIn, first.v_in);
  a.Put(O::FigureRefIn, first.N_in);
  if (twoGroups) {
    // Slot 57 reports the faster group, 161 the other one.
    const bool firstFaster = first.v_in > second.v_in;
    const st::FloodConnection& faster = firstFaster ? first : second;
    const st::FloodConnection& other = firstFaster ? second : first;
    a.Put(O::VelRefIn, faster.v_in);
    a.Put(O::FigureRefIn, faster.N_in);
    a.Put(O::VelRefInOther, other.v_in);
    a.Put(O::FigureRefInOther, other.N_in);
    a.Put(O::OtherGroup, firstFaster ? 2 : 1);
  }
  a.Put(O::VelRefOut, first.v_out);
  a.Put(O::FigureRefOut, first.N_out);
  a.Put(O::BrineCp, sec.CpSec);
  a.Put(O::BrineConductivity, sec.LambdaSec);
  a.Put(O::BrineDensity, sec.RhoSec);
  a.Put(O::BrineViscosity, sec.MuSec);
  a.Put(O::BrineFreezing, sec.Tfreeze);
  a.Put(O::PoolArea, shellGeometry.Aseg);
  a.Put(O::SepHoleArea, shellGeometry.At);
  a.Put(O::AreaAbovePlate, shellGeometry.Aup);
  a.Put(O::TopRowArea, shellGeometry.As2);
  a.Put(O::DistHoleArea, openings.Ad);
  copy(O::DistCrossSection, I::DistCrossSection);
  const st::FluidProperties& r = G.FluidProperties;
  a.Put(O::Pdew, r.Pdew);
  a.Put(O::Pdew2, r.Pdew);
  a.Put(O::RhoLiq, r.RhoLiq);
  a.Put(O::RhoVap, r.RhoVap);
  a.Put(O::Sigma, r.Sigma);
  a.Put(O::Hlv, r.Hlv);
  // The homogeneous density of the inlet state, from the stored quality and densities.
  const double xs = a.Out(O::Xi);
  a.Put(O::RhoInlet, vb::Div(1, vb::Div(1 - xs, a.Out(O::RhoLiq)) + vb::Div(xs, a.Out(O::RhoVap))));
}

}  // namespace morvi

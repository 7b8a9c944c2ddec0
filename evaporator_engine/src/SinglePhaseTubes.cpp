/*
 * Rates the tube side in flow order: mass velocity first, then the heat-transfer coefficient and
 * friction at the mean state, then the losses at the inlet end and the outlet end with the
 * properties of each end. Later steps read G, dMean, sigma and path from the record, so the order
 * matters. The status pair is tested after each correlation, and a positive status abandons the
 * rest.
 */
#include "SinglePhaseTubes.h"

#include "engine_common/MORVI_mDPI.h"
#include "engine_common/ST_mERROR.h"
#include "engine_common/ST_mNozzle.h"
#include "engine_common/ST_mUtility.h"
#include "vb/math.h"

namespace morvi {

namespace {
constexpr double kPi = 3.1415926;  // the product's pi of every flow area

// A status of 0 or below lets the rating go on, with whatever text the list holds.
void StopOn(vb::Long lngErr) {
  if (lngErr > 0) throw st::StatusStop();
}
}  // namespace

void RateSinglePhaseTubes(double m, const SinglePhaseFluid& f, const SinglePhaseBundle& b, SinglePhaseTubeSide& out,
                          vb::Long& lngErr, std::string& sErrMsg) {
  out = SinglePhaseTubeSide{};
  const st::TubeGeometry& fin = b.fin;
  out.sigma = st::Get_LayoutArea(vb::Div((fin.DIbase + fin.DItip) / 2, b.pitch), b.sw.Layout);
  // This call also fills dMean, which the Reynolds numbers at both tube ends need.
  out.G = st::Get_VelocityMeanDiameter(m, b.shell, b.NPRef, fin.DItip, fin.DIbase, out.dMean);
  out.path = b.tube.LT * b.NPRef;

  out.alphaI = st::Calculate_ALFAIsuph(b.sw.FlagALFAIgas, out.G, f.rho, f.cp, f.lambda, f.mu, fin.DItip, fin,
                                       b.tube.SintM, out.path, lngErr, sErrMsg);
  StopOn(lngErr);
  double ff = 0, re = 0;
  out.DPfric = st::Get_DPTubeSuph(b.sw.FlagDPIgas, out.path, fin.DItip, fin.DIbase, out.G, f.rho, f.mu, ff, re,
                                  lngErr, sErrMsg);
  StopOn(lngErr);
  // FFenhI scales friction alone; the end and connection losses stay unscaled.
  out.DPfric *= b.FFenhI;

  double zeta = 0;
  // Inlet end: from the header into the tubes (a contraction), then the inlet connection.
  out.DPcontraction = st::Get_DPnozzle_OUT(vb::Div(out.G * out.dMean, f.muIn), vb::Div(out.G, f.rhoIn), f.rhoIn,
                                           out.sigma, zeta, lngErr, sErrMsg);
  StopOn(lngErr);
  // Equal shares: 0.6 kg/s over 2 connections gives 0.3 each, and a 0.05 m bore then about 153
  // kg/(m2 s).
  const double mConn = vb::Div(m, b.NCREF);
  out.GconnIn = vb::Div(mConn, b.dConnIn * b.dConnIn * kPi / 4);
  out.ReConnIn = vb::Div(out.GconnIn * b.dConnIn, f.muIn);
  out.vConnIn = vb::Div(out.GconnIn, f.rhoIn);
  out.DPconnIn = st::Get_DPnozzle_IN(out.ReConnIn, out.vConnIn, f.rhoIn, b.sRatio, zeta, lngErr, sErrMsg);
  StopOn(lngErr);
  // Set only past the stop, so GconnIn, ReConnIn and vConnIn can be filled while this is still
  // false.
  out.connInDone = true;

  // Outlet end: from the tubes into the header (an expansion), then the outlet connection.
  out.DPexpansion = st::Get_DPnozzle_IN(vb::Div(out.G * out.dMean, f.muOut), vb::Div(out.G, f.rhoOut), f.rhoOut,
                                        out.sigma, zeta, lngErr, sErrMsg);
  StopOn(lngErr);
  // The flow per connection is the inlet's; only bore, density and viscosity change.
  out.GconnOut = vb::Div(mConn, b.dConnOut * b.dConnOut * kPi / 4);
  out.ReConnOut = vb::Div(out.GconnOut * b.dConnOut, f.muOut);
  out.vConnOut = vb::Div(out.GconnOut, f.rhoOut);
  out.DPconnOut = st::Get_DPnozzle_OUT(out.ReConnOut, out.vConnOut, f.rhoOut, b.sRatio, zeta, lngErr, sErrMsg);
  StopOn(lngErr);
  out.connOutDone = true;
}

}  // namespace morvi

// The echo of a completed rating: the model and option inputs copied into the output array, so that
// the result row carries the geometry it was rated with.
#include "cSTEvapInside.h"
#include "morvi/EvapSlots.h"

namespace morvi {

namespace {

// A run of input slots copied one to one into a run of output slots.
struct EchoRun {
  int out, in, count;
};
namespace In = EvapRatingIn;
namespace Out = EvapRatingOut;
// In ascending order of output slot; the refrigerant connections (144, 145) are placed apart.
constexpr EchoRun kBeforeConnections[] = {
    {Out::CorrFactor, In::CorrFactor, 2},                  // 131-132: corrective factors
    {Out::FindTdew, In::FindTdew, In::FlagDPIgas - In::FindTdew + 1},  // 134-142: switches
    {Out::Mode35, In::Mode35, 1},                          // 143
};
constexpr EchoRun kAfterConnections[] = {
    {Out::BRINEIN, In::BRINEIN, In::sRatio - In::BRINEIN + 1},                     // 146-148
    {Out::NPRef, In::NPRef, In::TubePitch - In::NPRef + 1},                        // 149-152
    {Out::TubeDisposition, In::TubeDisposition, In::IntSurfaceFlag - In::TubeDisposition + 1},  // 153-181
    {Out::DBAFFLE, In::DBAFFLE, In::EvapCalcParam2 - In::DBAFFLE + 1},             // 182-202
};
static_assert(Out::InAlfaE - Out::TubeDisposition == In::AlfaE - In::TubeDisposition);
static_assert(Out::InAlfaI - Out::TubeDisposition == In::AlfaI - In::TubeDisposition);
static_assert(Out::EvapCalcParam2 - Out::DBAFFLE == In::EvapCalcParam2 - In::DBAFFLE);

void Copy(const EchoRun& run, const com::Array<vb::Single>& in, com::Array<vb::Single>& out) {
  for (int k = 0; k < run.count; ++k) out(run.out + k) = in(run.in + k);
}

}  // namespace

void cSTEvapInside::CopyInputsToOutput(bool flag, const com::Array<vb::Single>& sngIN, com::Array<vb::Single>& sngOUT) {
  for (const EchoRun& run : kBeforeConnections) Copy(run, sngIN, sngOUT);
  sngOUT(Out::RefConnIn) = sngIN(flag ? In::refin : In::refout);
  sngOUT(Out::RefConnOut) = sngIN(flag ? In::refout : In::refin);
  for (const EchoRun& run : kAfterConnections) Copy(run, sngIN, sngOUT);
}

}  // namespace morvi

// The flooded-evaporator rating by name and the echo of its model inputs. The rating's steps and
// its state record are in FloodRating.h.
//
// The method has no error trap: a check or a called procedure that ends the rating leaves the
// status pair as it set it, while a run-time fault (a division by a zero tube or pass count, a table
// array or a slot outside the caller's arrays, an error of the property component raised in the
// rating itself) leaves the call as the run time's error, with lngErr and sErrMsg as far as the
// rating had set them.
#include "FloodRating.h"
#include "cSTEvapInside.h"
#include "engine_common/ST_mERROR.h"
#include "morvi/FloodSlots.h"
#include "vb/math.h"

namespace morvi {

void cSTEvapInside::MakeFloodRating(com::Array<vb::Single>& sngIN, com::Array<vb::Single>& sngCheckValue,
                                    com::Array<vb::Single>& sngDtl_db, com::Array<vb::Single>& sngtlie_db,
                                    com::Array<vb::Single>& sngEv_m_db, com::Array<vb::Single>& sngEv_q_db,
                                    com::Array<vb::Single>& sngOUT, vb::Long& lngErr, std::string& sErrMsg) {
  lngErr = st::kEngineOk;
  FloodRating rating(*this, {sngIN, sngCheckValue, sngOUT}, {sngDtl_db, sngtlie_db, sngEv_m_db, sngEv_q_db},
                     {lngErr, sErrMsg});
  try {
    rating.Run();
  } catch (const st::StatusStop&) {
    // The pair holds what the step that ended the rating reported.
  }
}

namespace {

namespace In = FloodRatingIn;
namespace Out = FloodRatingOut;

// A run of input slots copied one to one into a run of output slots.
struct EchoRun {
  int out, in, count;
};
// The model data of output slots 77 to 134, in order (inputs 33, 34, 38, 44, 72 and 90 to 100 are
// not carried).
constexpr EchoRun kModelData[] = {
    {Out::RefOutDiameter, In::RefOutDiameter, 2},     // 77-78: vapour outlets
    {Out::BrineInDiameter, In::BrineInDiameter, 3},   // 79-81: nozzles and slot 37
    {Out::TubePasses, In::TubePasses, 5},             // 82-86
    {Out::Model45, In::Model45, 71 - 45 + 1},         // 87-113
    {Out::Model73, In::Model73, 89 - 73 + 1},         // 114-130
    {Out::Model101, In::Model101, 104 - 101 + 1},     // 131-134
};
static_assert(Out::Model104 == 134 && Out::TubeCount - Out::Model73 == In::TubeCount - In::Model73);

}  // namespace

void cSTEvapInside::FillOutputArray(bool&, const com::Array<vb::Single>& sngIN, com::Array<vb::Single>& sngOUT) {
  sngOUT(Out::Model105) = sngIN(In::Model105);
  sngOUT(Out::CorrDPBrine) = sngIN(In::CorrDPBrine);
  sngOUT(Out::RefInDiameter) = sngIN(In::RefInDiameter);
  sngOUT(Out::RefInCount) = sngIN(In::RefInCount);
  // A second inlet group of diameter -1 is absent: its count reads 0 and its diameter stays unset.
  if (vb::Round(static_cast<double>(sngIN(In::RefIn2Diameter)) + 1, 3) == 0) {
    sngOUT(Out::RefIn2Count) = 0;
  } else {
    sngOUT(Out::RefIn2Diameter) = sngIN(In::RefIn2Diameter);
    sngOUT(Out::RefIn2Count) = sngIN(In::RefIn2Count);
  }
  for (const EchoRun& run : kModelData)
    for (int k = 0; k < run.count; ++k) sngOUT(run.out + k) = sngIN(run.in + k);
}

}  // namespace morvi

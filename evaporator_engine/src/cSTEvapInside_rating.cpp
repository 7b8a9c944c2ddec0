// The dry-expansion evaporator rating behind MakeEvapRatingNEW and the older MakeEvapRating: one
// procedure, two policies. The rating's steps and its state record are in EvapRating.h.
//
// Neither method has an error trap: a check or a called procedure that ends the rating leaves the
// status pair as it set it, while a run-time fault (an arithmetic fault, a slot outside the caller's
// arrays, an error of the property component raised in the rating itself) leaves the call as the
// run time's error, with lngErr and sErrMsg as far as the rating had set them.
#include "EvapRating.h"
#include "cSTEvapInside.h"
#include "engine_common/ST_mERROR.h"

namespace morvi {

namespace {
void RateEvaporator(cSTEvapInside& engine, bool newer, com::Array<vb::Single>& sngIN,
                    com::Array<vb::Single>& sngCheckValue, com::Array<vb::Single>& sngOUT, vb::Long& lngErr,
                    std::string& sErrMsg) {
  lngErr = st::kEngineOk;
  EvapRating rating(engine, newer, {sngIN, sngCheckValue, sngOUT}, {lngErr, sErrMsg});
  try {
    rating.Run();
  } catch (const st::StatusStop&) {
    // The pair holds what the step that ended the rating reported.
  }
}
}  // namespace

void cSTEvapInside::MakeEvapRatingNEW(com::Array<vb::Single>& sngIN, com::Array<vb::Single>& sngCheckValue,
                                      com::Array<vb::Single>& sngOUT, vb::Long& lngErr, std::string& sErrMsg) {
  RateEvaporator(*this, true, sngIN, sngCheckValue, sngOUT, lngErr, sErrMsg);
}

void cSTEvapInside::MakeEvapRating(com::Array<vb::Single>& sngIN, com::Array<vb::Single>& sngCheckValue,
                                   com::Array<vb::Single>& sngOUT, vb::Long& lngErr, std::string& sErrMsg) {
  RateEvaporator(*this, false, sngIN, sngCheckValue, sngOUT, lngErr, sErrMsg);
}

}  // namespace morvi

// The dry-expansion evaporator rating behind MakeEvapRatingNEW and the older MakeEvapRating, and the
// heat-pump condenser rating behind MakeCondRatingNEW and the older MakeCondRating: one procedure,
// two policies each. The ratings' steps and their state records are in EvapRating.h and CondRating.h.
//
// The heat-pump condenser methods trap run-time errors and report them under "MakeCondRating".
// Neither evaporator method has an error trap: a check or a called procedure that ends the rating leaves the
// status pair as it set it, while a run-time fault (an arithmetic fault, a slot outside the caller's
// arrays, an error of the property component raised in the rating itself) leaves the call as the
// run time's error, with lngErr and sErrMsg as far as the rating had set them.
#include "CondRating.h"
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

void RateCondenser(cSTEvapInside& engine, bool newer, com::Array<vb::Single>& sngIN,
                   com::Array<vb::Single>& sngCheckValue, com::Array<vb::Single>& sngOUT, vb::Long& lngErr,
                   std::string& sErrMsg) {
  st::ErrorFrame("MakeCondRating", lngErr, sErrMsg, [&] {
    CondRating rating(engine, newer, {sngIN, sngCheckValue, sngOUT}, {lngErr, sErrMsg});
    rating.Run();
  });
}
}  // namespace

void cSTEvapInside::MakeCondRatingNEW(com::Array<vb::Single>& sngIN, com::Array<vb::Single>& sngCheckValue,
                                      com::Array<vb::Single>& sngOUT, vb::Long& lngErr, std::string& sErrMsg) {
  RateCondenser(*this, true, sngIN, sngCheckValue, sngOUT, lngErr, sErrMsg);
}

void cSTEvapInside::MakeCondRating(com::Array<vb::Single>& sngIN, com::Array<vb::Single>& sngCheckValue,
                                   com::Array<vb::Single>& sngOUT, vb::Long& lngErr, std::string& sErrMsg) {
  RateCondenser(*this, false, sngIN, sngCheckValue, sngOUT, lngErr, sErrMsg);
}

void cSTEvapInside::MakeEvapRatingNEW(com::Array<vb::Single>& sngIN, com::Array<vb::Single>& sngCheckValue,
                                      com::Array<vb::Single>& sngOUT, vb::Long& lngErr, std::string& sErrMsg) {
  RateEvaporator(*this, true, sngIN, sngCheckValue, sngOUT, lngErr, sErrMsg);
}

void cSTEvapInside::MakeEvapRating(com::Array<vb::Single>& sngIN, com::Array<vb::Single>& sngCheckValue,
                                   com::Array<vb::Single>& sngOUT, vb::Long& lngErr, std::string& sErrMsg) {
  RateEvaporator(*this, false, sngIN, sngCheckValue, sngOUT, lngErr, sErrMsg);
}

}  // namespace morvi

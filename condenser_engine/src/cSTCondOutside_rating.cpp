// The condenser rating behind MakeRatingNEW and the older MakeRating: one procedure, two policies.
// The rating's steps and its state record are in CondenserRating.h.
#include "CondenserRating.h"
#include "ST_mUtility_cond.h"
#include "cSTCondOutside.h"
#include "engine_common/ST_mERROR.h"

namespace pelna {

void cSTCondOutside::MakeRatingNEW(com::Array<vb::Single>& sngIN, com::Array<vb::Single>& sngCheckValue,
                                   com::Array<vb::Single>& sngOUT, vb::Long& lngErr, std::string& sErrMsg) {
  RateCondenser(true, "MakeRatingNEW", sngIN, sngCheckValue, sngOUT, lngErr, sErrMsg);
}

void cSTCondOutside::MakeRating(com::Array<vb::Single>& sngIN, com::Array<vb::Single>& sngCheckValue,
                                com::Array<vb::Single>& sngOUT, vb::Long& lngErr, std::string& sErrMsg) {
  RateCondenser(false, "MakeRating", sngIN, sngCheckValue, sngOUT, lngErr, sErrMsg);
}

void cSTCondOutside::RateCondenser(bool newer, std::string_view routine, com::Array<vb::Single>& sngIN,
                                   com::Array<vb::Single>& sngCheckValue, com::Array<vb::Single>& sngOUT,
                                   vb::Long& lngErr, std::string& sErrMsg) {
  st::ErrorFrame(routine, lngErr, sErrMsg, [&] {
    const BrineBoilingScope boiling;  // the brine's boiling temperature, asked once per rating
    CondenserRating rating(*this, newer, {sngIN, sngCheckValue, sngOUT}, {lngErr, sErrMsg});
    rating.Run();
  });
}

}  // namespace pelna

// The oil heater's two rating methods. Both trap their run-time errors under one name,
// "MakeOilHeaterRating"; a check or a called procedure that stops the rating leaves the status pair
// as it set it. The steps are in OilHeaterRating.h.
#include "OilHeaterRating.h"
#include "cSTEvapInside.h"
#include "engine_common/ST_mERROR.h"

namespace morvi {

namespace {
void RateOilHeater(cSTEvapInside& engine, bool byNTU, com::Array<vb::Single>& sngIN,
                   com::Array<vb::Single>& sngCheckValue, com::Array<vb::Single>& sngOUT, vb::Long& lngErr,
                   std::string& sErrMsg) {
  st::ErrorFrame("MakeOilHeaterRating", lngErr, sErrMsg, [&] {
    OilHeaterRating rating(engine, byNTU, {sngIN, sngCheckValue, sngOUT}, {lngErr, sErrMsg});
    rating.Run();
  });
}
}  // namespace

void cSTEvapInside::MakeOilHeaterRating(com::Array<vb::Single>& sngIN, com::Array<vb::Single>& sngCheckValue,
                                        com::Array<vb::Single>& sngOUT, vb::Long& lngErr, std::string& sErrMsg) {
  RateOilHeater(*this, false, sngIN, sngCheckValue, sngOUT, lngErr, sErrMsg);
}

void cSTEvapInside::MakeOilHeaterRating_NTU(com::Array<vb::Single>& sngIN, com::Array<vb::Single>& sngCheckValue,
                                            com::Array<vb::Single>& sngOUT, vb::Long& lngErr,
                                            std::string& sErrMsg) {
  RateOilHeater(*this, true, sngIN, sngCheckValue, sngOUT, lngErr, sErrMsg);
}

}  // namespace morvi

// The desuperheater rating with the refrigerant in the tubes. Its run-time errors are trapped under
// "MakeDesupRating"; a check or a called procedure that stops the rating leaves the status pair as
// it set it. The steps are in DesupRating.h.
#include "DesupRating.h"
#include "cSTEvapInside.h"
#include "engine_common/ST_mERROR.h"

namespace morvi {

void cSTEvapInside::MakeDesupRating(com::Array<vb::Single>& sngIN, com::Array<vb::Single>& sngCheckValue,
                                    com::Array<vb::Single>& sngOUT, vb::Long& lngErr, std::string& sErrMsg) {
  st::ErrorFrame("MakeDesupRating", lngErr, sErrMsg, [&] {
    DesupRating rating(*this, {sngIN, sngCheckValue, sngOUT}, {lngErr, sErrMsg});
    rating.Run();
  });
}

}  // namespace morvi

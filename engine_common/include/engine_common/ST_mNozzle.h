#pragma once
// Pressure change at the nozzles of a shell or a tube-side header: the change of dynamic pressure
// plus the loss of a sudden expansion (flow leaving a nozzle into a wider space) or a sudden
// contraction (flow entering a nozzle from a wider space).
//
// Re is the nozzle Reynolds number, v the nozzle velocity (m/s), rho the density (kg/m3) and beta
// the area ratio narrow / wide (0 to 1). Results in Pa. Each procedure sets lngErr to 0 and reports a
// run-time error under its own name.
#include <string>

#include "vb/types.h"

namespace st {

// Static pressure drop of a sudden expansion, v^2 rho zeta / 2 with zeta = beta^2 + K - 1; negative
// when the regained dynamic pressure exceeds the loss. zeta receives the coefficient. NotAvailable
// (-1E35) when the loss coefficient cannot be had. Frame "Get_DPnozzle_IN".
double Get_DPnozzle_IN(double Re, double v, double rho, double beta, double& zeta, vb::Long& lngErr,
                       std::string& sErrMsg);

// Static pressure drop of a sudden contraction, zeta = 1 - beta^2 + K. Frame "Get_DPnozzle_OUT".
double Get_DPnozzle_OUT(double Re, double v, double rho, double beta, double& zeta, vb::Long& lngErr,
                        std::string& sErrMsg);

// Loss coefficient of a sudden expansion, referred to the nozzle velocity. From Re 4000 on the
// Borda-Carnot loss (1 - beta)^2; below, the maker's table over Re 20..4000 and beta 0.1..0.6
// (Re and beta raised to the table's lower ends, beta above 0.6 taken as 0.6 with the warning W0028),
// the row of the nearest beta interpolated linearly in Re. Frame "Get_KE".
double Get_KE(double Re, double beta, vb::Long& lngErr, std::string& sErrMsg);

// Loss coefficient of a sudden contraction. From Re 2000 on the turbulent-flow polynomial in beta;
// below, the maker's laminar power laws (Re up to 100) and table (Re 100..2000) over beta 0..0.95,
// Re raised to 10, beta above 0.95 taken as 0.95 with the warning W0029. Frame "Get_KE_OUT".
double Get_KE_OUT(double Re, double beta, vb::Long& lngErr, std::string& sErrMsg);

// Contraction loss coefficient in turbulent flow: 1.888 b^4 - 2.868 b^3 + 0.812 b^2 - 0.412 b + 0.58,
// a result below 0.0001 taken as 0 (b = area ratio, 0 to 1).
double Get_KE_OutletPolynomial(double beta);

}  // namespace st

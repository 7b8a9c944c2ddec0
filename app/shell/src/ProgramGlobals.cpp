/*
 * Holds the program-wide state and builds the data and language paths from it. Both paths append
 * straight to AppPath, so AppPath must be set first and end with a separator.
 */
#include "shell/ProgramGlobals.h"

#include "vb/error.h"

namespace trelm {

ProgramGlobalsData ProgramGlobals;

namespace {
// One switch serves both index operators: Set is deduced const or not. Indexes run from 0 to 8;
// others raise the subscript error.
template <class Set>
auto& CodeAt(Set& s, int i) {
  switch (i) {
    case 0: return s.CondenserCalc;
    case 1: return s.EvaporatorCalc;
    case 2: return s.EvapHPCalc;
    case 3: return s.Desuperheater;
    case 4: return s.OilHeater;
    case 5: return s.FloodedEvaporator;
    case 6: return s.Evaporator;
    case 7: return s.Condenser;
    case 8: return s.HeatPump;
    default: vb::Raise(vb::err::SubscriptOutOfRange);
  }
}
}  // namespace

vb::Integer& ApplicationCodeSet::operator[](int i) { return CodeAt(*this, i); }
vb::Integer ApplicationCodeSet::operator[](int i) const { return CodeAt(*this, i); }

std::string DataPath(const std::string& fileName) { return ProgramGlobals.AppPath + "data/" + fileName; }
std::string LanguagePath(const std::string& fileName) { return ProgramGlobals.AppPath + "language/" + fileName; }

}  // namespace trelm

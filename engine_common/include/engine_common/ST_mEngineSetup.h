#pragma once
// The set-up members both rating engines share: the class initialisation that creates the objects
// of a thread's module state, the property component's folder and fluid selection, the CSV writer
// of an output array and the array filler.
#include <filesystem>
#include <optional>
#include <string>

#include "com/array.h"
#include "engine_common/MORVI_mDeclare.h"
#include "vb/types.h"

namespace st {

// Fills the empty object slots of a thread's module state: the property component's calculator and
// settings from the component library, the math object from "QUORVAL.dll" in `libraryFolder` (the
// folder of the engine library itself). Slots already filled are kept. No error trap: a failure is
// raised to the code that creates the engine object, and slots filled so far stay filled.
void InitializeEngineObjects(EngineObjects& g, const std::filesystem::path& libraryFolder);

// Tells the property component where its data file lies (and, when sDrive is not empty, the drive
// first). Procedure name "SetWorkingFolder_CAS".
void SetWorkingFolder_CAS(EngineObjects& g, std::string sPath, vb::Long& lngErr, std::string& sErrMsg,
                          const std::optional<std::string>& sDrive);

// Selects the fluid of one exchanger side. Procedure name "SetFluid_CAS".
void SetFluid_CAS(EngineObjects& g, vb::Long lngFluidCode, vb::Single sngConcentration, vb::Integer& iSide,
                  vb::Long& lngErr, std::string& sErrMsg);

// Writes sngOUT as two comma-separated lines (indices 0..UBound, then the values, each field followed
// by ","), CR LF line ends. With sWhichData not empty only the elements j whose text "j/" occurs in it
// are written, "-" stands for the others. An empty file name writes nothing. Procedure name
// "WriteArrayToCSV".
void WriteArrayToCSV(const com::Array<vb::Single>& sngOUT, const std::string& sCSVfile, vb::Long& lngErr,
                     std::string& sErrMsg, const std::optional<std::string>& sWhichData);

// Sets every element of arr to value rounded to a Single.
void FillSingleArray(com::Array<vb::Single>& arr, double value);

// Marks the five secondary-fluid fields of a record as not available.
void InitBrineProperties(FluidProperties& rec);

// Marks fields 1-5, 7-19, 22-24, 26-35, 37-51 and 66-75 of a record as not available; the fluid code
// and the fields of the condensing outlet state keep their values.
void InitFluidProperties(FluidProperties& rec);

}  // namespace st

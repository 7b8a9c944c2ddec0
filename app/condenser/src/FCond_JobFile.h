#pragma once
// The reading half of the condenser job file (*.cal, tag "CondOut"), apart from the form, so that
// a file can be read and judged whole before any box changes.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "mCondenser_Forms.h"
#include "mGenericUtility_Results.h"
#include "mJobFile.h"
#include "shell/SharedRecords.h"
#include "vb/convert.h"
#include "vb/types.h"

namespace trelm {

// The values of a job file after its two heading lines, in calculation units, as read before any of
// them reaches the form. An empty number line is a box left empty.
struct CondJobFileValues {
  vb::Single FirstBrineCode = 0;
  vb::Integer Configuration = 0, Flow = 0;
  std::string TubeMaterial, Series, Model;
  std::array<vb::Integer, 6> Options{};
  std::array<std::optional<vb::Single>, 6> Brine, Ref;
  std::string BrineLine, RefLine;  // the fluid codes as written, for the messages
  vb::Single BrineCode = 0, RefCode = 0;
  std::optional<OtherFluidData> OtherFluid;  // only after the user-defined fluid's code
  vb::Integer Superheating = 0, Subcooling = 0, FindTdew = 0, Corrections = 0, RecalculateProperties = 0;
  vb::Single NozzleIn = 0, NozzleOut = 0, NozzlesIn = 0, NozzlesOut = 0;
  // Where the values that are checked against the form stand in the file (line numbers from 1):
  // the first secondary-fluid code, the three names, the first secondary-fluid box, the second
  // secondary-fluid code, the refrigerant code, the first refrigerant box, the first nozzle line.
  struct Lines {
    vb::Long FirstBrine = 0, TubeMaterial = 0, Series = 0, Model = 0, Brine = 0, BrineCode = 0, RefCode = 0, Ref = 0,
             Nozzles = 0;
  } Line;
};

// Reads the job file at path: its heading checked against the condenser's tag, then every value. A
// file that ends early is error 62, a line that should be a number and is not error 13, a position
// that its list in `lists` (or a check box) does not offer error 380. job is replaced only by a file
// that was read to its end; a refused file leaves it as it was.
// Errors of opening and reading go on to the caller (vb::Error).
// A refused heading line is given in refusedLine (when not null).
JobFileRefusal ReadCondJobFile(const std::string& path, const JobFileLists& lists, CondJobFileValues& job,
                               std::string* refusedLine = nullptr);


// The fluids and names a job file of the condenser kind (the condenser and desuperheater forms)
// carries, against what the form would offer: both secondary-fluid lines naming one fluid of
// `brines` (a file of these forms always writes the same code on both), the refrigerant one of
// `refrigerants`, then the tube material, series and model among those the file's configuration and
// fluid, then its tube material and its series make the form's lists offer. A refusal is thrown
// (NameNotAvailable, JobFileDamage) naming the file's line; nothing of the form is touched.
template <class Job>
void CheckCondJobFileNames(const Job& job, const std::vector<FluidListEntry>& brines,
                           const std::vector<FluidListEntry>& refrigerants, const std::string& file) {
  constexpr int32_t kInvalidValue = 380;  // the run time's "Invalid property value"
  if (FindFluidByCode(brines, job.FirstBrineCode) < 0)
    throw NameNotAvailable("The brine ", vb::CStr(job.FirstBrineCode), file, job.Line.FirstBrine);
  if (FindFluidByCode(brines, job.BrineCode) < 0)
    throw NameNotAvailable("The brine ", job.BrineLine, file, job.Line.BrineCode);
  if (job.BrineCode != job.FirstBrineCode)
    throw JobFileDamage(kInvalidValue, file, job.Line.BrineCode,
                        "the secondary-fluid code of line " + std::to_string(job.Line.FirstBrine) + ", " +
                            vb::CStr(job.FirstBrineCode),
                        job.BrineLine);
  if (FindFluidByCode(refrigerants, job.RefCode) < 0)
    throw NameNotAvailable("The refrigerant ", job.RefLine, file, job.Line.RefCode);
  const std::string cfg = GetPassCode(job.Configuration);
  auto offered = [&](const std::vector<std::string>& list, const std::string& name, const char* what, vb::Long line) {
    if (std::find(list.begin(), list.end(), name) == list.end()) throw NameNotAvailable(what, name, file, line);
  };
  offered(TubeMaterialsOffered_C(cfg, job.BrineCode), job.TubeMaterial, "The tube material ", job.Line.TubeMaterial);
  offered(SeriesOffered_C(cfg, job.BrineCode, job.TubeMaterial), job.Series, "The series ", job.Line.Series);
  offered(ModelsOffered_C(cfg, job.Series), job.Model, "The model ", job.Line.Model);
}
}  // namespace trelm

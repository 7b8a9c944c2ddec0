#pragma once
// The reading half of the condenser job file (*.cal, tag "CondOut"), apart from the form, so that
// a file can be read and judged whole before any box changes.
#include <array>
#include <optional>
#include <string>

#include "mJobFile.h"
#include "shell/SharedRecords.h"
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

}  // namespace trelm

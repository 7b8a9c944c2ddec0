#pragma once
// The reading half of the evaporator and heat-pump job file (*.cal, tag "EvapHP"), apart from the
// form, so that a file can be read and judged whole before any box changes.
#include <array>
#include <optional>
#include <string>

#include "mJobFile.h"
#include "shell/SharedRecords.h"
#include "vb/types.h"

namespace trelm {

// A job file's values after its heading, as read before any of them reaches the form. An empty
// number line is a box left empty.
struct EvapJobValues {
  vb::Integer Application = 0, Flow = 0;
  std::string Series, TubeMaterial, Circuits, Model;
  std::array<vb::Integer, 6> Options{};  // optBrine(0..5)
  std::array<std::optional<vb::Single>, 6> Brine;
  std::string BrineLine, RefLine;  // the fluid codes as written, for the messages
  vb::Single BrineCode = 0, RefCode = 0;
  std::optional<OtherFluidData> OtherFluid;  // only after the user-defined fluid's code
  std::array<std::optional<vb::Single>, 7> Ref;
  vb::Integer Corrections = 0, Poly = 0, FindTdew = 0;
  std::string DPModel;
  std::array<std::optional<vb::Single>, 2> Oil;
  // Where the values that are checked against the form stand in the file (line numbers from 1):
  // the four names, the first secondary-fluid box, the two fluid codes, the first refrigerant box,
  // the pressure-drop model and the first oil box.
  struct Lines {
    vb::Long Series = 0, TubeMaterial = 0, Circuits = 0, Model = 0, Brine = 0, BrineCode = 0, RefCode = 0, Ref = 0,
             DPModel = 0, Oil = 0;
  } Line;
};

// Reads the job file at path: its heading checked against the evaporator's tag, then every value.
// A file that ends early is error 62, a line that should be a number and is not error 13, a
// position that its list in `lists` (or a check box) does not offer error 380. job is replaced only
// by a file that was read to its end; a refused file leaves it as it was.
// Errors of opening and reading go on to the caller (vb::Error).
// A refused heading line is given in refusedLine (when not null).
JobFileRefusal ReadEvapJobFile(const std::string& path, const JobFileLists& lists, EvapJobValues& job,
                               std::string* refusedLine = nullptr);

}  // namespace trelm

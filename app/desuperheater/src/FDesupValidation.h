#pragma once
// "Desuperheater - validation": the condenser engine's desuperheater rating checked against
// measured tests. The run reads the model lines of desuph/DesupDatiModelli_test.csv (an item and
// the engine input slots 1 to 100) and the tests of desuph/DesupPrestazioni_test.csv, rates every
// test with MakeRatingDesuperheater on the measured duty and temperatures, and writes one line per
// test into desuph/<name>.csv: the measured values, the calculated ones and the deviations of the
// calculated water flow, refrigerant flow and refrigerant pressure drop from the measured ones (%).
// The tests file may open with comment lines ("#" first) before its heading; its pressure drop
// dprds is read in bar, also from files whose heading names kPa (the run says so at its end). The
// tests file shipped is a sample computed by the program itself (its heading says how), not
// measurements.
//
// A test whose item has no model line, whose saturation pressure cannot be found, or whose measured
// reference is 0 still gets its line: the values that cannot be had are left empty and the line's
// error columns say why. The end of the run ("done!") counts the tests rated, stopped by a check of
// the rating and not rated, names those and the reason, and names the result file. A test line
// with too few fields, a field that is not a number (or beyond single precision), a model line of
// that kind or a fluid code the property data do not hold is not rated: its line names the field
// and the reason. Only a property data file that cannot be read ends the run; a run that stops
// (an input file missing, a model line too short, a result that cannot be written) leaves the
// result file of that name as it was: it is replaced only by a whole new result.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "com/array.h"
#include "com/object.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "vb/readfile.h"
#include "vb/types.h"

namespace trelm {

// The validation files, in the program folder's desuph/.
inline constexpr const char* ValidationModelsFile = "DesupDatiModelli_test.csv";
inline constexpr const char* ValidationTestsFile = "DesupPrestazioni_test.csv";
// The largest validation file read: a models line holds some 600 characters and a test line some
// 150, so that even ten thousand models (more than any catalogue has) take 6 MB; 64 MB leaves room
// for every bench test ever run. A larger file is refused from its size, before it is loaded.
inline constexpr vb::ReadLimit kValidationFileLimit{64 * vb::kMegabyte, "validation file"};

class FDesupValidation : public forms::DispatchForm<FDesupValidation> {
 public:
  FDesupValidation();
  ~FDesupValidation() override;

  // The program's one validation window (a second menu choice brings the open one to the front).
  static std::shared_ptr<FDesupValidation> ShowDefault();
  static const com::MethodTable<FDesupValidation>& Methods();

  // The fields of one test line, as read.
  using Fields = std::vector<std::string>;

  // The first model line whose item (field 0) equals item without regard to case; none when no
  // line matches.
  static std::optional<size_t> FindModelRow(const std::string& item, const std::vector<Fields>& models);

  // Writes the result file's line of one test: the measured fields, then the calculated columns
  // from the engine output (empty when rated is False or a slot was not calculated) and the
  // deviations (empty when their measured reference is 0), then the status pair; CR LF ended.
  static void WriteValidationLine(std::ostream& file, const Fields& test, const com::Array<vb::Single>& out,
                                  bool rated, vb::Long lngErr, const std::string& sErrMsg);
  // The 38 captions of the result file, "," between them.
  static std::string ValidationHeading();

  // The result file of a typed name (the program folder's desuph/<name>.csv), or none when the name
  // would leave that folder or replace an input file; the refusal is shown.
  static std::optional<std::string> ResultFileName(const std::string& typed);

  // ---- Controls ----------------------------------------------------------------------------------
  forms::Label& Label1 = Add<forms::Label>("Label1");
  forms::TextBox& txtFile = Add<forms::TextBox>("txtFile");
  forms::CommandButton& cmdCalculate = Add<forms::CommandButton>("cmdCalculate");
  forms::CommandButton& cmdClose = Add<forms::CommandButton>("cmdClose");
  forms::Label& Label2 = Add<forms::Label>("Label2");
  forms::Label& labDescription = Add<forms::Label>("labDescription");

  // ---- Form state --------------------------------------------------------------------------------
  com::ObjectPtr Engine;  // the condenser engine, class cSTCondOutside; empty when it cannot be made
  vb::Integer iSideR = 1;  // fluid side of the refrigerant
  vb::Integer iSideB = 2;  // fluid side of the secondary fluid
  vb::Long lngErr = 0;
  std::string sErrMsg;

  void cmdCalculate_Click();
  void cmdClose_Click();

 protected:
  void Form_Load() override;

 private:
  void LayOut();
  // The run over both files into the result file.
  void Run(const std::string& resultPath);
};

class FContainer;
// Makes the main window's "&Desuperheater" > "&Calculate" show the desuperheater form and
// "&Desuperheater" > "&Validation" open the validation window.
void AttachDesuperheaterForms(FContainer& main);

}  // namespace trelm

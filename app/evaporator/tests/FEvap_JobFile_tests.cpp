// The evaporator form's job file and defaults file: every selection, option, check box and box back
// as written in either unit system and locale, with the user-defined fluid; the files the form
// refuses and their messages; a failed write; the defaults read by the next load.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FEvapTestSupport.h"
#include "FSaveOpen.h"
#include "RatingFormSupport.h"
#include "mGenericUtility.h"
#include "mJobFile.h"
#include "mSaveOpen.h"
#include "vb/format.h"
#include "vb/text.h"

namespace {

using namespace evaptest;

void WriteLines(const fs::path& file, const std::vector<std::string>& lines) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (const std::string& l : lines) out << l << "\r\n";
}

class EvapJobFileTest : public FEvapTest {
 protected:
  void TearDown() override {
    forms::SetModalHook(nullptr);
    vb::SetDecimalSeparator('.');
    ProgramGlobals.DecimalSeparator = ".";
    ProgramGlobals.OtherSeparator = ",";
    ProgramGlobals.ActiveUnitSystem = kSI;
    FEvapTest::TearDown();
  }
  // Everything the job file restores, as the user sees it.
  static std::vector<std::string> State(const FEvap& f) {
    std::vector<std::string> t;
    for (const auto* c : {&f.cboApp, &f.cboFlow, &f.cboSeries, &f.cboTubeMat, &f.cboNC, &f.cboModel, &f.cboBrine,
                          &f.cboRef, &f.cboCorr, &f.cboDPModel})
      t.push_back(c->Name() + "=" + c->Text());
    for (const auto* arr : {&f.txtBrine, &f.txtRef, &f.txtOil})
      for (const forms::TextBox* b : arr->Elements()) t.push_back(b->Name() + std::to_string(b->Index()) + "=" + b->Text());
    for (const forms::OptionButton* o : f.optBrine.Elements())
      t.push_back("optBrine" + std::to_string(o->Index()) + "=" + (o->Value() ? "1" : "0"));
    t.push_back("chkResult=" + std::to_string(f.chkResult.Value()));
    t.push_back("chkPoly=" + std::to_string(f.chkPoly.Value()));
    return t;
  }
};

TEST_F(EvapJobFileTest, JobFilesRoundTripInBothUnitSystemsAndWithADecimalComma) {
  ProgramGlobals.RDVersion = true;  // the flow, correction, pressure-drop and oil entries show
  FEvap& f = Open();
  f.cboNC.SetText("2");
  f.cboModel.SetText("FX340_-30");
  f.cboFlow.SetListIndex(1);
  f.cboCorr.SetListIndex(2);
  f.cboDPModel.SetText("WJ");
  ASSERT_TRUE(Type(f.txtBrine(0), "180"));
  ASSERT_TRUE(Type(f.txtBrine(3), "13.5"));
  ASSERT_TRUE(Type(f.txtBrine(5), "0.5"));
  ASSERT_TRUE(Type(f.txtRef(2), "3.5"));
  ASSERT_TRUE(Type(f.txtRef(5), "4"));
  ASSERT_TRUE(Type(f.txtRef(6), "0.2"));
  ASSERT_TRUE(Type(f.txtOil(0), "1.5"));
  ASSERT_TRUE(Type(f.txtOil(1), "2"));  // mPa s
  f.chkPoly.SetValue(forms::CheckBox::Checked);
  const std::string path = (root / "jobs" / "duty.cal").string();
  ASSERT_TRUE(f.Export2File(path));
  const auto lines = Lines(path);
  ASSERT_EQ(lines.size(), 35u);
  EXPECT_EQ(lines[1], "EvapHP");
  EXPECT_EQ(lines[3], " 1 ") << "co-current";
  EXPECT_EQ(lines[4], "FENWAX3");
  EXPECT_EQ(lines[7], "FX340_-30");
  EXPECT_EQ(lines[10], "-1 ") << "the flow is computed";
  EXPECT_EQ(lines[14], "180000") << "the capacity in W";
  EXPECT_EQ(lines[19], "5E-05") << "the fouling in m2K/W";
  EXPECT_EQ(lines[28], "2E-05");
  EXPECT_EQ(lines[29], " 2 ");
  EXPECT_EQ(lines[30], " 1 ") << "polynomials ticked";
  EXPECT_EQ(lines[32], "WJ");
  EXPECT_EQ(lines[34], "0.002") << "Pa s";
  // The boxes as typed and their values as stored.
  const vb::Single typedCapacity = f.BrineValues(0), typedInlet = f.BrineValues(2), typedDew = f.RefValues(2);

  // Read back, after a scramble of the form: everything as it was (each box in its display format),
  // except that the polynomials come back unticked.
  auto expected = State(f);
  *std::find(expected.begin(), expected.end(), "chkPoly=1") = "chkPoly=0";
  for (auto& t : expected) {
    const auto eq = t.find('=');
    if (t.rfind("txt", 0) != 0 || eq + 1 == t.size()) continue;
    const std::string name = t.substr(0, eq);
    const vb::Integer i = name.back() - '0';
    forms::TextBox& box = name.rfind("txtBrine", 0) == 0 ? f.txtBrine(i) : name.rfind("txtRef", 0) == 0 ? f.txtRef(i) : f.txtOil(i);
    const vb::Single value = name.rfind("txtBrine", 0) == 0 ? f.BrineValues(i == 0 ? 0 : i - 1)
                             : name.rfind("txtRef", 0) == 0 ? f.RefValues(i)
                                                            : f.OilValues(i);
    t = name + "=" + trelm::FormatBoxValue(value, kSI, vb::CInt(vb::CDbl(box.Tag)));
  }
  f.cboFlow.SetListIndex(0);
  f.cboSeries.SetText("VQ");
  f.cboCorr.SetListIndex(0);
  ASSERT_TRUE(Type(f.txtOil(1), "0.005"));
  ASSERT_TRUE(f.ImportFromFile(path)) << (messages->Messages.empty() ? "" : messages->Messages.back().Prompt);
  EXPECT_EQ(State(f), expected);
  EXPECT_FLOAT_EQ(f.BrineValues(0), typedCapacity);
  EXPECT_FLOAT_EQ(f.BrineValues(2), typedInlet);
  EXPECT_FLOAT_EQ(f.RefValues(2), typedDew);
  EXPECT_FLOAT_EQ(f.OilValues(1), 0.002f);
  auto written = Lines(path);
  written[30] = " 0 ";  // the polynomials as read
  EXPECT_FALSE(f.Importing);

  // With a decimal comma: the same lines written, the boxes in the comma's form read back.
  for (const char separator : {',', '.'}) {
    SCOPED_TRACE(separator);
    vb::SetDecimalSeparator(separator);
    ProgramGlobals.DecimalSeparator = std::string(1, separator);
    ProgramGlobals.OtherSeparator = separator == '.' ? "," : ".";
    vb::Integer calc = -1, si = kSI;
    f.UpdateUnits(calc, si);
    const std::string again = (root / "jobs" / "again.cal").string();
    ASSERT_TRUE(f.Export2File(again));
    EXPECT_EQ(Lines(again), written);
    ASSERT_TRUE(f.ImportFromFile(again));
    auto shown = expected;
    for (auto& t : shown)
      if (t.rfind("txt", 0) == 0) t = trelm::ReplaceAll(t, ".", std::string(1, separator));
    EXPECT_EQ(State(f), shown);
  }
  vb::SetDecimalSeparator('.');
  ProgramGlobals.DecimalSeparator = ".";
  ProgramGlobals.OtherSeparator = ",";

  // Read under the US system: the same values, shown in its units; written under it, the same file.
  ProgramGlobals.ActiveUnitSystem = kUS;
  vb::Integer si = kSI, us = kUS;
  f.UpdateUnits(si, us);
  ASSERT_TRUE(f.ImportFromFile(path));
  EXPECT_EQ(f.txtBrine(3).Text(), trelm::FormatBoxValue(f.BrineValues(2), kUS, trelm::UnitQuantity::Temperature));
  EXPECT_NE(f.txtBrine(3).Text(), "13.5");
  EXPECT_NEAR(f.BrineValues(2), 13.5, 1e-4);
  const std::string usPath = (root / "jobs" / "us.cal").string();
  ASSERT_TRUE(f.Export2File(usPath));
  EXPECT_EQ(Lines(usPath), written);
  ProgramGlobals.ActiveUnitSystem = kSI;
  f.UpdateUnits(us, si);

  // A heat-pump file: its refrigerant boxes 1 and 5 are empty lines; read into the evaporator
  // application it switches the form first.
  f.cboApp.SetListIndex(1);
  f.cboModel.SetListIndex(0);
  for (auto [box, text] : std::vector<std::pair<forms::TextBox*, const char*>>{
           {&f.txtBrine(3), "30"}, {&f.txtBrine(4), "35"}, {&f.txtRef(0), "70"}, {&f.txtRef(2), "45"}})
    ASSERT_TRUE(Type(*box, text));
  ASSERT_TRUE(f.Export2File(path));
  ASSERT_TRUE(f.ImportFromFile(path));  // the boxes in their display format
  const auto hp = Lines(path);
  EXPECT_EQ(hp[2], " 1 ");
  EXPECT_EQ(hp[23], "");
  EXPECT_EQ(hp[27], "");
  const auto hpState = State(f);
  f.cboApp.SetListIndex(0);
  ASSERT_TRUE(f.ImportFromFile(path));
  EXPECT_FALSE(f.IsEvaporator);
  EXPECT_EQ(State(f), hpState);

  // The user-defined fluid, a comma in its name: 42 lines, every later line in its place.
  f.cboApp.SetListIndex(0);
  for (auto [box, text] : std::vector<std::pair<forms::TextBox*, const char*>>{
           {&f.txtBrine(3), "12"}, {&f.txtBrine(4), "7"}, {&f.txtRef(0), "45"}, {&f.txtRef(1), "3"},
           {&f.txtRef(2), "2"}, {&f.txtRef(5), "5"}, {&f.txtOil(1), "0.001"}})  // oil in mPa s
    ASSERT_TRUE(Type(*box, text));
  const vb::Integer user = trelm::FindFluidByCode(ProgramGlobals.EvapBrines, trelm::kUserDefinedFluidCode);
  ASSERT_GE(user, 0);
  f.Importing = true;  // chosen without its dialog
  f.cboBrine.SetListIndex(user);
  f.Importing = false;
  f.OtherFluid.InUse = 1;
  f.OtherFluid.Name = "Glycol, 30 %";
  f.OtherFluid.Density = 1040;
  f.OtherFluid.SpecificHeat = 3600;
  f.OtherFluid.Conductivity = 0.45f;
  f.OtherFluid.Viscosity = 0.004f;
  f.OtherFluid.FreezingPoint = -15;
  ASSERT_TRUE(f.Export2File(path));
  ASSERT_TRUE(f.ImportFromFile(path));
  const auto withFluid = Lines(path);
  ASSERT_EQ(withFluid.size(), 42u);
  EXPECT_EQ(withFluid[22], "Glycol, 30 %");
  EXPECT_EQ(withFluid[41], "1E-06");
  const auto userState = State(f);
  f.OtherFluid = trelm::OtherFluidData{};
  f.cboBrine.SetListIndex(trelm::FindComboIndex(f.cboBrine, "Water"));
  ASSERT_TRUE(f.ImportFromFile(path)) << (messages->Messages.empty() ? "" : messages->Messages.back().Prompt);
  EXPECT_EQ(State(f), userState);
  EXPECT_NE(f.OtherFluid.InUse, 0);
  EXPECT_EQ(f.OtherFluid.Name, "Glycol, 30 %");
  EXPECT_FLOAT_EQ(f.OtherFluid.Density, 1040);
  EXPECT_FLOAT_EQ(f.OtherFluid.FreezingPoint, -15);
  EXPECT_NE(f.Caption().find("Glycol, 30 %"), std::string::npos) << f.Caption();
}

TEST_F(EvapJobFileTest, FilesTheFormCannotTakeAreRefusedAndAFailedWriteLeavesTheOldFile) {
  FEvap& f = Open();
  const auto before = State(f);
  const std::string path = (root / "jobs" / "duty.cal").string();
  ASSERT_TRUE(f.Export2File(path));
  const auto good = Lines(path);
  const std::string version = "The imported file is not compatible with the current program version!";
  const std::string application = "The imported file is not compatible with the current application!";
  auto notAvailable = [](const std::string& what, const std::string& value) {
    return what + value + " is not available to calculate. Importing data is not possible!";
  };
  const auto choice = [](const auto&... args) { return formtest::ChoiceDamageText("bad.cal", args...); };
  struct Case {
    int line;  // from 0
    std::string text;
    std::string message;  // the start of the one message
  };
  const Case cases[] = {
      {1, "CondOut", application},
      {1, "Desup", application},
      {0, "TRELM/2.9.0/2020", version},
      {0, "OTHER/3.0.1/2026", version},
      {4, "NOSUCH", notAvailable("The series ", "NOSUCH")},
      {5, "Ti", notAvailable("The tube material ", "Ti")},
      {6, "9", notAvailable("The number of circuits ", "9")},
      {7, "FX399_-99", notAvailable("The model ", "FX399_-99")},
      {20, "12345", notAvailable("The brine ", "12345")},
      {21, "12345", notAvailable("The refrigerant ", "12345")},
      {32, "XX", notAvailable("The DPw model ", "XX")},
      {16, "abc", "The file bad.cal cannot be imported: line 17 should hold a number or nothing, but it holds \"abc\"."},
      // A line that reads as a number but names no item of its list (or no state of its check box).
      {2, "57", choice(3, "an application", f.cboApp, "57")},
      {3, "-1", choice(4, "a flow arrangement", f.cboFlow, "-1")},
      {29, std::to_string(f.cboCorr.ListCount()),
       choice(30, "a correction", f.cboCorr, std::to_string(f.cboCorr.ListCount()))},
      {31, "3", "The file bad.cal cannot be imported: line 32 should hold a check box's value, 0, 1 or 2, but it holds \"3\"."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto lines = good;
    lines[static_cast<size_t>(c.line)] = c.text;
    const fs::path bad = root / "jobs" / "bad.cal";
    WriteLines(bad, lines);
    messages->Messages.clear();
    EXPECT_FALSE(f.ImportFromFile(bad.string()));
    ASSERT_EQ(messages->Messages.size(), 1u);
    EXPECT_EQ(messages->Messages[0].Prompt.rfind(c.message, 0), 0u) << messages->Messages[0].Prompt;
    EXPECT_EQ(messages->Messages[0].Title, "Warning!");
    EXPECT_FALSE(f.Importing);
  }
  // A file that ends early, holds no number where one belongs or a position its list does not offer
  // changes nothing of the form.
  const auto changed = [&](size_t line, const std::string& text) {
    auto l = good;
    l[line] = text;
    return l;
  };
  for (const auto& damaged : {std::vector<std::string>(good.begin(), good.begin() + 30), changed(14, "abc"),
                              changed(2, "57"), changed(29, "57")}) {
    WriteLines(root / "jobs" / "bad.cal", damaged);
    f.cboSeries.SetText("VQ");
    const auto scrambled = State(f);
    messages->Messages.clear();
    EXPECT_FALSE(f.ImportFromFile((root / "jobs" / "bad.cal").string()));
    EXPECT_EQ(messages->Messages.size(), 1u);
    EXPECT_EQ(State(f), scrambled);
    f.cboSeries.SetText("FENWAX3");
  }
  auto lower = good;
  lower[1] = "evaphp";
  WriteLines(path, lower);
  EXPECT_TRUE(f.ImportFromFile(path)) << "the tag's letter case does not count";
  EXPECT_EQ(State(f), before);

  // A write that fails leaves the old file as it was: no fluid to name, or a folder that is not there.
  WriteLines(path, good);
  f.cboRef.Clear();
  messages->Messages.clear();
  EXPECT_FALSE(f.Export2File(path));
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_NE(messages->Messages[0].Prompt.find("has not been written."), std::string::npos);
  EXPECT_EQ(Lines(path), good);
  f.UnloadSilently();
  FEvap& g = Open();
  messages->Messages.clear();
  EXPECT_FALSE(g.Export2File((root / "nofolder" / "duty.cal").string()));
  EXPECT_EQ(messages->Messages.size(), 1u);

  // The dialogs: a cancelled one changes nothing and reports success; an import leaves the export's
  // folder as it was, an export moves it to the folder chosen.
  const std::string folder = g.LastFolder;
  forms::SetModalHook([](forms::Form&) { trelm::SaveOpenParams.SelectedFile.clear(); });
  EXPECT_TRUE(g.Export2File(""));
  EXPECT_TRUE(g.ImportFromFile(""));
  fs::create_directories(root / "elsewhere");
  const std::string other = (root / "elsewhere" / "job.cal").string();
  forms::SetModalHook([&](forms::Form&) {
    trelm::SaveOpenParams.SelectedFile = other;
    trelm::SaveOpenParams.StartFolder = (root / "elsewhere").string();
  });
  g.cmdExport.DoClick();
  EXPECT_EQ(Lines(other).size(), 35u);
  EXPECT_EQ(g.LastFolder, trelm::WithTrailingSeparator((root / "elsewhere").string()));
  g.LastFolder = folder;
  g.cmdImport.DoClick();
  EXPECT_EQ(g.LastFolder, folder);
}

// Every line of an exported job file cut, emptied or replaced by a bad value: a refused import leaves
// the whole form as it was (lists, selections, boxes, options, check boxes, the values behind the
// boxes) and its one message names the line. The form shows the other application, series and
// entries than the file, as a user's form does when an old job is read.
TEST_F(EvapJobFileTest, ARefusedImportChangesNothingAndNamesTheLine) {
  FEvap& f = Open();
  if (f.cboModel.ListCount() > 1) f.cboModel.SetListIndex(1);
  const std::string path = (root / "jobs" / "duty.cal").string();
  ASSERT_TRUE(f.Export2File(path));
  const auto good = Lines(path);
  f.cboApp.SetListIndex(1);
  f.cboSeries.SetListIndex(0);
  ASSERT_TRUE(Type(f.txtBrine(0), "55"));
  messages->Messages.clear();
  const auto values = [&f] {
    std::vector<std::string> v;
    for (vb::Integer i = 0; i <= 4; ++i) v.push_back(vb::CStr(f.BrineValues(i)));
    for (vb::Integer i = 0; i <= 6; ++i) v.push_back(vb::CStr(f.RefValues(i)));
    for (vb::Integer i = 0; i <= 1; ++i) v.push_back(vb::CStr(f.OilValues(i)));
    v.push_back(std::string(f.IsEvaporator ? "evaporator " : "heat pump ") + f.LastFolder + " " + f.OtherFluid.Name);
    return v;
  };
  const auto refused = formtest::ExpectRefusedImportsChangeNothing(
      f, good, root / "jobs" / "bad.cal", *messages.presenter,
      [&f](const std::string& file) { return f.ImportFromFile(file); }, values);
  // Among them the names that used to be looked up after the application, flow, series, circuits,
  // model and oil had been set, and boxes beyond their limits.
  for (const char* c : {"line 21 replaced by 40000", "line 22 replaced by 40000", "line 33 replaced by NOSUCH",
                        "line 8 replaced by NOSUCH", "line 5 replaced by NOSUCH", "line 29 replaced by 1e30",
                        "line 35 replaced by 1e30", "line 18 replaced by 1e30"})
    EXPECT_EQ(refused.count(c), 1u) << c;
}

// Import offers the defaults files beside the job files: after a switch to the heat pump and back,
// the defaults file brings the evaporator's shipped duty back through the file dialog itself.
TEST_F(EvapJobFileTest, ImportOffersTheDefaultsFileAndReadsIt) {
  FEvap& f = Open();
  const std::vector<std::string> shipped = State(f);
  f.cboApp.SetListIndex(1);
  ASSERT_TRUE(Type(f.txtBrine(0), "55"));
  f.cboApp.SetListIndex(0);
  ASSERT_NE(State(f), shipped);
  f.LastFolder = trelm::WithTrailingSeparator(fs::path(FEvap::DefaultJobFilePath()).parent_path().string());
  std::vector<std::string> listed;
  forms::SetModalHook([&](forms::Form& shown) {
    auto& dialog = dynamic_cast<trelm::FSaveOpen&>(shown);
    for (vb::Integer i = 0; i < dialog.filList.ListCount(); ++i) listed.push_back(dialog.filList.List(i));
    const auto at = std::find(listed.begin(), listed.end(), fs::path(FEvap::DefaultJobFilePath()).filename().string());
    ASSERT_NE(at, listed.end());
    dialog.filList.SetListIndex(static_cast<vb::Integer>(at - listed.begin()));
    dialog.CmdOK.DoClick();
  });
  messages->Messages.clear();
  f.cmdImport.DoClick();
  EXPECT_TRUE(messages->Messages.empty()) << messages->Messages.front().Prompt;
  EXPECT_EQ(State(f), shipped);
  // Of the data folder's files (units, fluid lists, check values) only the form's own defaults file.
  EXPECT_EQ(listed, std::vector<std::string>{fs::path(FEvap::DefaultJobFilePath()).filename().string()});
}

// Set as default in heat-pump mode: the message says so, since every new window now starts as a
// heat pump condenser.
TEST_F(EvapJobFileTest, SetAsDefaultInHeatPumpModeSaysSoAndTheNextWindowIsAHeatPump) {
  FEvap& f = Open();
  f.cboApp.SetListIndex(1);
  ASSERT_FALSE(f.IsEvaporator);
  messages->Messages.clear();
  f.cmdDefault.DoClick();
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_EQ(messages->Messages[0].Prompt,
            "Default values have been set for the Condenser (Heat Pump) (CE code): every new Evaporator/HP window "
            "opens on them from now on.\r\nFile: " + FEvap::DefaultJobFilePath());
  f.UnloadSilently();
  FEvap& g = Open();
  EXPECT_FALSE(g.IsEvaporator);
  g.UnloadSilently();
}

TEST_F(EvapJobFileTest, SetAsDefaultIsReadByTheNextLoadAndAMissingDefaultsFileKeepsTheBuiltInValues) {
  for (const vb::Integer products : {trelm::kProductsVersionCE, vb::Integer{1}}) {
    SCOPED_TRACE(products);
    ProgramGlobals.ProductsVersion = products;
    const std::string defaults = FEvap::DefaultJobFilePath();
    EXPECT_EQ(fs::path(defaults).filename(), products == 0 ? "e_default.dat" : "e_usadef.dat");
    // The shipped file: 100 kW on the third series.
    FEvap& f = Open();
    EXPECT_EQ(f.txtBrine(0).Text(), "100.0");
    EXPECT_EQ(f.cboSeries.Text(), "FENWAX3");
    ASSERT_TRUE(Type(f.txtBrine(0), "140"));
    ASSERT_TRUE(Type(f.txtBrine(3), "11"));
    messages->Messages.clear();
    f.cmdDefault.DoClick();
    ASSERT_EQ(messages->Messages.size(), 1u);
    EXPECT_EQ(messages->Messages[0].Prompt, "Default values have been set for the Evaporator (" +
                                                std::string(products == 0 ? "CE" : "ASME") +
                                                " code): every new Evaporator/HP window opens on them from now on."
                                                "\r\nFile: " + defaults);
    EXPECT_EQ(messages->Messages[0].Title, "Set as default");
    f.UnloadSilently();
    FEvap& g = Open();
    EXPECT_EQ(g.txtBrine(0).Text(), "140.0");
    EXPECT_EQ(g.txtBrine(3).Text(), "11.0");
    // A default that cannot be written says so twice and keeps the old file.
    const auto kept = Lines(defaults);
    g.cboBrine.Clear();
    messages->Messages.clear();
    g.cmdDefault.DoClick();
    ASSERT_EQ(messages->Messages.size(), 2u);
    EXPECT_NE(messages->Messages[0].Prompt.find("has not been written."), std::string::npos);
    EXPECT_EQ(messages->Messages[1].Prompt, "Default values have not been set!");
    EXPECT_EQ(Lines(defaults), kept);
    g.UnloadSilently();
    // Without the file the load says which file is missing and keeps the built-in start values.
    fs::remove(defaults);
    form = FEvap::ShowNew();
    ASSERT_FALSE(messages->Messages.empty());
    EXPECT_EQ(messages->Messages.back().Prompt.rfind("The file " + defaults + " cannot be imported: it does not exist.", 0),
              0u)
        << messages->Messages.back().Prompt;
    EXPECT_EQ(form->txtBrine(0).Text(), "");
    EXPECT_EQ(form->txtBrine(3).Text(), "12.0");
    EXPECT_FALSE(form->Importing);
    EXPECT_FALSE(form->Loading);
    form->UnloadSilently();
  }
  ProgramGlobals.ProductsVersion = trelm::kProductsVersionCE;
}

}  // namespace

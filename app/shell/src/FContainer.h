#pragma once
// The program's main window: the multiple-document window every application form opens in, with
// its menus, the unit-system switch, the window arrangements, the help documents and the exit path.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/mdiform.h"
#include "vb/types.h"

namespace trelm {

class FContainer : public forms::MDIForm {
 public:
  FContainer();
  ~FContainer() override;

  // The program's one main window (created by the splash's first timer tick).
  static std::shared_ptr<FContainer>& Instance();
  // The application modules linked into the program attach their menu entries here; each is called
  // once on the main window when it is made.
  static std::vector<std::function<void(FContainer&)>>& ApplicationAttachers();
  // After the attachers: each entry that opens a window first asks whether a data file that window
  // needs was refused at start (RefusedForDataFiles), or a library or the property data of its engine
  // is missing or damaged now (RefusedForProgramFiles), and opens nothing when one is.
  void GuardEntriesByDataFiles();

  // The exit path: closes the run log, saves the products version and the unit system, closes the
  // connection and unloads every form whose Tag differs from keepTag.
  void CloseTheProgram(vb::Integer& mode, std::string& keepTag);
  // Saves the two settings and closes the connection, passing over every error.
  void ManageExitProgram(vb::Integer& mode);

  std::string JobFolder;
  bool IsLoading = false;

  // Menus, as the menu bar shows them.
  forms::Menu& mnuFile = AddMenu("mnuFile", "&File");
  forms::Menu& mnuFileConnect = mnuFile.Add("mnuFileConnect", "&Connect to database...");
  forms::Menu& mnuFileSep1 = mnuFile.Add("mnuFileSep1", "-");
  forms::Menu& mnuFileExit = mnuFile.Add("mnuFileExit", "E&xit");

  forms::Menu& mnuSettings = AddMenu("mnuSettings", "&Settings");
  forms::Menu& mnuSetHeader = mnuSettings.Add("mnuSetHeader", "&Printout header...");
  forms::Menu& mnuSetPrinter = mnuSettings.Add("mnuSetPrinter", "&Select printer...");
  forms::Menu& mnuSetUnits = mnuSettings.Add("mnuSetUnits", "S&ystem of Measurements");
  forms::ControlArray<forms::Menu> mnuSetUnitsItem;
  forms::Menu& mnuSetProducts = mnuSettings.Add("mnuSetProducts", "Products &version");
  forms::Menu& mnuSetProductsStandard = mnuSetProducts.Add("mnuSetProductsStandard", "&CE code");
  forms::Menu& mnuSetProductsAmerican = mnuSetProducts.Add("mnuSetProductsAmerican", "&ASME code");

  forms::Menu& mnuApplication = AddMenu("mnuApplication", "&Application");
  forms::Menu& mnuApplicationCond = mnuApplication.Add("mnuApplicationCond", "&Condenser");
  forms::Menu& mnuApplicationCondRating = mnuApplicationCond.Add("mnuApplicationCondRating", "&Calculate");
  forms::Menu& mnuApplicationCondRatingRD = mnuApplicationCond.Add("mnuApplicationCondRatingRD", "&Calculate&RD");
  forms::Menu& mnuApplicationNerioCalculation = mnuApplicationCond.Add("mnuApplicationNerioCalculation", "Ca&talogue");
  forms::Menu& mnuApplicationCondCatalogue = mnuApplicationCond.Add("mnuApplicationCondCatalogue", "C&atalogue_old");
  forms::Menu& mnuApplicationCondWDP = mnuApplicationCond.Add("mnuApplicationCondWDP", "&Tube side pressure drop");
  forms::Menu& mnuApplicationCondSep1 = mnuApplicationCond.Add("mnuApplicationCondSep1", "-");
  forms::Menu& mnuApplicationCondChk = mnuApplicationCond.Add("mnuApplicationCondChk", "&Edit check values");
  forms::Menu& mnuApplicationCondDB = mnuApplicationCond.Add("mnuApplicationCondDB", "&Database");
  forms::Menu& mnuApplicationCondDBtest = mnuApplicationCondDB.Add("mnuApplicationCondDBtest", "&Test database connection");
  forms::Menu& mnuApplicationCondDBModels = mnuApplicationCondDB.Add("mnuApplicationCondDBModels", "&Models");
  forms::Menu& mnuApplicationDesup = mnuApplication.Add("mnuApplicationDesup", "&Desuperheater");
  forms::Menu& mnuApplicationDesupRating = mnuApplicationDesup.Add("mnuApplicationDesupRating", "&Calculate");
  forms::Menu& mnuApplicationDesupValidation = mnuApplicationDesup.Add("mnuApplicationDesupValidation", "&Validation");
  forms::Menu& mnuApplicationEvap = mnuApplication.Add("mnuApplicationEvap", "&Evaporator/HP");
  forms::Menu& mnuApplicationEvapRating = mnuApplicationEvap.Add("mnuApplicationEvapRating", "&Calculate");
  forms::Menu& mnuApplicationEvapRatingRD = mnuApplicationEvap.Add("mnuApplicationEvapRatingRD", "&Calculate&RD");
  forms::Menu& mnuAppEvapNerioCalculation = mnuApplicationEvap.Add("mnuAppEvapNerioCalculation", "Ca&talogue");
  forms::Menu& mnuApplicationEvapCatalogue = mnuApplicationEvap.Add("mnuApplicationEvapCatalogue", "C&atalogue_old");
  forms::Menu& mnuApplicationEvapWDP = mnuApplicationEvap.Add("mnuApplicationEvapWDP", "&Shell side pressure drop");
  forms::Menu& mnuApplicationEvapSep1 = mnuApplicationEvap.Add("mnuApplicationEvapSep1", "-");
  forms::Menu& mnuApplicationEvapChk = mnuApplicationEvap.Add("mnuApplicationEvapChk", "&Edit check values");
  forms::Menu& mnuApplicationOil = mnuApplication.Add("mnuApplicationOil", "&Oil heaters");
  forms::Menu& mnuApplicationSep1 = mnuApplication.Add("mnuApplicationSep1", "-");
  forms::Menu& mnuApplicationBrinePP = mnuApplication.Add("mnuApplicationBrinePP", "&Brine physical properties");
  forms::Menu& mnuApplicationCondPP = mnuApplication.Add("mnuApplicationCondPP", "C&ondensing fluid physical properties");
  forms::Menu& mnuApplicationEvapPP = mnuApplication.Add("mnuApplicationEvapPP", "E&vaporating fluid physical properties");

  forms::Menu& mnuWindow = AddMenu("mnuWindow", "&Window");
  forms::Menu& mnuWinCascade = mnuWindow.Add("mnuWinCascade", "&Cascade");
  forms::Menu& mnuWinTileHor = mnuWindow.Add("mnuWinTileHor", "Tile &horizontally");
  forms::Menu& mnuWinTileVer = mnuWindow.Add("mnuWinTileVer", "Tile &vertically");
  forms::Menu& mnuWinArrange = mnuWindow.Add("mnuWinArrange", "&Arrange");
  forms::Menu& mnuWinSep = mnuWindow.Add("mnuWinSep", "-");
  forms::Menu& mnuWinCloseAll = mnuWindow.Add("mnuWinCloseAll", "Cl&ose All");

  forms::Menu& mnuHelp = AddMenu("mnuHelp", "&Help");
  forms::Menu& mnuHelpCondLegend = mnuHelp.Add("mnuHelpCondLegend", "Legend for results grid header");
  forms::Menu& mnuHelpUserManual = mnuHelp.Add("mnuHelpUserManual", "User's manual (pdf)");
  forms::Menu& mnuHelpUserGuidLines = mnuHelp.Add("mnuHelpUserGuidLines", "User's guide-lines (pdf)");
  forms::Menu& mnuHelpEULA = mnuHelp.Add("mnuHelpEULA", "End User Licence Agreement (pdf)");
  forms::Menu& mnuHelpSep1 = mnuHelp.Add("mnuHelpSep1", "-");
  forms::Menu& mnuHelpAbout = mnuHelp.Add("mnuHelpAbout", "&About this program...");

  // The file a database change opens, "" when the user cancels: the program's own open dialog,
  // starting in the given folder (tests answer it themselves).
  std::function<std::string(const std::string& startFolder)> SelectDatabaseFile;

 protected:
  void Form_Load() override;
  void Form_QueryUnload(bool& cancel, vb::Integer unloadMode) override;
  void Form_Terminate() override;
  void MDIForm_MouseDown(vb::Integer button, vb::Integer shift, double x, double y) override;

 private:
  void ApplyMenuRules();
  void SetMainCaption();
  void SetMenuForUnits();
  void BroadcastUpdateUnits(vb::Integer& oldUnitSystem);
  void mnuSetUnitsItem_Click(vb::Integer index);
  void mnuFileConnect_Click();
  void ChangeDatabaseForVersion(vb::Integer& version);
  void ConfirmVersionChange(vb::Integer& answer);
  void SetProductsVersion(vb::Integer version);
  void OpenHelpDocument(const std::string& document, const std::string& routine);
  void mnuHelpAbout_Click();
  // Ends the program after a failed connection, as the exit path does.
  void EndWithoutConnection();
};

}  // namespace trelm

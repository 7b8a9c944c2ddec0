// The main window's entries that open the shared dialogs.
#include <memory>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "FContainer.h"
#include "FLegend.h"
#include "mPrnSetup.h"

namespace {

// Clicks the main window's menu entries and checks which dialogs open. Modal dialogs are caught by
// a hook, the legend is looked up among the loaded forms, and an empty printer list keeps the
// printers of the machine out of the test.
class NoPrinters : public trelm::PrinterPlatform {
 public:
  std::vector<trelm::PrinterEntry> Printers() override { return {}; }
  std::string DefaultDeviceProfile() override { return {}; }
};

class DialogMenusTest : public dialogtest::DialogTest {};

TEST_F(DialogMenusTest, TheSettingsAndHelpEntriesOpenTheirDialogs) {
  auto previous = trelm::SetPrinterPlatform(std::make_shared<NoPrinters>());
  auto main = std::make_shared<trelm::FContainer>();
  std::vector<std::string> modal;
  forms::SetModalHook([&](forms::Form& f) {
    modal.push_back(f.Name());
    // Unloading here ends each modal dialog at once, as no user is there to close it.
    f.Unload();
  });
  main->mnuSetHeader.DoClick();
  // The same menu entry must now open FSettingUSA instead of FSetting.
  trelm::ProgramGlobals.ProductsVersion = trelm::kProductsVersionASME;
  main->mnuSetHeader.DoClick();
  main->mnuSetPrinter.DoClick();
  EXPECT_EQ(modal, (std::vector<std::string>{"FSetting", "FSettingUSA", "FPrnSetup"}));
  main->mnuHelpCondLegend.DoClick();
  auto legend = std::dynamic_pointer_cast<trelm::FLegend>(forms::FindLoadedForm("FLegend"));
  ASSERT_NE(legend, nullptr);
  EXPECT_TRUE(legend->optApp(0).Value());
  legend->Unload();
  trelm::SetPrinterPlatform(previous);
}

}  // namespace

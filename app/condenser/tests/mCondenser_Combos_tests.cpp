// The pass-count and tube-material lists of the condenser forms, on real controls (offscreen).
#include <gtest/gtest.h>

#include <memory>

#include "CondenserTestSupport.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "mCondenser.h"
#include "mCondenser_Forms.h"

namespace {

// Fills real combo boxes on a small form through the condenser list routines and compares the
// entries and the selection afterwards. The fixture opens the database before the form and unloads
// the form before the database goes. SetUp builds a new form for each test, so its lists start out
// empty. Within the tube-material test the fills build on each other: the selection made after the
// first must survive the second.
class SelectionForm : public forms::Form {
 public:
  SelectionForm() : Form("FSelection", forms::FormKind::Window) {}
  forms::ComboBox& cboPasses = Add<forms::ComboBox>("cboPasses", forms::ComboBox::DropdownList);
  forms::ComboBox& cboTubeMat = Add<forms::ComboBox>("cboTubeMat", forms::ComboBox::DropdownList);
  forms::ComboBox& cboSeries = Add<forms::ComboBox>("cboSeries", forms::ComboBox::DropdownList);
  forms::ComboBox& cboModel = Add<forms::ComboBox>("cboModel", forms::ComboBox::DropdownList);
};

class CondenserLists : public condtest::CondenserDatabaseTest {
 protected:
  void SetUp() override {
    CondenserDatabaseTest::SetUp();
    form = std::make_shared<SelectionForm>();
    form->Show();
  }
  void TearDown() override {
    form->Unload();
    CondenserDatabaseTest::TearDown();
  }
  static std::vector<std::string> Items(const forms::ComboBox& c) {
    std::vector<std::string> v;
    for (vb::Integer i = 0; i < c.ListCount(); ++i) v.push_back(c.List(i));
    return v;
  }
  std::shared_ptr<SelectionForm> form;
};

TEST_F(CondenserLists, PassCountsAreAppended) {
  // The routine does not clear the list, so a second call turns three entries into six.
  trelm::FillComboPasses_C(form->cboPasses);
  trelm::FillComboPasses_C(form->cboPasses);
  EXPECT_EQ(Items(form->cboPasses), (std::vector<std::string>{"1", "2", "4", "1", "2", "4"}));
}

TEST_F(CondenserLists, TubeMaterialsForTheSecondaryFluid) {
  trelm::FillComboTubeMaterials_C("2P", 0.0f, form->cboTubeMat, form->cboSeries, form->cboModel);
  const std::vector<std::string> all = Items(form->cboTubeMat);
  ASSERT_GE(all.size(), 4u);
  form->cboTubeMat.SetListIndex(1);
  // The expected text pins the order of the list as well. CU/NI sits at index 1 here but at index
  // 0 after the sea-water fill, so the selection has to be carried over by its text; keeping index
  // 1 would select TI.
  const std::string chosen = form->cboTubeMat.Text();
  ASSERT_EQ(chosen, "CU/NI");
  // Sea water: only resistant tubes, and the copper-nickel choice stays.
  trelm::FillComboTubeMaterials_C("2P", 10001.0f, form->cboTubeMat, form->cboSeries, form->cboModel);
  EXPECT_EQ(Items(form->cboTubeMat), (std::vector<std::string>{"CU/NI", "TI"}));
  EXPECT_EQ(form->cboTubeMat.Text(), "CU/NI");
  EXPECT_TRUE(Shown().empty());

  // A configuration without models: one notice, and the three lists are emptied.
  form->cboSeries.AddItem("MJX");
  // With an entry added to both lists beforehand, the counts of 0 below can only come from
  // clearing.
  form->cboModel.AddItem("-- ALL --");
  trelm::FillComboTubeMaterials_C("3P", 0.0f, form->cboTubeMat, form->cboSeries, form->cboModel);
  EXPECT_EQ(Shown(), std::vector<std::string>{"No available tube materials for the selected configuration and brine!"});
  EXPECT_EQ(form->cboTubeMat.ListCount(), 0);
  EXPECT_EQ(form->cboSeries.ListCount(), 0);
  EXPECT_EQ(form->cboModel.ListCount(), 0);
}

}  // namespace

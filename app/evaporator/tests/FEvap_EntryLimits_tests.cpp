// The evaporator form refuses every entry the property data cannot answer, and Calculate checks
// every box against its limits before anything is computed, whatever put the value there (typing,
// a job file): the message is the program's own and names the box and the limit.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "FEvapTestSupport.h"
#include "mGenericUtility.h"
#include "vb/format.h"

namespace {

using namespace evaptest;

// The message is the program's own, names the box by its caption and quotes a limit; the limit.
double LimitOf(const std::string& prompt, const forms::TextBox& box, const std::string& bound) {
  for (const char* internal : {"VORTAX", "ROUTINE", "Error ", "Balance", "Calculate", "Get_"})
    EXPECT_EQ(prompt.find(internal), std::string::npos) << prompt;
  const std::string caption = forms::NamingCaption(box);
  EXPECT_FALSE(caption.empty());
  EXPECT_NE(prompt.find("in the box \"" + caption + "\""), std::string::npos) << prompt;
  std::smatch m;
  if (!std::regex_search(prompt, m, std::regex("must be " + bound + " than (or equal to )?(-?[0-9]+(\\.[0-9]+)?)"))) {
    ADD_FAILURE() << "no " << bound << " limit in: " << prompt;
    return 0;
  }
  return std::stod(m[2].str());
}

TEST_F(FEvapTest, TypedTemperaturesBeyondTheFluidsDataAreRefusedWithTheirLimit) {
  FEvap& f = Open();
  ASSERT_EQ(f.cboBrine.Text(), "Water");
  struct Case {
    const char* name;
    const char* refrigerant;
    forms::TextBox* box;
    const char* text;
    const char* bound;
    double limit;  // degC, as the property data hold it
    bool strict;   // the limit itself refused (a freezing point)
  };
  const Case cases[] = {
      // Water freezes at 0 degC: the freezing point itself is refused.
      {"water inlet far below freezing", "R407C", &f.txtBrine(3), "-30", "higher", 0.0, true},
      {"water outlet at freezing", "R407C", &f.txtBrine(4), "0", "higher", 0.0, true},
      // R134a's saturated table ends at 100 degC, 1.06 K short of its critical point.
      {"bubble temperature between the table's end and the critical point", "R134a", &f.txtRef(0), "100.5", "lower",
       100.0, false},
      {"bubble temperature above the critical point", "R134a", &f.txtRef(0), "150", "lower", 100.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.cboRef.SetListIndex(trelm::FindComboIndex(f.cboRef, c.refrigerant));
    ASSERT_EQ(f.cboRef.Text(), c.refrigerant);
    messages->Messages.clear();
    EXPECT_FALSE(Type(*c.box, c.text));
    ASSERT_EQ(messages->Messages.size(), 1u);
    SCOPED_TRACE(messages->Messages[0].Prompt);
    EXPECT_NEAR(LimitOf(messages->Messages[0].Prompt, *c.box, c.bound), c.limit, 0.005);
    // The limit itself is taken (0.01 above it when it is refused itself).
    messages->Messages.clear();
    EXPECT_TRUE(Type(*c.box, vb::Format(c.limit + (c.strict ? 0.01 : 0), "0.00")));
    EXPECT_TRUE(messages->Messages.empty()) << messages->Messages.front().Prompt;
  }
}

// Values a job file carries into the boxes (put there without a Validate): Calculate refuses each
// with its box's message before anything is rated, and lists nothing.
TEST_F(FEvapTest, CalculateRefusesEveryBoxOutsideItsLimitsWhateverPutTheValueThere) {
  FEvap& f = Open();
  ASSERT_EQ(f.cboBrine.Text(), "Water");
  struct Case {
    forms::TextBox* box;
    const char* text;
    const char* bound;
  };
  const Case cases[] = {
      {&f.txtRef(6), "-1", "higher"},       {&f.txtRef(6), "-999", "higher"},  {&f.txtOil(0), "1E30", "lower"},
      {&f.txtOil(1), "1E30", "lower"},      {&f.txtBrine(3), "99999", "lower"}, {&f.txtBrine(3), "-999", "higher"},
      {&f.txtBrine(4), "99999", "lower"},   {&f.txtBrine(4), "-999", "higher"}, {&f.txtRef(0), "-999", "higher"},
      {&f.txtRef(1), "1E30", "lower"},      {&f.txtRef(2), "-999", "higher"},   {&f.txtBrine(5), "-1", "higher"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box->Name() + "(" + std::to_string(c.box->Index()) + ") = " + c.text);
    ASSERT_TRUE(c.box->Enabled());
    const std::string before = c.box->Text();
    f.Busy = true;  // written as an import writes it: no change event empties the computed box
    c.box->SetText(c.text);
    f.Busy = false;
    messages->Messages.clear();
    f.cmdCalculate.DoClick();
    ASSERT_EQ(messages->Messages.size(), 1u) << "the box's message alone, and no run: " << Prompts().back();
    LimitOf(messages->Messages[0].Prompt, *c.box, c.bound);
    EXPECT_EQ(f.lstResult.ItemCount(), 0);
    EXPECT_EQ(vb::CDbl(c.box->Text()), vb::CDbl(c.text)) << "the value stays for the user to mend";
    f.Busy = true;
    c.box->SetText(before);
    f.Busy = false;
  }
  // Mended, the same form rates.
  messages->Messages.clear();
  f.cmdCalculate.DoClick();
  EXPECT_GT(f.lstResult.ItemCount(), 0) << (messages->Messages.empty() ? "" : messages->Messages.front().Prompt);
}

// A box left empty is named in the missing-data message.
TEST_F(FEvapTest, TheMissingDataMessageNamesTheEmptyBox) {
  FEvap& f = Open();
  f.Busy = true;
  f.txtRef(1).SetText("");
  f.Busy = false;
  messages->Messages.clear();
  f.cmdCalculate.DoClick();
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_EQ(messages->Messages[0].Prompt,
            "Some input data is missing: the box \"" + forms::NamingCaption(f.txtRef(1)) + "\" is empty!");
}

}  // namespace

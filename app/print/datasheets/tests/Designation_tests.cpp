// The model designation of the datasheets, the page header's company blocks and the approval cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DatasheetTestSupport.h"
#include "vb/error.h"
#include "vb/textfile.h"

namespace {

using namespace trelm;

// The tests call the designation, name-splitting, header and approval functions directly, without
// rating a model or building a sheet. Most are driven by tables of cases whose expected texts are
// written out in full. Several functions also change arguments passed by reference, so those are
// preset and compared after the call. The session of the base class supplies the program globals
// and the language file from which the label dictionary is loaded; globals have to be set before
// that load, because it copies them into the header keys.
class DesignationTest : public sheettest::SessionTest {};

TEST_F(DesignationTest, CondenserAndEvaporatorDesignations) {
  // The fields ending in After are what the by-reference arguments must hold once the call
  // returns. An empty versionAfter normally means that version stays as it was passed.
  struct Case {
    std::string name;
    bool evaporator;
    std::string series, model, refrigerant, brine, option1, version, option2, option4, cfg;
    vb::Single passes;
    std::string designation, option2After, option3After, versionAfter;
  };
  // For the first case MJX417-6 is cut at the dash, P for R290 and the S put into the empty
  // option2 go before it, then the configuration and the refrigerant follow: MJX417PS-6-M - R290.
  // An option2 already set is kept, as the X in KX210BAX shows, where B stands for sea water and A
  // for ammonia. With evaporators, option4 "2" turns the underscore into D, while VQ puts the
  // digit itself there; four passes add S and -4P.
  const std::vector<Case> cases = {
      {"hydrocarbon", false, "MJX", "MJX417-6", "R290", "Water", "", "", "", "", "M", 2, "MJX417PS-6-M - R290", "S",
       "6", ""},
      {"no letters", false, "MJX", "MJX417-6", "R134a", "Water", "", "", "", "", "M", 2, "MJX417-6-M", "", "6", ""},
      {"name without -", false, "MJX", "MJX417", "R134a", "Water", "", "", "", "", "", 2, "MJX417", "", "", ""},
      {"empty name", false, "MJX", "", "R134a", "Water", "", "", "", "", "M", 2, "-M", "", "", ""},
      {"K head, sea water, NH3", false, "KX", "KX210-4", "NH3", "Sea water", "", "", "X", "", "T", 2,
       "KX210BAX-4-T - NH3", "X", "4", ""},
      {"ammonia by its fluid code", false, "MJX", "MJX417-6", "R717", "Water", "", "", "", "", "M", 2,
       "MJX417AS-6-M - R717", "S", "6", ""},
      {"carbon dioxide by its fluid code", false, "MJX", "MJX417-6", "R744", "Water", "", "", "", "", "", 2,
       "MJX417KS-6 - R744", "S", "6", ""},
      {"desuperheater option R", false, "DS", "DS120-2", "R134a", "Water", "R", "", "", "", "", 2, "DS120RS-2", "S",
       "2", ""},
      {"lower-case r290 has no letter", false, "MJX", "MJX417-6", "r290", "Water", "", "", "", "", "", 2, "MJX417-6",
       "", "6", ""},
      {"evaporator, 2 passes", true, "DX", "DX210_-3", "R134a", "Water", "", "", "", "2", "", 2, "DX210D-3", "", "", ""},
      {"evaporator, 4 passes", true, "DX", "DX210_-3", "R134a", "Water", "", "", "", "2", "", 4, "DX210DS-3-4P", "S",
       "", ""},
      {"VQ of 7 characters", true, "VQ", "VQ1234_", "R134a", "Water", "", "", "", "3", "", 2, "VQ12343", "", "", ""},
      {"VQ of 10 characters", true, "VQ", "VQ1234_ABC", "R290", "Water", "", "", "", "3", "", 2,
       "VQ12343PSABC - R290", "S", "", ""},
      {"QN with LT and HP", true, "QN", "QN40-2-A", "R134a", "Water", "", "HP", "", "", "LT", 2, "QN40-2-A-LT", "",
       "", ""},
      {"QN with lower-case lt", true, "QN", "QN40-2", "R134a", "Water", "", "", "", "", "lt", 2, "QN40-2-lt", "", "",
       ""},
      {"QN without -", true, "QN", "QN40", "R134a", "Water", "", "", "", "", "", 2, "QN40", "", "", ""},
      {"evaporator on sea water", true, "DX", "DX210-3", "R134a", "Sea water", "", "", "", "", "", 2, "DX210BS-3",
       "S", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases are const, so the in-out arguments work on copies. The "stale" preset proves that
    // option3 is overwritten even when the name has no dash and the result is empty.
    std::string option2 = c.option2, option3 = "stale", version = c.version;
    std::string d;
    // The evaporator call needs the series and the passes but has no option3; the condenser call
    // is the reverse, which is why option3 is compared for condensers alone.
    if (c.evaporator)
      d = BuildDesignation_Evap(c.series, c.model, c.refrigerant, c.brine, c.option1, version, option2, c.option4,
                                c.cfg, c.passes);
    else
      d = BuildDesignation_Cond(c.model, c.refrigerant, c.brine, c.option1, version, option2, option3, c.option4,
                                c.cfg);
    EXPECT_EQ(d, c.designation);
    EXPECT_EQ(option2, c.option2After);
    if (!c.evaporator) { EXPECT_EQ(option3, c.option3After); }
    // The QN case with LT and HP is named because its empty versionAfter is meant literally:
    // version goes in as "HP" and must come back empty. In the other cases an empty field stands
    // for the unchanged input.
    EXPECT_EQ(version, c.versionAfter.empty() && c.name != "QN with LT and HP" ? c.version : c.versionAfter);
  }
}

TEST_F(DesignationTest, ModelNamesSplitByTheirSeries) {
  struct Case {
    std::string series, model, tail, head, suffix;
  };
  // "kept" marks a tail the function must not touch. In these cases only the VQ name longer than
  // seven characters writes it: VQ1234_ABC gives head VQ1234_ and tail ABC. QN40-2-A is cut at its
  // second dash and DX210-3 at its only one; without a cut the whole name is the head and the
  // suffix is empty.
  const std::vector<Case> cases = {
      {"VQ", "VQ1234_ABC", "ABC", "VQ1234_", ""}, {"VQ", "VQ12", "kept", "VQ12", ""},
      {"QN", "QN40-2-A", "kept", "QN40-2", "A"}, {"QN", "QN40", "kept", "QN40", ""},
      {"DX", "DX210-3", "kept", "DX210", "3"},   {"DX", "", "kept", "", ""},
  };
  for (const Case& c : cases) {
    // The presets tell an untouched argument from one written as empty: head and suffix must lose
    // their "x" in each case, even for an empty model.
    std::string tail = "kept", head = "x", suffix = "x";
    SplitModelName(c.series, c.model, tail, head, suffix);
    EXPECT_EQ(tail, c.tail) << c.model;
    EXPECT_EQ(head, c.head) << c.model;
    EXPECT_EQ(suffix, c.suffix) << c.model;
  }
}

TEST_F(DesignationTest, HeaderCompanyBlocksAndContactLine) {
  struct Case {
    vb::Integer products;
    UserInfo user;
    std::string block;
  };
  const UserInfo full{"Polar Heat Ltd", "Harbour Road 7", "M3 4QP", "Manchester", "UK", "J. Smith",
                      "+44 161 5550101", "+44 161 5550102", "js@polar.example"};
  UserInfo noPhone = full;
  noPhone.UPhone.clear();
  UserInfo onlyMail{};
  onlyMail.UEMail = "info@polar.example";
  UserInfo onlyFax{};
  onlyFax.UFax = "0102";
  // CE puts the whole address on the second line, with two blanks before the country; ASME joins
  // name and street and puts the postcode last. Empty address fields leave their separators
  // behind, hence the four blanks in the mail-only case, whereas the contact line drops an empty
  // entry together with its label and comma.
  const std::vector<Case> cases = {
      {kProductsVersionCE, full,
       "Polar Heat Ltd\r\nHarbour Road 7 M3 4QP Manchester  UK\r\n"
       "J. Smith, Tel +44 161 5550101, Fax +44 161 5550102, js@polar.example"},
      {kProductsVersionASME, full,
       "Polar Heat Ltd - Harbour Road 7\r\nManchester, UK M3 4QP\r\n"
       "J. Smith, Tel +44 161 5550101, Fax +44 161 5550102, js@polar.example"},
      {kProductsVersionCE, noPhone,
       "Polar Heat Ltd\r\nHarbour Road 7 M3 4QP Manchester  UK\r\nJ. Smith, Fax +44 161 5550102, js@polar.example"},
      {kProductsVersionCE, onlyMail, "\r\n    \r\ninfo@polar.example"},
      {kProductsVersionASME, onlyFax, " - \r\n,  \r\nFax 0102"},
  };
  for (const Case& c : cases) {
    ProgramGlobals.ProductsVersion = c.products;
    ProgramGlobals.UserInfo = c.user;
    // Loaded anew for each case, after the globals: the header keys are filled during the load, so
    // an older dictionary would carry the previous user.
    LabelDictionary d = Labels();
    EXPECT_EQ(HeaderCompanyBlock(d), c.block);
  }
}

TEST_F(DesignationTest, ApprovalCellsAndHeaderKeys) {
  // An empty category becomes a dash, the PedExempt mark becomes the text passed in, and a real
  // category passes through unchanged.
  EXPECT_EQ(GetPEDText("", "Exempt"), "-");
  EXPECT_EQ(GetPEDText("PedExempt", "Exempt"), "Exempt");
  EXPECT_EQ(GetPEDText("III", "Exempt"), "III");
  EXPECT_EQ(GetAsmeText("MJX", "NA", "Not approved", ""), "Not approved");
  // The comparison with "NA" is case-sensitive, so "na" prints as if it were an approval.
  EXPECT_EQ(GetAsmeText("MJX", "na", "Not approved", ""), "na");
  // Option "2" replaces the underscore with D, as in the evaporator designations.
  EXPECT_EQ(GetAsmeText("MJX", "UL-MJX417_", "Not approved", "2"), "UL-MJX417D");

  // The header keys follow the file; one the file holds already stops them there.
  ProgramGlobals.PgmName = "TRELM";
  ProgramGlobals.CustomerName = "Nordic Cold AB";
  LabelDictionary d = Labels();
  EXPECT_EQ(d.Item("PgmName"), "TRELM");
  EXPECT_EQ(d.Item("CustomerName"), "Nordic Cold AB");
  EXPECT_EQ(d.Item("Model"), "Model");
  const std::string file = ProgramGlobals.AppPath + "data/sttwice.txt";
  {
    // The inner block closes the file before LoadHeaderStrings opens it for reading.
    vb::ScopedFile f(file, vb::OpenMode::Output);
    vb::PrintLine(f.Number(), "Model,Model");
    // UZip is one of the keys the loader adds itself once the file is read, so this line makes
    // that later addition a duplicate.
    vb::PrintLine(f.Number(), "UZip,Postcode");
  }
  LabelDictionary twice;
  try {
    LoadHeaderStrings(twice, file);
    FAIL() << "a header key in the file must be refused";
  } catch (const vb::Error& e) {
    // 457 is the Visual Basic run-time error for a key that is already in the collection.
    EXPECT_EQ(e.Number(), 457);
  }
  // Nothing is rolled back on the error: UAddress is added before the clash on UZip and stays,
  // while UCity would have come after it.
  EXPECT_TRUE(twice.Exists("UAddress"));
  EXPECT_FALSE(twice.Exists("UCity")) << "the keys after it are not added";
}

}  // namespace

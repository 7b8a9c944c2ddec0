// The slot tables of the condenser engine's arrays: what the program reads from them (units of the
// CSV columns, slot names) must agree with what the engine writes where.
#include <gtest/gtest.h>

#include <string>

#include "pelna/CondSlots.h"

namespace {

namespace out = pelna::CondRatingOut;
using st::SlotUnit;

// Block B (the found dew temperature) repeats block A slot by slot: slot k holds the quantity of
// slot k - 66 at the found dew temperature, under the same name with "Match" and in the same unit,
// except the two slots the input checks write (88 the entered brine outlet, 94 the velocity check).
TEST(CondSlots, BlockBRepeatsBlockAInNameAndUnit) {
  int repeated = 0;
  for (int k = 77; k <= 140; ++k) {
    SCOPED_TRACE(k);
    const st::SlotInfo* b = st::FindSlot(out::kSlots, k);
    const st::SlotInfo* a = st::FindSlot(out::kSlots, k - out::kMatchOffset);
    ASSERT_NE(b, nullptr) << "every slot of block B is in the table";
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(std::string(b->name), std::string(a->name) + "Match");
    EXPECT_EQ(b->unit, a->unit);
    ++repeated;
  }
  EXPECT_EQ(repeated, 64);
  EXPECT_EQ(out::wTuCalcMatch, 88);
  EXPECT_EQ(out::wVelTubeMatch, 94);
}

// Each output slot 1 to 201 once, and the geometry echo carries the unit of the input slot it
// echoes (slots 152-168, 172-176, 183-189 echo the input slots 35-51, 55-59, 70-76).
TEST(CondSlots, EveryOutputSlotOnceAndTheGeometryEchoInTheInputsUnits) {
  EXPECT_EQ(std::size(out::kSlots), 201u);
  EXPECT_EQ(out::kSlots[0].index, 1);
  EXPECT_EQ(out::kSlots[std::size(out::kSlots) - 1].index, out::kUpper);
  EXPECT_EQ(std::size(pelna::CondRatingIn::kSlots), 108u);
  EXPECT_EQ(std::size(pelna::CondRatingCheck::kSlots), 22u);
  const struct {
    int first, last, input;
  } echoes[] = {{152, 168, 35}, {172, 176, 55}, {183, 189, 70}};
  for (const auto& e : echoes)
    for (int k = e.first; k <= e.last; ++k) {
      SCOPED_TRACE(k);
      const st::SlotInfo* o = st::FindSlot(out::kSlots, k);
      const st::SlotInfo* i = st::FindSlot(pelna::CondRatingIn::kSlots, e.input + k - e.first);
      ASSERT_NE(o, nullptr);
      ASSERT_NE(i, nullptr);
      EXPECT_EQ(o->unit, i->unit) << o->name << " echoes " << i->name;
    }
}

// The names the program finds slots by, and the units the CSV export prints for them.
TEST(CondSlots, NamesAndUnitTextsOfTheSlotsTheProgramShows) {
  const struct {
    const char* name;
    int slot;
    const char* text;
  } cases[] = {{"Margin2", 201, "%"},   {"rMFRMatch", 115, "kg/s"},   {"DTMLMatch", 135, "\u00b0C"},
               {"ThetaRad", 177, "rad"}, {"Alfa", 188, "deg \u00b0"}, {"RBell", 65, "m2K/W"},
               {"Res46", 46, "\u00b0C"}, {"wWMAX", 198, "m3/s"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const st::SlotInfo* row = st::FindSlot(out::kSlots, std::string_view(c.name));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->index, c.slot);
    EXPECT_EQ(st::UnitText(row->unit), c.text);
    EXPECT_FALSE(row->meaning.empty());
  }
  EXPECT_EQ(st::UnitText(SlotUnit::HeatCapacityRate), "W/K");
  EXPECT_EQ(st::FindSlot(out::kSlots, 0), nullptr) << "slot 0 is never written";
}

}  // namespace

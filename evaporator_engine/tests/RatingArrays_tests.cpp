// The exchange arrays: the slot tables the program reads them by, and the echo of the model and
// option inputs into the output array.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "EvapTestSupport.h"
#include "com/object.h"
#include "morvi/EvapSlots.h"
#include "morvi/FloodSlots.h"

namespace {

using namespace morvi_test;
namespace In = morvi::EvapRatingIn;
namespace Out = morvi::EvapRatingOut;

// The program finds a slot by name without regard to letter case: no two names of one array may then
// be the same, and every slot lies within the array.
template <std::size_t N>
void ExpectNamesFindOneSlot(const st::SlotInfo (&rows)[N], int upper) {
  std::set<std::string> seen;
  for (const st::SlotInfo& r : rows) {
    EXPECT_TRUE(seen.insert(com::LowerName(r.name)).second) << r.name;
    EXPECT_GE(r.index, 0) << r.name;
    EXPECT_LE(r.index, upper) << r.name;
    EXPECT_FALSE(r.meaning.empty()) << r.name;
  }
}

TEST(SlotTables, EveryNameFindsOneSlot) {
  ExpectNamesFindOneSlot(In::kSlots, In::kUpper);
  ExpectNamesFindOneSlot(morvi::EvapRatingCheck::kSlots, morvi::EvapRatingCheck::kUpper);
  ExpectNamesFindOneSlot(Out::kSlots, Out::kUpper);
  ExpectNamesFindOneSlot(morvi::EvapFluidPropRes::kSlots, morvi::EvapFluidPropRes::kUpper);
  ExpectNamesFindOneSlot(morvi::InsideCondFluidPropRes::kSlots, morvi::InsideCondFluidPropRes::kUpper);
  ExpectNamesFindOneSlot(morvi::BrinePropRes::kSlots, morvi::BrinePropRes::kUpper);
  ExpectNamesFindOneSlot(morvi::ALFAEInput::kSlots, morvi::ALFAEInput::kUpper);
  ExpectNamesFindOneSlot(morvi::ALFAEOutput::kSlots, morvi::ALFAEOutput::kUpper);
  ExpectNamesFindOneSlot(morvi::DPShellInput::kSlots, morvi::DPShellInput::kUpper);
  ExpectNamesFindOneSlot(morvi::DPShellOutput::kSlots, morvi::DPShellOutput::kUpper);
  ExpectNamesFindOneSlot(morvi::DPShellOutputBD::kSlots, morvi::DPShellOutput::kUpper);
  ExpectNamesFindOneSlot(morvi::DPShellOutputWJ::kSlots, morvi::DPShellOutput::kUpper);
  ExpectNamesFindOneSlot(morvi::ALFAIvapInput::kSlots, morvi::ALFAIvapInput::kUpper);
  ExpectNamesFindOneSlot(morvi::ALFAIconInput::kSlots, morvi::ALFAIconInput::kUpper);
  ExpectNamesFindOneSlot(morvi::ALFAIsuphInput::kSlots, morvi::ALFAIsuphInput::kUpper);
  ExpectNamesFindOneSlot(morvi::ALFAIOutput::kSlots, morvi::ALFAIOutput::kUpper);
  ExpectNamesFindOneSlot(morvi::DryoutInput::kSlots, morvi::DryoutInput::kUpper);
  ExpectNamesFindOneSlot(morvi::DryoutOutput::kSlots, morvi::DryoutOutput::kUpper);
  ExpectNamesFindOneSlot(morvi::DPTubeSuphInput::kSlots, morvi::DPTubeSuphInput::kUpper);
  ExpectNamesFindOneSlot(morvi::DPTubeSuphOutput::kSlots, morvi::DPTubeSuphOutput::kUpper);
  ExpectNamesFindOneSlot(morvi::DPTube2phInput::kSlots, morvi::DPTube2phInput::kUpper);
  ExpectNamesFindOneSlot(morvi::DPTube2phOutput::kSlots, morvi::DPTube2phOutput::kUpper);
  ExpectNamesFindOneSlot(morvi::FloodRatingIn::kSlots, morvi::FloodRatingIn::kUpper);
  ExpectNamesFindOneSlot(morvi::FloodRatingCheck::kSlots, morvi::FloodRatingCheck::kUpper);
  ExpectNamesFindOneSlot(morvi::FloodRatingOut::kSlots, morvi::FloodRatingOut::kUpper);
  // Block B repeats block A: the twin of each A slot 14..63 measures the same quantity.
  for (int k = Out::Res14; k <= Out::Res63; ++k) {
    const st::SlotInfo* a = st::FindSlot(Out::kSlots, k);
    const st::SlotInfo* b = st::FindSlot(Out::kSlots, k + Out::kMatchOffset);
    ASSERT_TRUE(a && b) << k;
    EXPECT_EQ(a->unit, b->unit) << a->name;
    if (k != Out::wTuCalc) { EXPECT_EQ(std::string(b->name), std::string(a->name) + "Match"); }
  }
  // The eight further slots of block B, 123 to 130.
  for (int k = Out::DTMLMatch; k <= Out::rGMatch; ++k) EXPECT_NE(st::FindSlot(Out::kSlots, k), nullptr) << k;
}

// A model's inputs as the evaporator form fills them, read by slot name from the fixture.
com::Array<vb::Single> ModelInputs() {
  com::Array<vb::Single> in(0, In::kUpper);
  for (int k = 0; k <= In::kUpper; ++k) in(k) = vb::NotAvailable;
  std::ifstream file(std::string(MORVI_FIXTURES_DIR) + "/evaporator_model.csv");
  EXPECT_TRUE(file) << "fixture missing";
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name, value;
    std::getline(fields, name, ',');
    std::getline(fields, value, ',');
    const st::SlotInfo* slot = st::FindSlot(In::kSlots, name);
    EXPECT_NE(slot, nullptr) << "no input slot " << name;
    if (slot) in(slot->index) = std::stof(value);
  }
  return in;
}

class CopyInputsToOutput : public EngineTest {
 protected:
  void SetUp() override {
    UseStandIn([](st::PhysPropCode, vb::Single, vb::Single, vb::Single, vb::Integer) -> double { return 0; });
  }
};

TEST_F(CopyInputsToOutput, EchoesModelAndOptionsBitForBitAndNothingElse) {
  com::Array<vb::Single> in = ModelInputs();
  EXPECT_FLOAT_EQ(in(In::LT), 2.4f);  // the fixture was read
  // Every other input slot gets a value of its own whose last mantissa bit a conversion through a
  // Double and back would keep, but a mix-up of slots would not.
  for (int k = 0; k <= In::kUpper; ++k)
    if (in(k) == vb::NotAvailable) in(k) = std::bit_cast<vb::Single>(uint32_t(0x3F800001u + 97u * k));

  // Where each echo slot takes its input from.
  std::map<int, int> source;
  const auto run = [&](int out, int first, int last) {
    for (int k = first; k <= last; ++k) source[out + k - first] = k;
  };
  run(Out::CorrFactor, In::CorrFactor, In::CorrDPBRINE);
  run(Out::FindTdew, In::FindTdew, In::FlagDPIgas);
  run(Out::Mode35, In::Mode35, In::Mode35);
  run(Out::BRINEIN, In::BRINEIN, In::sRatio);
  run(Out::NPRef, In::NPRef, In::TubePitch);
  run(Out::TubeDisposition, In::TubeDisposition, In::IntSurfaceFlag);
  run(Out::DBAFFLE, In::DBAFFLE, In::EvapCalcParam2);
  EXPECT_EQ(source[Out::InAlfaE], In::AlfaE);
  EXPECT_EQ(source[Out::InAlfaI], In::AlfaI);
  EXPECT_EQ(source[Out::EvapCalcParam2], In::EvapCalcParam2);

  for (bool flag : {true, false}) {
    SCOPED_TRACE(flag);
    com::Array<vb::Single> out(0, Out::kUpper);
    const vb::Single marker = std::bit_cast<vb::Single>(0x40490FDBu);
    for (int k = 0; k <= Out::kUpper; ++k) out(k) = marker;
    engine->CopyInputsToOutput(flag, in, out);
    const auto bits = [](vb::Single v) { return std::bit_cast<uint32_t>(v); };
    EXPECT_EQ(bits(out(Out::RefConnIn)), bits(in(flag ? In::refin : In::refout)));
    EXPECT_EQ(bits(out(Out::RefConnOut)), bits(in(flag ? In::refout : In::refin)));
    for (int k = 0; k <= Out::kUpper; ++k) {
      if (k == Out::RefConnIn || k == Out::RefConnOut) continue;
      const auto it = source.find(k);
      if (it == source.end()) EXPECT_EQ(bits(out(k)), bits(marker)) << "slot " << k << " written";
      else EXPECT_EQ(bits(out(k)), bits(in(it->second))) << "slot " << k;
    }
  }
}

TEST_F(CopyInputsToOutput, AnOutputArrayTooShortIsASubscriptError) {
  com::Array<vb::Single> in(0, In::kUpper), out(0, 150);
  try {
    engine->CopyInputsToOutput(true, in, out);
    ADD_FAILURE() << "no error";
  } catch (const vb::Error& e) {
    EXPECT_EQ(e.Number(), 9);
  }
}

}  // namespace

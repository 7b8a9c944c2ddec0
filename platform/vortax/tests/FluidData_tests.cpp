// The data file: what the tool writes the component reads back, and a damaged file is refused.
#include <gtest/gtest.h>

#include <cmath>

#include "VortaxTestSupport.h"
#include "vortax/Errors.h"
#include "vortax/FluidData.h"
#include "vortax/PropertyModel.h"

using namespace vortax_test;

namespace {
vortax::Fault FaultOf(const std::vector<uint8_t>& bytes) {
  try {
    vortax::Deserialize(bytes);
  } catch (const vortax::VortaxError& e) {
    return e.fault();
  }
  return vortax::Fault{};
}
}  // namespace

TEST(VortaxDataFile, RoundTripKeepsEveryFluidAndDamageIsRefused) {
  const vortax::Database db = vortax::BuildDatabase(SourceDir());
  const std::vector<uint8_t> bytes = vortax::Serialize(db);
  const vortax::Database back = vortax::Deserialize(bytes);
  ASSERT_EQ(back.fluids.size(), db.fluids.size());
  for (size_t i = 0; i < db.fluids.size(); ++i) {
    const vortax::Fluid& a = *db.fluids[i];
    const vortax::Fluid& b = *back.fluids[i];
    EXPECT_EQ(a.code, b.code);
    EXPECT_EQ(a.name, b.name);
    const bool ref = a.kind == vortax::FluidKind::Refrigerant;
    const double t = ref ? 0.5 * (a.ref.t.front() + a.ref.t.back()) : 20.5;
    for (int code : {2, 6, 8}) EXPECT_EQ(vortax::Evaluate(a, 0, code, t, -1e35, 0), vortax::Evaluate(b, 0, code, t, -1e35, 0));
  }
  // The secondary fluids and refrigerants of the code table are all there; 9999 has no data.
  EXPECT_NE(back.Find(10001), nullptr);
  EXPECT_EQ(back.Find(1), back.Find(10001));
  EXPECT_EQ(back.Find(9999), nullptr);

  std::vector<uint8_t> flipped = bytes;
  flipped[bytes.size() / 2] ^= 0x40;
  EXPECT_EQ(FaultOf(flipped), vortax::Fault::FileUnreadable);
  EXPECT_EQ(FaultOf({bytes.begin(), bytes.begin() + 100}), vortax::Fault::FileUnreadable);
  EXPECT_EQ(FaultOf({}), vortax::Fault::FileUnreadable);
  std::vector<uint8_t> longer = bytes;
  longer.push_back(0);
  EXPECT_EQ(FaultOf(longer), vortax::Fault::FileUnreadable);
}

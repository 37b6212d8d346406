// The tree walk's product of two poses is the general product to the bit, so switching
// to it moves nothing on screen.
#include <gtest/gtest.h>

#include <random>

#include "engine/front/Matrix.h"

using namespace hd;
using namespace hd::front;

namespace {

TEST(MatrixTest, TheProductOfTwoPosesIsTheGeneralProductToTheBit) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> any(-50, 50), scale(0.01f, 20), angle(-180, 180);
  const auto pose = [&] {
    return Mat4::trs({any(random), any(random), any(random)}, Quat::euler(angle(random), angle(random), angle(random)),
                     {scale(random), scale(random), scale(random)});
  };
  for (int i = 0; i < 200; ++i) {
    const Mat4 parent = pose() * pose(), child = pose();
    const Mat4 general = parent * child, walked = parent.timesPose(child);
    for (std::size_t k = 0; k < 16; ++k) ASSERT_EQ(walked.m[k], general.m[k]) << "element " << k << ", case " << i;
  }
}

}  // namespace

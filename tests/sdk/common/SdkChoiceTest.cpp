/*
 * Checks how a world comes by its SDK. A factory registered for the world runs on the first
 * request and its result is handed back on the next one, while a world without a factory gets a
 * simulated SDK and a log line saying so. Both tests compare addresses, so a second instance would
 * fail them.
 */
#include <gtest/gtest.h>

#include "sdk/common/SdkChoice.h"
#include "sdk/mediation/MediationSdk.h"
#include "sdk/mediation/SimulatedMediation.h"
#include "sdk/social/SocialSdk.h"
#include "support/TestWorld.h"

namespace hd {
namespace {

TEST(SdkChoice, TheWorldsChoiceMakesTheSdkOnceOnFirstUse) {
  test::TestWorld tw;
  int made = 0;
  // The counter is captured by reference, so it can show that registering runs nothing and that
  // two requests run the factory once.
  sdk::choose<sdk::MediationSdk>(tw.world(), [&](World& w) -> sdk::MediationSdk& {
    ++made;
    return sdk::MediationSdk::simulated(w);
  });
  EXPECT_EQ(made, 0) << "nothing is made before the game asks";
  sdk::MediationSdk& first = sdk::MediationSdk::of(tw.world());
  EXPECT_EQ(&sdk::MediationSdk::of(tw.world()), &first);
  EXPECT_EQ(made, 1);
  EXPECT_NE(dynamic_cast<sdk::SimulatedMediation*>(&first), nullptr);
}

TEST(SdkChoice, AWorldNobodyChoseForGetsTheSimulatedSdkAndSaysSo) {
  LogCapture log;
  World bare(WorldConfig{HOLDRIVE_CONTENT_DIR, nullptr, 1.0f / 300.0f});
  sdk::SocialSdk& social = sdk::SocialSdk::of(bare);
  EXPECT_EQ(&sdk::SocialSdk::of(bare), &social);
  EXPECT_TRUE(log.contains("social network: no SDK was chosen for this world; the simulated one stands in"));
}

}  // namespace
}  // namespace hd

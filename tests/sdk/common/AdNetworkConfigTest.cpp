/*
 * Checks how an ad network's settings are read from a JSON file by key prefix, with a shared
 * viewer as fallback and defaults for what is missing or unusable.
 */
#include <gtest/gtest.h>

#include "engine/core/Settings.h"
#include "sdk/common/AdNetworkConfig.h"
#include "support/TestWorld.h"

using namespace hd;
using namespace hd::sdk;

// Two prefixes share one file: the first holds usable values, partly as text, and the second holds
// values that must be corrected or refused.
TEST(AdNetworkConfigTest, ReadsItsSettingsOverDefaults) {
  test::TestWorld tw;
  tw.write("settings.json", R"({
    "sdk.viewer": "person",
    "sdk.mediation.fillRate": 0.25,
    "sdk.mediation.loadSeconds": "2.5",
    "sdk.mediation.noFillCode": 777,
    "sdk.mediation.noFillText": "nothing today",
    "sdk.mediation.online": "false",
    "sdk.secondnet.viewer": "close-early",
    "sdk.secondnet.fillRate": 3,
    "sdk.secondnet.loadSeconds": "soon"
  })");
  tw->settings().load(tw.contentDir());

  const auto mediation = AdNetworkConfig::read(tw->settings(), "sdk.mediation");
  EXPECT_DOUBLE_EQ(mediation.fillRate, 0.25);
  EXPECT_DOUBLE_EQ(mediation.loadSeconds, 2.5) << "numbers may come as text, as from the environment";
  EXPECT_EQ(mediation.noFillCode, 777);
  EXPECT_EQ(mediation.noFillText, "nothing today");
  EXPECT_FALSE(mediation.online);
  EXPECT_EQ(mediation.viewer, Viewer::Person) << "the shared viewer setting";
  // The file has no such key, so the value of a default-constructed config remains.
  EXPECT_EQ(mediation.offlineCode, AdNetworkConfig{}.offlineCode);

  const auto second = AdNetworkConfig::read(tw->settings(), "sdk.secondnet");
  EXPECT_EQ(second.viewer, Viewer::CloseEarly) << "a network's own viewer setting wins";
  EXPECT_DOUBLE_EQ(second.fillRate, 1) << "clamped";
  // "soon" is no number, so the default stays. Both this key and the clamped fill rate are named
  // in the log.
  EXPECT_DOUBLE_EQ(second.loadSeconds, AdNetworkConfig{}.loadSeconds);
  EXPECT_TRUE(tw.log().contains("sdk.secondnet.fillRate"));
  EXPECT_TRUE(tw.log().contains("sdk.secondnet.loadSeconds"));
}

/*
 * Checks that AdLocation keeps one object per name, so that locations can be told apart by
 * address, and that the built-in accessors return the same objects as a lookup by name.
 */
#include <gtest/gtest.h>

#include "sdk/secondnet/AdLocation.h"

using hd::sdk::AdLocation;

TEST(AdLocationTest, OneObjectPerName) {
  EXPECT_EQ(&AdLocation::named("Level Complete"), &AdLocation::levelComplete());
  EXPECT_EQ(&AdLocation::named("Game Over"), &AdLocation::gameOver());
  EXPECT_EQ(&AdLocation::named("Default"), &AdLocation::defaultLocation());
  EXPECT_EQ(AdLocation::defaultLocation().name(), "Default");

  const AdLocation& custom = AdLocation::named("Garage");
  EXPECT_EQ(&AdLocation::named("Garage"), &custom);
  EXPECT_FALSE(AdLocation::named("default") == AdLocation::defaultLocation()) << "names are case-sensitive";
}

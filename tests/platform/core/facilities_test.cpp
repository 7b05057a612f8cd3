/*
 * Checks that facilities are kept and looked up by type: find returns null for an absent one,
 * while get throws a MissingReference that names it.
 */
#include "platform/core/facilities.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct AudioOutputStandIn {
    int volume = 3;
};

TEST(FacilitiesTest, FindsWhatWasInstalledByItsType) {
    Facilities facilities;
    EXPECT_EQ(facilities.find<AudioOutputStandIn>(), nullptr);
    facilities.install(std::make_shared<AudioOutputStandIn>());
    ASSERT_NE(facilities.find<AudioOutputStandIn>(), nullptr);
    EXPECT_EQ(facilities.get<AudioOutputStandIn>().volume, 3);
}

TEST(FacilitiesTest, AMissingFacilityIsNamedAsInCode) {
    Facilities facilities;
    try {
        facilities.get<AudioOutputStandIn>();
        FAIL() << "no facility was installed";
    } catch (const MissingReference& e) {
        // The text spells out the type's full scope, so moving or renaming AudioOutputStandIn
        // changes it.
        EXPECT_STREQ(e.what(),
                     "no platform facility installed: platform::(anonymous namespace)::"
                     "AudioOutputStandIn");
    }
}

}  // namespace
}  // namespace platform

// The start of a mission in each mode: the world it is dressed in, where the bus and the player
// begin, the caption, the controls and the start event.
#include "missions/mission_fixture.h"

namespace {

using namespace mission_fixture;

class MissionStartTest : public MissionTest {};

TEST_F(MissionStartTest, AFreshCareerStartsLevelZeroWithItsIntro) {
    set_mode(Mode::Career);
    start_mission();
    EXPECT_EQ(gm().currentLevel, 0);
    EXPECT_EQ(gm().currentBus, 0);
    EXPECT_EQ(text_of("levelnotext"), "Level  1");
    EXPECT_TRUE(has_event("career_start0"));
    EXPECT_TRUE(active("Bus0"));
    EXPECT_TRUE(active("CareerLevel0"));
    EXPECT_TRUE(active("startmission"));
    EXPECT_FALSE(gm().gameStart);
    EXPECT_EQ(GameManager::Instance.get(), &gm());
}

}  // namespace

// The main menu heard: a soft tick when the pointer enters a button, a click when it is pressed,
// both from the shipped clips.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Config.h"
#include "platform/audio/AudioSource.h"
#include "support/StartupFixture.h"
#include "support/UiDriver.h"

using namespace plat;

namespace {

int PlayingClip(const std::string& name) {
    int n = 0;
    for (AudioSource* s : AudioSource::All())
        n += s->isPlaying() && s->clip && s->clip->name() == name && !s->clip->data().empty();
    return n;
}

class MenuSoundTest : public test::StartupTest {};

TEST_F(MenuSoundTest, ButtonsTickOnHoverAndClickWhenPressed) {
    ASSERT_TRUE(LoadScene(Config::menuScene));
    NextFrame();
    test::UiDriver ui(world());
    EXPECT_EQ(PlayingClip("UiSelect"), 0);
    ASSERT_TRUE(ui.Hover("Menu Canvas/Settings Tab"));
    EXPECT_EQ(PlayingClip("UiSelect"), 1);
    EXPECT_EQ(PlayingClip("UiClick"), 0);
    ASSERT_TRUE(ui.Click("Menu Canvas/Settings Tab"));
    EXPECT_EQ(PlayingClip("UiClick"), 1);
    Seconds(0.2f);
    EXPECT_EQ(PlayingClip("UiClick") + PlayingClip("UiSelect"), 0);  // 0.1 s each
}

}  // namespace

// A global save that cannot be written is told to the player once a run,
// with its path and the reason, instead of being lost silently.
#include <cerrno>
#include <cstring>

#include "platform/Text.h"
#include "tests/flow/FlowGame.h"

TEST_F(FlowGameTest, AGlobalSaveThatCannotBeWrittenIsReportedOnceWithItsPathAndReason) {
    Start("@end\nLineRestart @end\n");
    MainExecutive& e = Engine();
    e.SaveGlobal();
    ASSERT_TRUE(e.WaitForGlobalSave());
    e.SaveGlobal();
    ASSERT_TRUE(backend->Boxes().empty()) << "a writable folder says nothing";
    // The write fails on the writer's thread; the next save tells of it.
    e.SaveFolder = (folder / "gone" / "away").string();
    e.SaveGlobal();
    EXPECT_FALSE(e.WaitForGlobalSave());
    e.SaveGlobal();
    e.WaitForGlobalSave();
    e.SaveGlobal();
    ASSERT_EQ(backend->Boxes().size(), 1u) << "once a run";
    const platform::HeadlessBackend::Box& box = backend->Boxes()[0];
    EXPECT_NE(box.text.find(e.SaveFolder), std::string::npos) << box.text;
    EXPECT_NE(box.text.find(platform::Utf8ToSjis(std::strerror(ENOENT))), std::string::npos) << box.text;
    EXPECT_EQ(box.type, platform::MB_OK | platform::MB_ICONWARNING);
    EXPECT_EQ(box.title, e.Caption);
}

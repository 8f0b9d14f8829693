#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/VelamorApp.h"
#include "tests/support/GameFolderFixture.h"
#include "tools/packlib/Manifest.h"

namespace fs = std::filesystem;

// Games built with the packer into a temporary folder and run headless from
// start-up: scenes in their text form, NV 20 and GV 5, so the first local is
// variable 26.
class SceneRunTest : public GameFolderTest {
protected:
    // Packs the scenes (scene i from scenes[i]) and starts the engine.
    void Start(const std::vector<std::string>& scenes) {
        std::string manifest = "caption demo\ndefine W: 800\ndefine H: 600\ndefine L: 8\ndefine NV: 20\ndefine GV: 5\n";
        for (size_t i = 0; i < scenes.size(); ++i) {
            Write("scene" + std::to_string(i) + ".txt", scenes[i]);
            manifest += "scene " + std::to_string(i) + " scene" + std::to_string(i) + ".txt\n";
        }
        Write("game.txt", manifest);
        pack::BuildGameFolder((folder / "src" / "game.txt").string(), folder.string());
        Launch();
    }
    void Run(int turns) {
        for (int i = 0; i < turns && app->LoopTurn(); ++i) {
        }
    }
    int32_t Var(int32_t n) { return Engine().GetVariable(n); }

};

TEST_F(SceneRunTest, DemoComputesBranchesCallsASubSceneAndEndsInItsLoop) {
    Start({R"scene(# the main scene
VarSet $1 6
VarMul $2 $1 7
IfCompare $2 '=' 42 1
VarSet $3 1
BlockElse 1
VarSet $3 2
BlockEnd 1
LocalDeclare 1
VarSet $26 5
SceneCall 1
VarAdd $4 $26 0
IfExpression "if (V5 == 9 && V4 == 5)" 2
VarSet $6 1
BlockEnd 2
@end
LineRestart @end
)scene",
           R"scene(# the sub-scene: a local of its own, a result in a normal variable
LocalDeclare 1
VarSet $26 33
VarSub $5 $2 $26
Return
VarSet $7 1
)scene"});
    Run(200);
    EXPECT_EQ(Engine().EngineRunning, 1);
    EXPECT_EQ(Var(2), 42);
    EXPECT_EQ(Var(3), 1);
    EXPECT_EQ(Var(5), 9);   // computed by the sub-scene
    EXPECT_EQ(Var(4), 5);   // the caller's local came back with the return
    EXPECT_EQ(Var(6), 1);
    EXPECT_EQ(Var(7), 0);   // nothing after Return ran
    EXPECT_EQ(Engine().CurrentScene, 0);
    EXPECT_EQ(Engine().OpenBlockCount, 0);
    EXPECT_TRUE(Engine().CallStack.empty());
    // The loop line (index 14) has just restarted itself: it is fetched next.
    EXPECT_EQ(Engine().Archives.Scene().LineIndex, 14);
    EXPECT_EQ(Engine().FetchedLine.text[0], 'M');
}

TEST_F(SceneRunTest, FileEndReturnsToTheCallerOrRestartsSceneZero) {
    Start({R"scene(VarAdd $1 $1 1
LocalDeclare 1
VarSet $26 3
SceneCall 1
VarAdd $2 $26 0
)scene",
           R"scene(LocalDeclare 1
VarSet $26 8
VarAdd $3 $3 1
)scene"});
    Run(30);
    // Every pass of scene 0 starts at its first line with no locals; the
    // sub-scene's end returns with the caller's local.
    EXPECT_GE(Var(3), 2);
    EXPECT_GE(Var(1) - Var(3), 0);  // the run may stop between the two scenes
    EXPECT_LE(Var(1) - Var(3), 1);
    EXPECT_EQ(Var(2), 3);
    EXPECT_EQ(Engine().Archives.FlagVariables.size(), 0u);
}

TEST_F(SceneRunTest, ReturnRestoreKeepsTheCalleesLocalsAndReturnWithoutACallStartsSceneZero) {
    Start({R"scene(VarAdd $1 $1 1
IfCompare $1 '<' 2 1
Return
BlockEnd 1
LocalDeclare 1
VarSet $26 3
SceneCall 1
VarAdd $2 $26 0
@end
LineRestart @end
)scene",
           R"scene(LocalDeclare 1
VarSet $26 8
ReturnRestore
)scene"});
    Run(60);
    EXPECT_EQ(Var(1), 2);  // the first pass returned with an empty stack: scene 0 again
    EXPECT_EQ(Var(2), 8);  // the callee's local stayed
    EXPECT_EQ(Engine().CurrentScene, 0);
    EXPECT_TRUE(Engine().CallStack.empty());
}

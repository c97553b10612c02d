// The game object reads the archives it is handed: games side by side each
// find the scripts of their own system archive, and an archive opened anew
// in its place is what the game reads from then on.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/adv.h"
#include "base/log.h"
#include "pack_fixture.h"
#include "temp_dir.h"
#include "test_game.h"

namespace {

bool HoldsToken(const CScriptTokens& tokens, const std::string& token) {
  const std::vector<std::string>& all = tokens.Tokens();
  return std::find(all.begin(), all.end(), token) != all.end();
}

}  // namespace

TEST(GameArchivesTest, EachGameReadsTheScriptsOfItsOwnSystemArchive) {
  TempDir dir;
  ScopedChdir in_game(dir.path());
  GameArchives first;
  GameArchives second;
  ASSERT_TRUE(OpenPack(dir / "first.pkd", {{"SCP\\a.scp", "one\r\n"}}, &first.system));
  ASSERT_TRUE(OpenPack(dir / "second.pkd", {{"SCP\\b.scp", "two\r\n"}}, &second.system));
  // The game object is larger than a thread's stack: on the heap.
  auto a = std::make_unique<CTestGame>(first);
  auto b = std::make_unique<CTestGame>(second);
  const struct {
    const char* what;
    CADV* game;
    const char* member;
    const char* token;  // null: the member is not in the game's archive
  } cases[] = {
      {"the first game, its script", a.get(), "SCP\\a.scp", "one"},
      {"the first game, the other's script", a.get(), "SCP\\b.scp", nullptr},
      {"the second game, its script", b.get(), "SCP\\b.scp", "two"},
      {"the second game, the other's script", b.get(), "SCP\\a.scp", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CInterpreter& interpreter = c.game->Story().Interpreter();
    EXPECT_EQ(interpreter.LoadStoryScript(c.member), c.token != nullptr);
    if (c.token != nullptr) EXPECT_TRUE(HoldsToken(interpreter.Tokens(), c.token));
  }
  gLog.Clear();
}

TEST(GameArchivesTest, AnArchiveOpenedAnewInItsPlaceIsReadFromThenOn) {
  TempDir dir;
  ScopedChdir in_game(dir.path());
  GameArchives archives;
  ASSERT_TRUE(OpenPack(dir / "before.pkd", {{"SCP\\a.scp", "one\r\n"}}, &archives.system));
  auto game = std::make_unique<CTestGame>(archives);
  ASSERT_TRUE(game->Story().Interpreter().LoadStoryScript("SCP\\a.scp"));
  ASSERT_TRUE(OpenPack(dir / "after.pkd", {{"SCP\\b.scp", "two\r\n"}}, &archives.system));
  EXPECT_FALSE(game->Story().Interpreter().LoadStoryScript("SCP\\a.scp")) << "the archive before is no longer read";
  ASSERT_TRUE(game->Story().Interpreter().LoadStoryScript("SCP\\b.scp"));
  EXPECT_TRUE(HoldsToken(game->Story().Interpreter().Tokens(), "two"));
  gLog.Clear();
}

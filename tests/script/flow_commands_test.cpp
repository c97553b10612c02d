// The flow commands run through the interpreter, and the forward search of
// the block commands.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/adv.h"
#include "app/log.h"

namespace {

TEST(SeekScriptLabel, FindsTheTargetOrReportsTheEnd) {
  struct Case {
    const char* what;
    const char* text;  // "" loads nothing: an empty stream
    int start;         // index to search from
    bool found;
    const char* after;  // the token after the one found
  };
  const Case cases[] = {
      {"first brace", "@text,1\r\n{\r\nline\r\n}\r\n", 0, true, "\n"},
      {"over blank lines", "a  \r\n\r\n\r\nb {\r\nx\r\n", 0, true, "\n"},
      {"last token", "a b {", 0, true, "\n"},
      {"missing", "a b c\r\nd\r\n", 0, false, ""},
      {"only behind", "{ a b\r\n", 1, false, ""},
      {"at the end", "a {\r\n", 1000, false, ""},
      {"empty stream", "", 0, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto adv = std::make_unique<CADV>();
    if (*c.text != '\0') {
      ASSERT_TRUE(adv->script.LoadText("SCP\\t.scp", c.text));
    }
    adv->script.SetIndex(c.start);
    EXPECT_EQ(adv->SeekScriptLabel("{"), c.found);
    if (c.found) {
      EXPECT_EQ(adv->script.NextToken(), c.after);
    }
  }
}

}  // namespace

// What every program answers besides its own work: --help, -h and
// --version, on stdout, with status 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program_info.h"
#include "program_run.h"

namespace {

TEST(ProgramCommandLine, HelpAndVersionGoToStdoutAndEndWithZero) {
  for (const char* program : {"adv", "pkd", "mksample", "movieplay"}) {
    const std::string usage = std::string("usage: ") + program;
    const struct {
      std::vector<std::string> args;
      std::string want_start;  // stdout begins with it
    } cases[] = {
        {{"--help"}, usage},
        {{"-h"}, usage},
        // Found wherever it stands, before the program's own checks.
        {{"list", "--help"}, usage},
        {{"--version"}, std::string(program) + " " + kAdvVersionText + "\n"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(program) + " " + c.args.back());
      const ProgramRun run = RunBuiltProgram(program, c.args);
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.out.rfind(c.want_start, 0), 0u) << run.out;
      EXPECT_EQ(run.err, "");
    }
    // A bad command line still prints the usage on stderr and fails.
    const ProgramRun bad = RunBuiltProgram(program, {"--no-such-option"});
    EXPECT_EQ(bad.status, 2) << program;
    EXPECT_NE(bad.err.find(usage), std::string::npos) << program << ": " << bad.err;
    EXPECT_EQ(bad.out, "") << program;
  }
}

}  // namespace

#include "tests/support/test_program.h"

namespace zd::test {

TestProgram::TestProgram() {
  keys.Follow(&program.run.clickRoute);
}

}  // namespace zd::test

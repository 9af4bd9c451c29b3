/*
 * Checks the advice for several program folders: /usr/bin, with or without a closing slash, must
 * name the Debian package, and the others the build command.
 */
#include "app/sdl_module_loader.h"

#include <gtest/gtest.h>

#include <string>

namespace travo {
namespace {

TEST(MissingModuleAdviceTest, NamesThePackageOnlyForThePackagesProgram) {
  struct Case {
    const char* folder;
    const char* advice;
  };
  const Case cases[] = {
      {"/usr/bin", "Debian package travo"},        {"/usr/bin/", "Debian package travo"},
      {"/usr/local/bin", "cmake --build"},         {"/home/anna/.local/bin", "cmake --build"},
      {"/home/anna/travo/build", "cmake --build"},
  };
  for (const Case& c : cases) {
    const std::string advice = MissingModuleAdvice(c.folder);
    EXPECT_NE(advice.find(c.advice), std::string::npos) << c.folder << ": " << advice;
    // The other advice must be absent: an expected text starting with D rules out "cmake", the
    // rest rule out "Debian".
    EXPECT_EQ(advice.find(c.advice[0] == 'D' ? "cmake" : "Debian"), std::string::npos) << c.folder;
  }
}

}  // namespace
}  // namespace travo

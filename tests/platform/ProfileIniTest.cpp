#include "ProfileIni.h"
#include "TestFolders.h"
#include <gtest/gtest.h>
TEST(ProfileIni, Smoke) { CTestFolders f; EXPECT_EQ(IniReadInt("a","b",7,f.Path("x.ini")), 7); }

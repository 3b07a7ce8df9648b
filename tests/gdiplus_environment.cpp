// GDI+ for every test of an executable, started once and never shut down, as
// the program does.
#include <gtest/gtest.h>

#include "toolkit/core/gdiplus.h"

namespace {

class GdiplusEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &input, nullptr), Gdiplus::Ok);
  }

 private:
  ULONG_PTR token_ = 0;
};

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new GdiplusEnvironment);

}  // namespace

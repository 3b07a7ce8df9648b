// The toolkit as the program starts it, and the common controls for the
// tooltip windows, for every test of an executable.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include "toolkit/core/startup.h"

namespace {

class ToolkitEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    INITCOMMONCONTROLSEX init{sizeof(init), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&init);
    toolkit_startup();
  }
};

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

}  // namespace

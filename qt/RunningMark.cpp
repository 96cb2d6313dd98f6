#include "qt/RunningMark.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace zirvelon::qt {

#ifdef _WIN32
// In the global namespace, so that an installer of another session sees it
// too. A mutex that another running Zirvelon holds is opened as well; it
// stays while either program runs.
RunningMark::RunningMark() : handle_(CreateMutexW(nullptr, FALSE, L"Global\\" ZIRVELON_RUNNING_MUTEX)) {}

RunningMark::~RunningMark() {
  if (handle_ != nullptr) CloseHandle(handle_);
}
#else
RunningMark::RunningMark() = default;
RunningMark::~RunningMark() = default;
#endif

}  // namespace zirvelon::qt

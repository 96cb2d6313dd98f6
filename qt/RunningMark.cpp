#include "qt/RunningMark.h"

#ifdef _WIN32
#include <windows.h>
// after windows.h, which it builds on
#include <sddl.h>
#endif

namespace zirvelon::qt {

#ifdef _WIN32
namespace {

// Everyone (WD) may wait on the mutex (SYNCHRONIZE, 0x00100000), which is
// all that the installer, running elevated or as another user, needs to see
// it: with the default security only its creator's account could open it.
// Nobody may do more; the program itself asks for no more either.
constexpr wchar_t kEveryoneMayWait[] = L"D:(A;;0x00100000;;;WD)";

void* CreateMark() {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(kEveryoneMayWait, SDDL_REVISION_1, &descriptor, nullptr)) {
    return nullptr;
  }
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
  // In the global namespace, so that an installer of another session sees
  // it too. A mutex that another running Zirvelon holds is opened as well,
  // with the same access; it stays while either program runs.
  HANDLE mutex = CreateMutexExW(&attributes, L"Global\\" ZIRVELON_RUNNING_MUTEX, 0, SYNCHRONIZE);
  LocalFree(descriptor);
  return mutex;
}

}  // namespace

RunningMark::RunningMark() : handle_(CreateMark()) {}

RunningMark::~RunningMark() {
  if (handle_ != nullptr) CloseHandle(handle_);
}
#else
RunningMark::RunningMark() = default;
RunningMark::~RunningMark() = default;
#endif

}  // namespace zirvelon::qt

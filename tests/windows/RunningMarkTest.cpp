// The running mark is a mutex that every user may wait on, so that an
// installer elevated or run by another account sees it. Wine checks no
// access, so the test reads the mutex's security as Windows would apply it.
#include <windows.h>
// after windows.h, which they build on
#include <aclapi.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include "qt/RunningMark.h"

namespace {

constexpr wchar_t kName[] = L"Global\\" ZIRVELON_RUNNING_MUTEX;

bool MarkExists() {
  HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, kName);
  if (mutex == nullptr) return false;
  CloseHandle(mutex);
  return true;
}

TEST(RunningMark, ExistsWhileItLives) {
  {
    const zirvelon::qt::RunningMark mark;
    EXPECT_TRUE(MarkExists());
    {
      const zirvelon::qt::RunningMark second;  // a second program beside the first
    }
    EXPECT_TRUE(MarkExists()) << "the second program's end took the first one's mark";
  }
  EXPECT_FALSE(MarkExists());
}

TEST(RunningMark, EveryoneMayWaitAndNoMore) {
  const zirvelon::qt::RunningMark mark;
  HANDLE mutex = OpenMutexW(READ_CONTROL, FALSE, kName);
  ASSERT_NE(mutex, nullptr) << GetLastError();
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ASSERT_EQ(GetSecurityInfo(mutex, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr,
                            &descriptor),
            ERROR_SUCCESS);
  CloseHandle(mutex);
  ASSERT_NE(dacl, nullptr) << "no DACL: everyone has every right";
  ASSERT_EQ(dacl->AceCount, 1);
  void* entry = nullptr;
  ASSERT_TRUE(GetAce(dacl, 0, &entry));
  const auto* ace = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
  EXPECT_EQ(ace->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
  EXPECT_EQ(ace->Mask, static_cast<ACCESS_MASK>(SYNCHRONIZE));
  PSID everyone = nullptr;
  ASSERT_TRUE(ConvertStringSidToSidW(L"S-1-1-0", &everyone));
  EXPECT_TRUE(EqualSid(const_cast<DWORD*>(&ace->SidStart), everyone));
  LocalFree(everyone);
  LocalFree(descriptor);
}

}  // namespace

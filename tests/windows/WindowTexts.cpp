// Prints what a window of another program shows: the text of each of its
// controls and each item of its list views (an installer's details), one a
// line in UTF-8, for the visible window whose title starts with TITLE.
// Waits up to 30 s for that window; exit code 100 when it does not come or
// cannot be read.
//
//   window_texts.exe "Zirvelon 1.0.0.0"
//
// A list view keeps its items in its own process: the item and its text go
// through memory allocated there.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

void print(const std::wstring& text) {
  std::wstring line;
  for (wchar_t c : text) line += (c == L'\r' || c == L'\n') ? L' ' : c;
  int size = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), bytes.data(), size, nullptr, nullptr);
  std::printf("%s\n", bytes.c_str());
}

std::wstring text_of(HWND window) {
  auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(wcslen(text.c_str()));
  return text;
}

bool print_list_items(HWND list) {
  DWORD process_id = 0;
  GetWindowThreadProcessId(list, &process_id);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process_id);
  if (process == nullptr) return false;
  constexpr std::size_t chars = 1024;
  auto* remote = static_cast<char*>(
      VirtualAllocEx(process, nullptr, sizeof(LVITEMW) + chars * sizeof(wchar_t), MEM_COMMIT, PAGE_READWRITE));
  bool read = remote != nullptr;
  auto count = read ? SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) : 0;
  for (LRESULT i = 0; read && i < count; ++i) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(i);
    item.pszText = reinterpret_cast<wchar_t*>(remote + sizeof item);
    item.cchTextMax = chars;
    std::vector<wchar_t> text(chars, L'\0');
    read = WriteProcessMemory(process, remote, &item, sizeof item, nullptr) &&
           SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(remote)) >= 0 &&
           ReadProcessMemory(process, remote + sizeof item, text.data(), chars * sizeof(wchar_t), nullptr);
    text.back() = L'\0';
    if (read) print(text.data());
  }
  if (remote != nullptr) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  return read;
}

struct Search {
  const wchar_t* title;
  HWND found;
};

BOOL CALLBACK look_at(HWND window, LPARAM search) {
  auto* s = reinterpret_cast<Search*>(search);
  if (IsWindowVisible(window) && text_of(window).rfind(s->title, 0) == 0) {
    s->found = window;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK print_control(HWND control, LPARAM all_read) {
  wchar_t name[64] = {};
  GetClassNameW(control, name, 64);
  if (wcscmp(name, WC_LISTVIEWW) == 0) {
    if (!print_list_items(control)) *reinterpret_cast<bool*>(all_read) = false;
  } else if (IsWindowVisible(control)) {
    std::wstring text = text_of(control);
    // (a picture's control holds its resource's number, after 0xFFFF)
    if (!text.empty() && text[0] != 0xFFFF) print(text);
  }
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fputs("usage: window_texts TITLE\n", stderr);
    return 100;
  }
  Search search{argv[1], nullptr};
  for (int i = 0; i < 300 && search.found == nullptr; ++i) {
    EnumWindows(look_at, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr) Sleep(100);
  }
  HWND window = search.found;
  if (window == nullptr) {
    std::fputs("window_texts: no such window\n", stderr);
    return 100;
  }
  bool all_read = true;
  EnumChildWindows(window, print_control, reinterpret_cast<LPARAM>(&all_read));
  if (!all_read) {
    std::fprintf(stderr, "window_texts: cannot read a list's items (error %lu)\n", GetLastError());
    return 100;
  }
  return 0;
}

// The Windows half of native_file.h.

#include <io.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <system_error>
#include <utility>

#include "savefile/file_error.h"
#include "savefile/file_progress.h"
#include "savefile/native_file.h"
#include "savefile/native_file_p.h"

namespace pocken::native_file {
namespace {

namespace fs = std::filesystem;

// The system's English text for error, in UTF-8, or its own language where it has no
// English one.
std::string WindowsText(DWORD error) {
  constexpr DWORD kFlags =
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  wchar_t* text = nullptr;
  DWORD length =
      FormatMessageW(kFlags, nullptr, error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                     reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  if (length == 0) {
    length = FormatMessageW(kFlags, nullptr, error, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  }
  if (length == 0) return "Error " + std::to_string(error);
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), utf8.data(), size, nullptr,
                      nullptr);
  LocalFree(text);
  return utf8;
}

[[noreturn]] void Fail(FileStep step, DWORD error = GetLastError()) {
  FailFile(step, WindowsText(error));
}

// Owns a file handle.
class Handle {
 public:
  explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  ~Handle() {
    if (*this) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(Handle&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }

  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }
  bool Close() { return CloseHandle(release()) != 0; }

 private:
  HANDLE handle_;
};

// Sharing with nobody: while another program holds the file, it cannot be opened.
HANDLE OpenExclusive(const fs::path& file, DWORD access, DWORD disposition, DWORD attributes) {
  Asking(FileCall::kOpen);
  return CreateFileW(file.c_str(), access, 0, nullptr, disposition, attributes, nullptr);
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD part = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD put = 0;
    Asking(FileCall::kWrite);
    if (!WriteFile(file, bytes.data(), part, &put, nullptr)) return false;
    bytes.remove_prefix(put);
  }
  return true;
}

void RefuseIrregular(HANDLE file, FileStep step) {
  if (GetFileType(file) != FILE_TYPE_DISK) FailFile(step, kNotRegular);
}

// A temporary that a save made goes with it, however the save ends, unless it is kept.
class RemovedUnlessKept {
 public:
  explicit RemovedUnlessKept(fs::path file) : file_(std::move(file)) {}
  ~RemovedUnlessKept() {
    if (!kept_) DeleteFileW(file_.c_str());
  }
  RemovedUnlessKept(const RemovedUnlessKept&) = delete;
  RemovedUnlessKept& operator=(const RemovedUnlessKept&) = delete;

  void Keep() { kept_ = true; }

 private:
  fs::path file_;
  bool kept_ = false;
};

// The attributes a saved file takes over from the old one; read-only it cannot be, or the
// save would have been refused.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN |
                                  FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

bool Flush(HANDLE file) {
  Asking(FileCall::kFlush);
  return FlushFileBuffers(file) != 0;
}

void RewriteInPlace(Handle& file, std::string_view bytes) {
  Asking(FileCall::kWrite);
  BeginningToChange();
  const bool written = SetFilePointerEx(file.get(), LARGE_INTEGER{}, nullptr, FILE_BEGIN) &&
                       WriteAll(file.get(), bytes) && SetEndOfFile(file.get()) && Flush(file.get());
  if (!written) Fail(FileStep::kWrite);
  if (!file.Close()) Fail(FileStep::kWrite);
}

// Puts the finished temporary in the place of file; 0, or the error. Over an old file,
// Windows' own replace keeps that file's security descriptor, attributes and streams; a new
// file is moved into place. Where the replace removed the old file but could not rename
// the new one, a move finishes it.
DWORD PutInPlace(const fs::path& temporary, const fs::path& file, bool replacing) {
  if (replacing) {
    // Full paths: wine's replace takes the folder for a name of its own from the path.
    std::error_code unknown;
    const fs::path replaced = fs::absolute(file, unknown);
    const fs::path replacement = fs::absolute(temporary, unknown);
    if (!unknown &&
        ReplaceFileW(replaced.c_str(), replacement.c_str(), nullptr, 0, nullptr, nullptr)) {
      return 0;
    }
    if (!unknown && GetLastError() != ERROR_UNABLE_TO_MOVE_REPLACEMENT) return GetLastError();
  }
  constexpr DWORD kMove = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
  return MoveFileExW(temporary.c_str(), file.c_str(), kMove) ? 0 : GetLastError();
}

}  // namespace

void KeepFileSizeLimitAnError() {}

bool SyncToDisk(std::FILE* file) {
  return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)))) != 0;
}

InputFile::InputFile(const fs::path& file) {
  Handle handle(OpenExclusive(file, GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
  if (!handle) Fail(FileStep::kOpen);
  RefuseIrregular(handle.get(), FileStep::kOpen);
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(handle.get(), &size)) Fail(FileStep::kOpen);
  size_ = static_cast<std::uint64_t>(size.QuadPart);
  handle_ = reinterpret_cast<std::intptr_t>(handle.release());
}

InputFile::~InputFile() {
  CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

std::size_t InputFile::Read(char* into, std::size_t count) {
  std::size_t given = 0;
  while (given < count) {
    const DWORD part = static_cast<DWORD>(std::min<std::size_t>(count - given, 1u << 30));
    DWORD got = 0;
    Asking(FileCall::kRead);
    if (!ReadFile(reinterpret_cast<HANDLE>(handle_), into + given, part, &got, nullptr)) {
      Fail(FileStep::kRead);
    }
    if (got == 0) break;
    given += got;
  }
  return given;
}

void ReplaceContents(const fs::path& file, std::string_view bytes) {
  const fs::path folder = FolderOf(file);

  // Opening the old file for writing asks what a plain create would ask: may it be written,
  // and does no other program hold it?
  Handle old(OpenExclusive(file, GENERIC_WRITE, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
  if (!old && GetLastError() != ERROR_FILE_NOT_FOUND) Fail(FileStep::kCreate);
  DWORD attributes = FILE_ATTRIBUTE_NORMAL;
  if (old) {
    RefuseIrregular(old.get(), FileStep::kCreate);
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(old.get(), &information)) Fail(FileStep::kCreate);
    // A replace could not write through the file's other names.
    if (information.nNumberOfLinks != 1) return RewriteInPlace(old, bytes);
    if (information.dwFileAttributes & kKeptAttributes) {
      attributes = information.dwFileAttributes & kKeptAttributes;
    }
  }

  fs::path temporaryPath;
  Handle temporary;
  for (int attempt = 0; attempt < 16 && !temporary; ++attempt) {
    temporaryPath = folder / FreshName();
    temporary = Handle(OpenExclusive(temporaryPath, GENERIC_WRITE, CREATE_NEW, attributes));
    if (!temporary && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  // Where no replacement can be made beside it, whatever the reason, the old file is
  // rewritten.
  if (!temporary && old) return RewriteInPlace(old, bytes);
  if (!temporary) Fail(FileStep::kCreate);
  RemovedUnlessKept made(temporaryPath);

  const bool written = WriteAll(temporary.get(), bytes) && Flush(temporary.get());
  const DWORD writeError = GetLastError();
  const bool closed = temporary.Close();
  const DWORD closeError = GetLastError();
  const bool replacing = static_cast<bool>(old);
  if (written && closed) {
    Asking(FileCall::kWrite);
    BeginningToChange();
  }
  old = Handle();
  const DWORD moveError = written && closed ? PutInPlace(temporaryPath, file, replacing) : 0;
  // The temporary goes, unless it was moved into place, or a replace removed the old file
  // and it is all that is left.
  const bool onlyCopy =
      replacing && moveError != 0 && GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES;
  if ((written && closed && moveError == 0) || onlyCopy) made.Keep();
  if (!written) Fail(FileStep::kWrite, writeError);
  if (!closed) Fail(FileStep::kWrite, closeError);
  if (moveError != 0) Fail(FileStep::kCreate, moveError);
}

}  // namespace pocken::native_file

// TEMPORARY link placeholder until the files service lands; delete with the real code.
#include "runtime/files/files.h"
#include "runtime/files/prefs.h"
namespace runtime {
int32_t OpenFileForReading(int32_t, const char*) { return 0; }
int32_t OpenFileForUpdate(int32_t, const char*) { return 0; }
int64_t OpenFileLength(int32_t) { return -1; }
int32_t SeekFile(int32_t, int64_t) { return 0; }
int32_t ReadFileBytes(int32_t, void*, int32_t) { return 0; }
int32_t WriteFileBytes(int32_t, const void*, int32_t) { return 0; }
void CloseFileNumber(int32_t) {}
void CloseAllFiles() {}
int32_t ListDirectory(int32_t, const char*, const char*) { return 0; }
int32_t NextDirEntry(int32_t) { return 0; }
std::string DirEntryName(int32_t) { return {}; }
int32_t OpenPrefs(const char*) { return 0; }
int32_t OpenPrefsFromMemory(const uint8_t*, size_t) { return 0; }
std::string ReadPrefString(const char*, const char* d) { return d ? d : ""; }
void ClosePrefs() {}
}  // namespace runtime

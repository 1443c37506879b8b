// File names reach the file system through here. The game holds its file names as bytes of
// the Korean code page (CP949); they are converted to UTF-8 (platform/files.cpp), or on
// Windows to UTF-16 for the wide file calls (platform/windows/win_files.cpp), so that the
// files carry their Korean names whatever the system's language.
#pragma once

#include <cstdio>

// fopen with a CP949 file name.
std::FILE* PlatformOpenFile(const char* name, const char* mode);

// remove with a CP949 file name; 0 on success, as remove.
int PlatformRemoveFile(const char* name);

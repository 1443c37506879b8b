// File names reach the file system through here. The game holds its file names as bytes of
// the Korean code page (CP949); on Windows they go to the ANSI file calls as they are,
// elsewhere they are converted to UTF-8 so that the files carry their Korean names.
#pragma once

#include <cstdio>

// fopen with a CP949 file name.
std::FILE* PlatformOpenFile(const char* name, const char* mode);

// remove with a CP949 file name; 0 on success, as remove.
int PlatformRemoveFile(const char* name);

// The report file "보고서.txt": one line per message, CP949, CR LF, written line by line.
#pragma once

#include "platform/win32.h"

// The report's name in the working directory, in CP949.
extern const char ReportFileName[];

void LogLine(const char* text);
unsigned char LogStatus(unsigned char result, const char* text);
unsigned char LogPrintf(unsigned char result, const char* format, ...) PRINTF_LIKE(2, 3);
bool FileExists(const char* path);

// Ends a CP949 text after at most limit bytes, never inside a two-byte character.
void CutAtCharacter(char* text, int limit);

// The report file "보고서.txt": one line per message, CP949, CR LF. The file stays open from
// the first line to CloseReport and each line goes to it whole in one write, so nothing is
// held back in a buffer and a killed run keeps every line written before.
#pragma once

#include "platform/win32.h"

// The report's name in the working directory, in CP949.
extern const char ReportFileName[];

void LogLine(const char* text);
unsigned char LogStatus(unsigned char result, const char* text);
unsigned char LogPrintf(unsigned char result, const char* format, ...) PRINTF_LIKE(2, 3);
// The line of a file that is there but that the system would not open, with the system's
// reason; said where the file's loader says that a file is missing, and with the same result.
void LogCannotOpen(const char* name);
// True when path names a regular file that can be opened for reading.
bool FileExists(const char* path);

// Removes a report left over from an earlier run (a file or a link, never a directory) and
// starts the report anew, empty.
void StartReport();
// Closes the report; a later line opens it again and appends.
void CloseReport();
// False once a line could not be written or the report could not be opened, which has then
// been said once on standard error. CloseReport does not change it; StartReport clears it.
bool ReportComplete();
// Puts the report service back to its start values: closed, nothing lost.
void ReportReset();

// Ends a CP949 text after at most limit bytes, never inside a two-byte character.
void CutAtCharacter(char* text, int limit);

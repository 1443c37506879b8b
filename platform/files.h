// File names reach the file system through here. The game holds its file names as bytes of
// the Korean code page (CP949); they are converted to UTF-8 (platform/files.cpp), or on Windows
// to UTF-16 for the wide file calls (platform/windows/win_files.cpp), so that the files carry
// their Korean names whatever the system's language.
//
// Every file the game or the platform reads is opened with PlatformOpenForReading, and the
// report is written through a PlatformOutput. Both are safe against what a careless or hostile
// user may leave under a file's name: nothing here ever waits on a FIFO or a device, reads a
// directory, or writes through a symbolic link.
#pragma once

#include <cstddef>
#include <cstdio>

// What opening a file for reading found under its name.
enum FileOpenResult {
    // A regular file (on Windows: a disk file), now open for reading.
    FILE_OPENED,
    // Nothing of that name (also a link to nowhere).
    FILE_MISSING,
    // Something other than a regular file: a directory, a FIFO, a socket or a device.
    FILE_NOT_REGULAR,
    // The system would not open it for another reason than that nothing is there (no right
    // to read it, too many open files, a loop of links), with PlatformFileError saying why.
    FILE_UNOPENABLE,
};

// Opens name for binary reading without waiting, whatever stands under the name, and checks
// that it is a regular file before anything is read from it. Symbolic links to a regular
// file are followed. *file is set to a stream in blocking mode only for FILE_OPENED (the
// caller closes it with fclose) and to null otherwise.
FileOpenResult PlatformOpenForReading(const char* name, std::FILE** file);

// A file the report is written to; opened by PlatformOpenOutput, closed by
// PlatformCloseOutput.
struct PlatformOutput;

// Opens name in the working directory for writing. With fresh the file is empty afterwards
// (created, or an existing regular file cut to nothing); otherwise what it holds is kept and
// every write goes to its end. Never creates or opens anything through a symbolic link, and
// never writes into a FIFO, device or directory, or a regular file with more than one name.
// Null when the file cannot be opened, with PlatformFileError saying why. (A program that
// writes its report ignores SIGXFSZ from its start, so that a file-size limit shows as a
// failed write instead of ending it.)
PlatformOutput* PlatformOpenOutput(const char* name, bool fresh);

// Appends size bytes at the end of the file with one system call where the system takes them
// whole. False when they could not all be written (a full disk, a file-size limit, an I/O
// error), with PlatformFileError saying why.
bool PlatformWriteOutput(PlatformOutput* output, const char* bytes, std::size_t size);

// The size of the file now, or -1 where the system cannot tell.
long long PlatformOutputSize(PlatformOutput* output);

// Cuts the file back to size bytes, so that what a failed write left of a line goes again.
// Leaves the reason of the failure that came before it to PlatformFileError.
void PlatformCutOutput(PlatformOutput* output, long long size);

// Closes the file; null is allowed and does nothing.
void PlatformCloseOutput(PlatformOutput* output);

// Removes name if it is a regular file or a symbolic link (the link itself, never its
// target); a directory or anything else of that name is left alone. True when nothing of
// that name is left that could be taken for the file.
bool PlatformRemoveFile(const char* name);

// A short English text of why the last of these calls failed, for a message to a person.
const char* PlatformFileError();

// Opens /dev/null on each of the standard descriptors 0, 1 and 2 that is closed, so that a
// program started with them closed does not give them to its report or its display
// connection. Called first thing at start-up, before anything else is opened.
void PlatformOpenStandardDescriptors();

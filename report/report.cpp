#include "report/report.h"

#include "platform/files.h"

#include <cstdarg>
#include <cstdio>

const char ReportFileName[] = "보고서.txt";

namespace {

// Messages are formatted whole up to this size, so that no line of a file name loses its
// figures; beyond it a message is cut, never in the middle of a two-byte character.
constexpr int MESSAGE_BUFFER_SIZE = 1024;

PlatformOutput* Report;
bool ReportFailed;

// A line is written with one call when it fits here; longer texts go in several.
constexpr int LINE_BUFFER_BYTES = 2 * MESSAGE_BUFFER_SIZE + 2;

void ReportFailure(const char* what) {
    if (!ReportFailed) {
        std::fprintf(stderr, "Tevrolin: the report file %s (%s); the report is incomplete.\n", what,
                     PlatformFileError());
    }
    ReportFailed = true;
}

bool OpenReport(bool fresh) {
    if (Report == nullptr) {
        Report = PlatformOpenOutput(ReportFileName, fresh);
        if (Report == nullptr) {
            ReportFailure("cannot be opened for writing");
        }
    }
    return Report != nullptr;
}

} // namespace

void CutAtCharacter(char* text, int limit) {
    int i = 0;
    while (i < limit) {
        bool lead = (static_cast<unsigned char>(text[i]) & 0x80) != 0;
        if (lead && i + 1 >= limit) {
            break;
        }
        i += lead ? 2 : 1;
    }
    text[i] = '\0';
}

// CR LF are written here, so the file is the same on every system.
void LogLine(const char* text) {
    if (!OpenReport(false)) {
        return;
    }
    char line[LINE_BUFFER_BYTES];
    int length = 0;
    bool written = true;
    for (const char* p = text;; ++p) {
        if (length > LINE_BUFFER_BYTES - 2) {
            written = written && PlatformWriteOutput(Report, line, std::size_t(length));
            length = 0;
        }
        if (*p == '\0') {
            break;
        }
        if (*p == '\n') {
            line[length++] = '\r';
        }
        line[length++] = *p;
    }
    line[length++] = '\r';
    line[length++] = '\n';
    written = written && PlatformWriteOutput(Report, line, std::size_t(length));
    if (!written) {
        ReportFailure("could not be written to");
    }
}

void StartReport() {
    CloseReport();
    ReportFailed = false;
    PlatformRemoveFile(ReportFileName);
    OpenReport(true);
}

void CloseReport() {
    PlatformCloseOutput(Report);
    Report = nullptr;
}

bool ReportComplete() {
    return !ReportFailed;
}

void ReportReset() {
    CloseReport();
    ReportFailed = false;
}

unsigned char LogStatus(unsigned char result, const char* text) {
    LogLine(text);
    return result;
}

unsigned char LogPrintf(unsigned char result, const char* format, ...) {
    char message[MESSAGE_BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    if (length < 0) {
        message[0] = '\0';
    } else if (length >= MESSAGE_BUFFER_SIZE) {
        CutAtCharacter(message, MESSAGE_BUFFER_SIZE - 1);
    }
    LogLine(message);
    return result;
}

bool FileExists(const char* path) {
    std::FILE* file = nullptr;
    if (PlatformOpenForReading(path, &file) != FILE_OPENED) {
        return false;
    }
    std::fclose(file);
    return true;
}

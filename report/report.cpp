#include "report/report.h"

#include "platform/cp949.h"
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

// A line is written with one call when it fits here (every byte of a message may become the
// four of "\xNN"); longer texts go in several.
constexpr int LINE_BUFFER_BYTES = 4 * MESSAGE_BUFFER_SIZE + 2;

void ReportFailure(const char* what) {
    if (!ReportFailed) {
        std::fprintf(stderr, "tevrolin: the report file %s (%s); the report is incomplete.\n", what,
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

namespace {

// A byte that a terminal or a CP949 decoder could take for something else than a letter.
bool Unprintable(unsigned char c) {
    return c >= 0x80 || (c < 0x20 && c != '\t') || c == 0x7F;
}

// Appends the bytes the character at *p stands for in the report, moving p past it: a CP949
// character as it is, and a control byte or a byte that starts no CP949 character as \xNN,
// so that every report decodes whole and shows nothing a terminal would act on.
int AppendCharacter(char* line, int length, const char*& p) {
    unsigned char c = static_cast<unsigned char>(*p++);
    if (c >= 0x80 && *p != '\0' && Cp949DecodePair(c, static_cast<unsigned char>(*p)) != 0) {
        line[length++] = static_cast<char>(c);
        line[length++] = *p++;
    } else if (c == '\n') {
        line[length++] = '\r';
        line[length++] = '\n';
    } else if (Unprintable(c)) {
        static const char digits[] = "0123456789ABCDEF";
        line[length++] = '\\';
        line[length++] = 'x';
        line[length++] = digits[c >> 4];
        line[length++] = digits[c & 0xF];
    } else {
        line[length++] = static_cast<char>(c);
    }
    return length;
}

} // namespace

// CR LF are written here, so the file is the same on every system. A line that cannot be
// written whole (the disk filled in the middle of it) is cut off again, so the report holds
// only whole lines and never ends inside a character.
void LogLine(const char* text) {
    if (!OpenReport(false)) {
        return;
    }
    long long start = PlatformOutputSize(Report);
    char line[LINE_BUFFER_BYTES];
    int length = 0;
    bool written = true;
    for (const char* p = text; *p != '\0';) {
        if (length > LINE_BUFFER_BYTES - 6) {
            written = written && PlatformWriteOutput(Report, line, std::size_t(length));
            length = 0;
        }
        length = AppendCharacter(line, length, p);
    }
    line[length++] = '\r';
    line[length++] = '\n';
    written = written && PlatformWriteOutput(Report, line, std::size_t(length));
    if (!written) {
        ReportFailure("could not be written to");
        if (start >= 0) {
            PlatformCutOutput(Report, start);
        }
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

void LogCannotOpen(const char* name) {
    char reason[128];
    std::snprintf(reason, sizeof reason, "%s", PlatformFileError());
    LogPrintf(1, "%s 파일을 열 수 없습니다 (%s).", name, reason);
}

bool FileExists(const char* path) {
    std::FILE* file = nullptr;
    if (PlatformOpenForReading(path, &file) != FILE_OPENED) {
        return false;
    }
    std::fclose(file);
    return true;
}

#include "report/report.h"

#include "platform/files.h"

#include <cstdarg>
#include <cstdio>

const char ReportFileName[] = "보고서.txt";

namespace {

// Messages are formatted whole up to this size, so that no line of a file name loses its
// figures; beyond it a message is cut, never in the middle of a two-byte character.
constexpr int MESSAGE_BUFFER_SIZE = 1024;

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

// Binary mode with CR LF written here keeps the file identical on every system.
void LogLine(const char* text) {
    std::FILE* file = PlatformOpenFile(ReportFileName, "ab");
    if (file == nullptr) {
        return;
    }
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\n') {
            std::fputc('\r', file);
        }
        std::fputc(*p, file);
    }
    std::fputs("\r\n", file);
    std::fclose(file);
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
    std::FILE* file = PlatformOpenFile(path, "rb");
    if (file == nullptr) {
        return false;
    }
    std::fclose(file);
    return true;
}

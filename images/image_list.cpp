#include "images/image_store.h"
#include "platform/files.h"
#include "report/report.h"

#include <cstdio>

bool ReadTextLine(std::FILE* stream, char* buffer, bool* tooLong) {
    if (tooLong != nullptr) {
        *tooLong = false;
    }
    long start = std::ftell(stream);
    if (start < 0 || std::fseek(stream, 0, SEEK_END) != 0) {
        return true;
    }
    long size = std::ftell(stream);
    if (size < 0 || std::fseek(stream, start, SEEK_SET) != 0) {
        return true;
    }
    long read = 0;
    for (;;) {
        int c = std::fgetc(stream);
        // Bytes beyond the buffer are still read, so the next call starts on the next line.
        if (read < LINE_BUFFER_SIZE - 1) {
            buffer[read] = static_cast<char>(c & 0xFF);
        } else if (tooLong != nullptr) {
            *tooLong = true;
        }
        ++read;
        if (c == '\r') {
            std::fgetc(stream);
            buffer[read < LINE_BUFFER_SIZE ? read : LINE_BUFFER_SIZE - 1] = '\0';
            break;
        }
        // A stream that ends before its measured size (a read error) ends the list too.
        if (c == EOF || start + read >= size) {
            buffer[read < LINE_BUFFER_SIZE ? read : LINE_BUFFER_SIZE - 1] = '\0';
            return true;
        }
    }
    return start + read >= size;
}

void LoadImageList(const char* path) {
    std::FILE* file = PlatformOpenFile(path, "rb");
    if (file == nullptr) {
        LogPrintf(1, "이미지 목록파일 %s가 없습니다.", path);
        return;
    }
    char line[LINE_BUFFER_SIZE];
    char name[LINE_BUFFER_SIZE] = "";
    int page = 0;
    int lineNumber = 1;
    bool tooLong = false;
    // Page and name carry over: a field a line does not give keeps the line above's value.
    for (; !ReadTextLine(file, line, &tooLong); ++lineNumber) {
        if (tooLong) {
            LogPrintf(1, "이미지 목록파일 %s의 %d번째 줄이 %d글자보다 길어 건너뜁니다.", path,
                      lineNumber, LINE_BUFFER_SIZE - 2);
            continue;
        }
        std::sscanf(line, "%d %99s", &page, name);
        if (name[0] == '\0') {
            LogPrintf(1, "이미지 목록파일 %s의 %d번째 줄에 이미지 파일 이름이 없습니다.", path,
                      lineNumber);
            continue;
        }
        LoadAniFile(page, name);
    }
    std::fclose(file);
    LogPrintf(0, "이미지 목록파일 %s로드", path);
}

/*
 * Reads a text list of page numbers and file names and loads each named ANI file into its page.
 * StartTextReader measures the file and sets how much of it counts, NextTextByte hands out bytes
 * from a block, ReadTextLine gathers them into lines, and LoadImageList parses a line and calls
 * LoadAniFile while the list is still open. StartTextReader must come before the first
 * ReadTextLine. A read error looks like the end of the file to ReadTextLine; only the reader's
 * failed flag, checked after the loop, tells them apart.
 */
#include "images/image_store.h"
#include "platform/files.h"
#include "report/report.h"

#include <cstdio>
#include <cstring>

namespace {

TextReader ListReader;

// The end of the file (or a read error, which sets failed) reads as EOF.
int NextTextByte(TextReader& reader) {
    if (reader.position >= reader.size) {
        return EOF;
    }
    if (reader.next == reader.length) {
        // The last block asks only for what is left up to size: 5000 bytes are read as 4096 and
        // then 904.
        long left = reader.size - reader.position;
        std::size_t want =
            left < long(sizeof reader.block) ? std::size_t(left) : sizeof reader.block;
        reader.length = static_cast<int>(std::fread(reader.block, 1, want, reader.file));
        reader.next = 0;
        // position is still below size here, so reading nothing means an error or a file that has
        // become shorter, not the normal end.
        if (reader.length == 0) {
            reader.failed = true;
            return EOF;
        }
    }
    ++reader.position;
    return reader.block[reader.next++];
}

} // namespace

bool StartTextReader(TextReader& reader, std::FILE* file, long limit, bool* cut) {
    reader.file = file;
    reader.position = 0;
    reader.failed = false;
    reader.length = 0;
    reader.next = 0;
    // With size 0, a reader whose file cannot be measured gives EOF at once.
    reader.size = 0;
    *cut = false;
    long start = std::ftell(file);
    if (start < 0 || std::fseek(file, 0, SEEK_END) != 0) {
        return false;
    }
    long end = std::ftell(file);
    if (end < 0 || std::fseek(file, start, SEEK_SET) != 0) {
        return false;
    }
    reader.size = end - start;
    if (reader.size > limit) {
        reader.size = limit;
        *cut = true;
    }
    return true;
}

bool ReadTextLine(TextReader& reader, char* buffer, bool* tooLong) {
    if (tooLong != nullptr) {
        *tooLong = false;
    }
    int stored = 0;
    for (;;) {
        int c = NextTextByte(reader);
        // Bytes beyond the buffer are still read, so the next call starts on the next line.
        if (stored < LINE_BUFFER_SIZE - 1) {
            // Indexes 0 to 98 take bytes and 99 is left for the NUL, so 98 characters and their CR
            // are the longest line that fits.
            buffer[stored] = static_cast<char>(c & 0xFF);
        } else if (tooLong != nullptr) {
            *tooLong = true;
        }
        ++stored;
        // The CR stays in the buffer: after 7 characters it lies at index 7 and the NUL at 8. An
        // LF without a CR does not end a line.
        int end = stored < LINE_BUFFER_SIZE ? stored : LINE_BUFFER_SIZE - 1;
        if (c == '\r') {
            // The LF behind the CR is not counted: a line is used only if a byte follows its CR.
            long afterCr = reader.position;
            NextTextByte(reader);
            buffer[end] = '\0';
            return afterCr >= reader.size;
        }
        // A last line without a CR ends here and counts as the end of the file, so it is not used.
        if (c == EOF || reader.position >= reader.size) {
            buffer[end] = '\0';
            return true;
        }
    }
}

void LoadImageList(const char* path) {
    std::FILE* file = nullptr;
    FileOpenResult opened = PlatformOpenForReading(path, &file);
    if (opened == FILE_UNOPENABLE) {
        LogCannotOpen(path);
        return;
    }
    if (opened != FILE_OPENED) {
        LogPrintf(1,
                  opened == FILE_MISSING ? "이미지 목록파일 %s가 없습니다."
                                         : "이미지 목록파일 %s는 파일이 아닙니다.",
                  path);
        return;
    }
    bool cut = false;
    if (!StartTextReader(ListReader, file, MAX_LIST_BYTES, &cut)) {
        std::fclose(file);
        LogPrintf(1, "이미지 목록파일 %s의 크기를 알 수 없어 읽지 않았습니다.", path);
        return;
    }
    if (cut) {
        LogPrintf(1, "이미지 목록파일 %s가 %ldbyte보다 커서 앞의 %ldbyte만 읽습니다.", path,
                  MAX_LIST_BYTES, MAX_LIST_BYTES);
    }
    char line[LINE_BUFFER_SIZE];
    char name[LINE_BUFFER_SIZE] = "";
    int page = 0;
    int lineNumber = 1;
    bool tooLong = false;
    // Page and name carry over: a field a line does not give keeps the line above's value.
    for (; !ReadTextLine(ListReader, line, &tooLong); ++lineNumber) {
        if (lineNumber > MAX_LIST_LINES) {
            LogPrintf(1, "이미지 목록파일 %s의 %d번째 줄부터는 읽지 않습니다.", path, lineNumber);
            break;
        }
        if (tooLong) {
            LogPrintf(1, "이미지 목록파일 %s의 %d번째 줄이 %d글자보다 길어 건너뜁니다.", path,
                      lineNumber, LINE_BUFFER_SIZE - 2);
            continue;
        }
        // %99s leaves room for the NUL and stops at the CR. A line holding only 7 loads the
        // previous name into page 7.
        std::sscanf(line, "%d %99s", &page, name);
        if (name[0] == '\0') {
            LogPrintf(1, "이미지 목록파일 %s의 %d번째 줄에 이미지 파일 이름이 없습니다.", path,
                      lineNumber);
            continue;
        }
        LoadAniFile(page, name);
    }
    std::fclose(file);
    if (ListReader.failed) {
        LogPrintf(1, "이미지 목록파일 %s를 %ldbyte에서 더 읽지 못했습니다.", path,
                  ListReader.position);
        return;
    }
    LogPrintf(0, "이미지 목록파일 %s로드", path);
}

void ImageListReaderReset() {
    std::memset(&ListReader, 0, sizeof ListReader);
}

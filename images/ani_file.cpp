/*
 * Appends the frames of one ANI file to the sprite arena and enters their offsets in the frame
 * table of a page. LoadAniFile checks the page, the file and its signature, then LoadFrames calls
 * LoadFrame for one frame after another; each starts where the last one ended in the file, so the
 * order is fixed. ArenaUsed and PageFrameCount carry on from earlier files, so several files can
 * fill one page. A file that breaks off keeps the frames stored before the break.
 */
#include "images/image_store.h"
#include "platform/files.h"
#include "report/report.h"

#include <cstdio>
#include <cstring>

namespace {

const char ANI_SIGNATURE[] = "Quellbrand ANI FILE VER 2.0";
// The 27 characters and the NUL behind them, which the file must hold too.
constexpr int SIGNATURE_SIZE = 28;

// Put together lowest byte first, so the host's byte order does not matter; *value is written only
// when all four bytes were read.
bool ReadInt32(std::FILE* file, int* value) {
    unsigned char bytes[4];
    if (std::fread(bytes, 1, 4, file) != 4) {
        return false;
    }
    *value = static_cast<int>(
        static_cast<unsigned>(bytes[0]) | static_cast<unsigned>(bytes[1]) << 8 |
        static_cast<unsigned>(bytes[2]) << 16 | static_cast<unsigned>(bytes[3]) << 24);
    return true;
}

// Only the low 16 bits of a size field count, as a signed 16-bit value.
int Low16(int field) {
    // A field of 0xFFFF gives -1, which LoadFrame refuses as a size.
    return static_cast<short>(field & 0xFFFF);
}

bool SignatureMatches(std::FILE* file) {
    char signature[SIGNATURE_SIZE];
    if (std::fread(signature, 1, SIGNATURE_SIZE, file) != SIGNATURE_SIZE) {
        return false;
    }
    return std::memcmp(signature, ANI_SIGNATURE, SIGNATURE_SIZE) == 0;
}

// Outcome of one frame: stored, skipped for want of room, or the end of the readable file.
enum FrameResult { FRAME_STORED, FRAME_NO_ROOM, FRAME_STOP };

// The frame's bytes go in behind the last frame. A frame the arena cannot hold is stepped
// over in the file, so the frames behind it are still read from their own sizes.
FrameResult LoadFrame(std::FILE* file, int page, const char* name, int index) {
    int widthField = 0;
    int heightField = 0;
    if (!ReadInt32(file, &widthField) || !ReadInt32(file, &heightField)) {
        LogPrintf(1, "이미지 파일 %s 가 %d번 프레임 앞에서 끝나 거기까지만 읽었습니다.", name,
                  index);
        return FRAME_STOP;
    }
    int width = Low16(widthField);
    int height = Low16(heightField);
    if (width < 0 || height < 0) {
        LogPrintf(1,
                  "이미지 파일 %s 의 %d번 프레임 크기 %d x %d 가 잘못되어 거기까지만 읽었습니다.",
                  name, index, width, height);
        return FRAME_STOP;
    }
    long pixels = static_cast<long>(width) * height;
    int offset = ArenaUsed;
    // The 4 is the header in front of the pixels. The sum must stay below ARENA_SIZE: at offset
    // 999000 a frame of 995 pixels fits and one of 996 does not.
    if (offset + 4 + pixels >= ARENA_SIZE) {
        // The skipped frame still takes a table entry, so the frames behind it keep their numbers.
        FrameTable[page][PageFrameCount[page]] = offset;
        ++PageFrameCount[page];
        LogPrintf(
            1, "이미지 파일 %s 의 %d번 프레임(%d x %d)은 남은 %dbyte에 들어가지 않아 건너뜁니다.",
            name, index, width, height, ARENA_SIZE - offset);
        std::fseek(file, pixels, SEEK_CUR);
        return FRAME_NO_ROOM;
    }
    unsigned char* frame = SpriteArena + offset;
    if (std::fread(frame + 4, 1, static_cast<std::size_t>(pixels), file) !=
        static_cast<std::size_t>(pixels)) {
        // Whatever part of the frame was read goes again, so the free arena stays zero.
        std::memset(frame + 4, 0, static_cast<std::size_t>(pixels));
        LogPrintf(1, "이미지 파일 %s 가 %d번 프레임 중간에서 끝나 거기까지만 읽었습니다.", name,
                  index);
        return FRAME_STOP;
    }
    // Stored as DrawClipped reads it, low byte first: 32 x 20 becomes 32, 0, 20, 0. Written only
    // once all pixels are in, so a broken frame leaves no header.
    unsigned header = static_cast<unsigned>(widthField & 0xFFFF) |
                      static_cast<unsigned>(heightField & 0xFFFF) << 16;
    frame[0] = static_cast<unsigned char>(header);
    frame[1] = static_cast<unsigned char>(header >> 8);
    frame[2] = static_cast<unsigned char>(header >> 16);
    frame[3] = static_cast<unsigned char>(header >> 24);
    FrameTable[page][PageFrameCount[page]] = offset;
    ++PageFrameCount[page];
    // A 32 x 20 frame at offset 100 takes 4 + 640 bytes and leaves ArenaUsed at 744.
    ArenaUsed = offset + 4 + static_cast<int>(pixels);
    return FRAME_STORED;
}

void LoadFrames(std::FILE* file, int page, const char* name, int count) {
    for (int index = 0; index < count; ++index) {
        // Tested before each frame because LoadFrame writes at PageFrameCount[page] without a
        // check of its own.
        if (PageFrameCount[page] >= FRAMES_PER_PAGE) {
            LogPrintf(1, "%d 페이지에 프레임이 %d개를 넘어 %s 의 %d번 프레임부터는 읽지 않습니다.",
                      page, FRAMES_PER_PAGE, name, index);
            return;
        }
        if (LoadFrame(file, page, name, index) == FRAME_STOP) {
            return;
        }
    }
}

} // namespace

void LoadAniFile(int page, const char* name) {
    if (page < 0 || page >= PAGE_COUNT) {
        LogPrintf(1, "이미지 파일 %s 의 페이지 %d 는 0에서 %d 사이가 아니어서 읽지 않습니다.", name,
                  page, PAGE_COUNT - 1);
        return;
    }
    std::FILE* file = nullptr;
    FileOpenResult opened = PlatformOpenForReading(name, &file);
    if (opened == FILE_UNOPENABLE) {
        LogCannotOpen(name);
        return;
    }
    if (opened != FILE_OPENED) {
        LogPrintf(1,
                  opened == FILE_MISSING ? "이미지 파일 %s 가 없습니다."
                                         : "이미지 파일 %s 는 파일이 아닙니다.",
                  name);
        return;
    }
    if (!SignatureMatches(file)) {
        std::fclose(file);
        LogPrintf(1, "이미지 파일 %s 의 서명이 ANI 파일 서명과 맞지 않습니다.", name);
        return;
    }
    // Stays 0 when the read fails, so LoadFrames loads nothing; a negative count does the same.
    int count = 0;
    if (!ReadInt32(file, &count)) {
        LogPrintf(1, "이미지 파일 %s 가 프레임 수 앞에서 끝납니다.", name);
    }
    LoadFrames(file, page, name, count);
    std::fclose(file);
    LogPrintf(0, "%d 페이지로 %d프레임 %s를 읽음\n\t%dbyte중 %dbyte사용 %dbyte남음", page, count,
              name, ARENA_SIZE, ArenaUsed, ARENA_SIZE - ArenaUsed);
}

/*
 * Reads the palette and the run-length coded pixels of one PCX picture. LoadPcx applies the
 * palette from the end of the file before it checks the arena for room, so a picture that does not
 * fit still gives its colours. The rows are decoded straight into the arena at BackgroundOffset,
 * with bytes from one shared Reader that LoadPcx sets up anew for each picture.
 */
#include "display/display.h"
#include "images/image_store.h"
#include "platform/files.h"
#include "report/report.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr long PCX_HEADER_SIZE = 128;

// The pixel data read in blocks; past the end of the file every byte reads as 255.
struct PcxReader {
    std::FILE* file;
    unsigned char block[4096];
    int length;
    int next;
    bool ended;
};

PcxReader Reader;

unsigned char NextByte(PcxReader& reader) {
    if (reader.next == reader.length) {
        reader.next = 0;
        reader.length =
            reader.ended
                ? 0
                : static_cast<int>(std::fread(reader.block, 1, sizeof reader.block, reader.file));
        // Once ended is set, no further fread is made and length and next stay 0, so every later
        // call comes back here.
        if (reader.length == 0) {
            reader.ended = true;
            return 255;
        }
    }
    return reader.block[reader.next++];
}

// A run that reaches past the row's end is cut there; the next byte starts the next row.
void DecodeRow(PcxReader& reader, unsigned char* row) {
    int column = 0;
    while (column < PCX_WIDTH) {
        unsigned char c = NextByte(reader);
        if (c < 192) {
            row[column++] = c;
            continue;
        }
        // The low six bits are the run's length: 197 followed by 7 gives five pixels of 7. A count
        // of 0 uses up its value byte and stores nothing; the row is still finished, since past
        // the file's end 255 means a run of 63.
        int count = c & 63;
        unsigned char value = NextByte(reader);
        if (count > PCX_WIDTH - column) {
            count = PCX_WIDTH - column;
        }
        std::memset(row + column, value, static_cast<std::size_t>(count));
        column += count;
    }
}

bool ReadPalette(std::FILE* file) {
    return std::fseek(file, -PCX_PALETTE_SIZE, SEEK_END) == 0 &&
           std::fread(PcxPalette, 1, PCX_PALETTE_SIZE, file) == PCX_PALETTE_SIZE;
}

} // namespace

void LoadPcx(const char* path) {
    std::FILE* file = nullptr;
    FileOpenResult opened = PlatformOpenForReading(path, &file);
    if (opened == FILE_UNOPENABLE) {
        LogCannotOpen(path);
        return;
    }
    if (opened != FILE_OPENED) {
        LogPrintf(1, opened == FILE_MISSING ? "%s파일이 없습니다." : "%s는 파일이 아닙니다.", path);
        return;
    }
    if (!ReadPalette(file)) {
        std::fclose(file);
        LogPrintf(1, "%s파일이 %dbyte보다 짧아 팔레트가 없으므로 읽지 않았습니다.", path,
                  PCX_PALETTE_SIZE);
        return;
    }
    // The palette is what the game needs of the picture, so it is applied first.
    ApplyPalette(PcxPalette);
    // At 640 x 480 the picture takes 307200 bytes, so it fits while ArenaUsed is at most 692800.
    if (ArenaUsed > ARENA_SIZE - PCX_PICTURE_SIZE) {
        std::fclose(file);
        LogPrintf(1, "%s파일의 그림은 남은 %dbyte에 들어가지 않아 팔레트만 썼습니다.", path,
                  ARENA_SIZE - ArenaUsed);
        return;
    }
    std::fseek(file, PCX_HEADER_SIZE, SEEK_SET);
    BackgroundOffset = ArenaUsed;
    Reader.file = file;
    // Equal length and next make the first NextByte fetch a block instead of using bytes left from
    // an earlier picture.
    Reader.length = 0;
    Reader.next = 0;
    Reader.ended = false;
    for (int y = 0; y < PCX_HEIGHT; ++y) {
        DecodeRow(Reader, SpriteArena + BackgroundOffset + y * PCX_WIDTH);
    }
    std::fclose(file);
    ArenaUsed += PCX_PICTURE_SIZE;
    if (Reader.ended) {
        LogPrintf(1, "%s파일이 그림 중간에 끝나 나머지를 255로 채웠습니다.", path);
    }
    LogPrintf(0, "%s파일을 읽었습니다.", path);
}

void PcxReaderReset() {
    std::memset(&Reader, 0, sizeof Reader);
}

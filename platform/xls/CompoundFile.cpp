/*
 * Writes one stream, given in parts, as a compound file with 512-byte sectors. The file holds the
 * header, then the stream from sector 0, one directory sector, the FAT sectors and the DIFAT
 * sectors. compoundLayout finds how many FAT and DIFAT sectors this needs. writeCompoundFile then
 * builds the header, directory, FAT and DIFAT in that sector order and writes them out in the same
 * order. A stream under 4096 bytes is padded to 4096, so it lies in ordinary sectors and the file
 * needs no mini stream or mini FAT.
 */
#include "platform/xls/CompoundFile.h"

#include "platform/system/Dateigrund.h"
#include "platform/xls/Bytes.h"

#include <algorithm>

namespace xls {

using namespace detail;

namespace {

constexpr quint32 FreeSect = 0xFFFFFFFF;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FatSect = 0xFFFFFFFD;
constexpr quint32 DifSect = 0xFFFFFFFC;
constexpr quint32 NoStream = 0xFFFFFFFF;
constexpr quint32 SectorSize = 512;
constexpr quint32 EntriesPerSector = SectorSize / 4;
constexpr quint32 HeaderDifatEntries = 109;
constexpr quint32 MiniStreamCutoff = 4096;

// Ceiling division: 10000 bytes at 512 per sector give 20, and zero bytes give zero sectors.
quint32 sectorsFor(quint64 bytes, quint64 per)
{
    return quint32((bytes + per - 1) / per);
}

// One 128-byte directory entry.
void directoryEntry(QByteArray& b, const QString& name, unsigned type, quint32 child, quint32 start, quint32 size)
{
    const qsizetype begin = b.size();
    for (const QChar c : name)
        u16(b, c.unicode());
    // Pads the UTF-16 name to its 64-byte field. The length field below counts the name's code
    // units plus a terminating zero, in bytes: "Root Entry" gives 22, and an empty name gives 0.
    b.append(64 - (b.size() - begin), '\0');
    u16(b, name.isEmpty() ? 0 : unsigned(name.size() + 1) * 2);
    u8(b, type);
    u8(b, 1);  // black
    u32(b, NoStream);
    u32(b, NoStream);
    u32(b, child);
    b.append(16 + 4 + 8 + 8, '\0');  // class id, state bits, creation and modification times
    u32(b, start);
    u32(b, size);
    u32(b, 0);
}

}  // namespace

CompoundLayout compoundLayout(quint64 streamSize)
{
    CompoundLayout l;
    // The stream always takes at least 8 sectors (4096 bytes), which matches the size recorded in
    // its directory entry.
    l.streamSectors = sectorsFor(std::max<quint64>(streamSize, MiniStreamCutoff), SectorSize);
    // The FAT covers itself and the DIFAT, so grow both until they cover every sector.
    for (;;) {
        // Each pass counts the stream, directory, FAT and DIFAT sectors. For a 10000-byte stream
        // there are 20 stream sectors. The first pass has 21 sectors, which need 1 FAT sector. The
        // second pass has 22, which still need 1, so the layout stays 20 + 1 + 1 + 0.
        const quint64 sectors = quint64(l.streamSectors) + 1 + l.fatSectors + l.difatSectors;
        const quint32 fat = sectorsFor(sectors, EntriesPerSector);
        // The header lists the first 109 FAT sectors and each DIFAT sector lists 127 more, so 200
        // FAT sectors need one DIFAT sector.
        const quint32 difat = fat > HeaderDifatEntries ? sectorsFor(fat - HeaderDifatEntries, EntriesPerSector - 1) : 0;
        if (fat == l.fatSectors && difat == l.difatSectors)
            return l;
        // The counts only grow, so the loop cannot swing between two layouts and ends on the first
        // pass that changes nothing.
        l.fatSectors = std::max(fat, l.fatSectors);
        l.difatSectors = std::max(difat, l.difatSectors);
    }
}

bool writeCompoundFile(QIODevice& out, const QString& streamName, const std::vector<QByteArray>& parts,
                       QString* error)
{
    quint64 streamSize = 0;
    for (const QByteArray& p : parts)
        streamSize += quint64(p.size());
    if (streamSize > 0x7FFFFFFFULL) {
        if (error)
            *error = QStringLiteral("Der Datenstrom ist zu groß für eine Excel-Datei.");
        return false;
    }
    const CompoundLayout l = compoundLayout(streamSize);
    const quint32 directorySector = l.streamSectors;
    const quint32 firstFat = directorySector + 1;
    const quint32 firstDifat = firstFat + l.fatSectors;

    QByteArray header;
    header.reserve(SectorSize);
    header.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(16, '\0');  // class id
    u16(header, 0x003E);      // minor version
    u16(header, 3);           // major version: 512-byte sectors
    u16(header, 0xFFFE);      // byte order
    u16(header, 9);           // sector shift
    u16(header, 6);           // mini sector shift
    header.append(6, '\0');
    u32(header, 0);  // directory sectors (always 0 in version 3)
    u32(header, l.fatSectors);
    u32(header, directorySector);
    u32(header, 0);  // transaction signature
    u32(header, MiniStreamCutoff);
    u32(header, EndOfChain);  // no mini FAT
    u32(header, 0);
    u32(header, l.difatSectors ? firstDifat : EndOfChain);
    u32(header, l.difatSectors);
    // The FAT sectors follow the directory sector, so slot i names sector firstFat + i, and slots
    // past the FAT count are free.
    for (quint32 i = 0; i < HeaderDifatEntries; ++i)
        u32(header, i < l.fatSectors ? firstFat + i : FreeSect);

    QByteArray directory;
    directory.reserve(SectorSize);
    directoryEntry(directory, QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0);
    // Because the recorded size is at least the cutoff, readers look for the stream in ordinary
    // sectors from sector 0, not in a mini stream.
    directoryEntry(directory, streamName, 2, NoStream, 0, quint32(std::max<quint64>(streamSize, MiniStreamCutoff)));
    // Two unused entries fill the 512-byte directory sector (4 × 128 bytes).
    directoryEntry(directory, QString(), 0, NoStream, 0, 0);
    directoryEntry(directory, QString(), 0, NoStream, 0, 0);

    QByteArray fat;
    fat.reserve(qsizetype(l.fatSectors) * SectorSize);
    // FAT entries follow the sector order: each stream sector points to the next one and the last
    // ends the chain. The rest of the last FAT sector is filled with 0xFF bytes, which mark free
    // sectors.
    for (quint32 s = 0; s < l.streamSectors; ++s)
        u32(fat, s + 1 < l.streamSectors ? s + 1 : EndOfChain);
    u32(fat, EndOfChain);  // the directory
    for (quint32 s = 0; s < l.fatSectors; ++s)
        u32(fat, FatSect);
    for (quint32 s = 0; s < l.difatSectors; ++s)
        u32(fat, DifSect);
    fat.append(qsizetype(l.fatSectors) * SectorSize - fat.size(), '\xFF');

    // Each DIFAT sector lists the next 127 FAT sectors and then the next DIFAT sector.
    QByteArray difat;
    // The header has already listed FAT sectors 0 to 108, so the DIFAT continues with index 109.
    quint32 listed = HeaderDifatEntries;
    for (quint32 d = 0; d < l.difatSectors; ++d) {
        for (quint32 i = 0; i < EntriesPerSector - 1; ++i, ++listed)
            u32(difat, listed < l.fatSectors ? firstFat + listed : FreeSect);
        u32(difat, d + 1 < l.difatSectors ? firstDifat + d + 1 : EndOfChain);
    }

    // The writes follow the sector numbering. The first failed write returns false at once, with
    // error handed to ganzSchreiben, and does not undo what was already written.
    if (!sys::ganzSchreiben(out, header, error))
        return false;
    for (const QByteArray& p : parts)
        if (!sys::ganzSchreiben(out, p, error))
            return false;
    // Zero bytes fill the stream up to whole sectors: a 10000-byte stream gets 240, and an empty
    // stream gets 4096.
    const QByteArray padding(qsizetype(quint64(l.streamSectors) * SectorSize - streamSize), '\0');
    return sys::ganzSchreiben(out, padding, error) && sys::ganzSchreiben(out, directory, error)
           && sys::ganzSchreiben(out, fat, error) && sys::ganzSchreiben(out, difat, error);
}

}  // namespace xls

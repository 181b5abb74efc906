/*
 * Builds an invisible font from nothing: a minimal TrueType file is assembled table by table in
 * memory, then wrapped in the PDF objects that lead to it. A two-byte code passes unchanged
 * through the encoding, is turned into glyph 1 by the glyph map, and is read back as text through
 * the ToUnicode map. The advance of 500 units appears in the TrueType metrics, in the PDF widths
 * and in the header's constant, and these have to agree.
 */
#include "GlyphlessFont.h"

#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Flate.hh>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

using Object = QPDFObjectHandle;

// TrueType numbers are big-endian, so the high byte goes first.
void Put16(std::string& out, std::uint16_t value)
{
    out += char(value >> 8);
    out += char(value & 0xFF);
}

void Put32(std::string& out, std::uint32_t value)
{
    Put16(out, std::uint16_t(value >> 16));
    Put16(out, std::uint16_t(value & 0xFFFF));
}

// Adds the table up as big-endian 32-bit words, wrapping on overflow. The table is taken by value,
// so the padding stays out of the caller's; the outer remainder keeps a length already divisible
// by 4 from gaining four bytes more.
std::uint32_t CheckSum(std::string table)
{
    table.append((4 - table.size() % 4) % 4, '\0');
    std::uint32_t sum = 0;
    for (size_t i = 0; i < table.size(); i += 4)
        sum += std::uint32_t(static_cast<unsigned char>(table[i])) << 24
               | std::uint32_t(static_cast<unsigned char>(table[i + 1])) << 16
               | std::uint32_t(static_cast<unsigned char>(table[i + 2])) << 8
               | std::uint32_t(static_cast<unsigned char>(table[i + 3]));
    return sum;
}

// A TrueType font of two empty glyphs (.notdef and the one every code draws), each half
// an em wide, in 1000 units to the em.
std::string EmptyTrueTypeFont()
{
    // References into a std::map stay valid as further tables are added, so each can be held while
    // it is filled.
    std::map<std::string, std::string> tables; // by tag, which is their order in the file
    std::string& head = tables["head"];
    Put32(head, 0x00010000); // version
    Put32(head, 0x00010000); // font revision
    Put32(head, 0); // checksum adjustment, made below
    Put32(head, 0x5F0F3CF5); // magic
    Put16(head, 0x000B); // flags
    Put16(head, 1000); // units per em
    head.append(16, '\0'); // created, modified
    for (std::uint16_t value : {0, 0, 500, 1000}) // the bounding box
        Put16(head, value);
    Put16(head, 0); // style
    Put16(head, 8); // smallest readable size
    Put16(head, 2); // direction hint
    Put16(head, 0); // short offsets in loca
    Put16(head, 0); // glyph data format

    std::string& hhea = tables["hhea"];
    Put32(hhea, 0x00010000);
    // The last value, 2, is the number of advance and bearing pairs in hmtx and has to match the
    // loop that writes them.
    for (std::uint16_t value : {1000, 0, 0, 500, 0, 0, 500, 1, 0, 0, 0, 0, 0, 0, 0, 2})
        Put16(hhea, value); // ascender ... number of horizontal metrics

    std::string& maxp = tables["maxp"];
    Put32(maxp, 0x00010000);
    Put16(maxp, 2); // glyphs
    for (std::uint16_t value : {0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0})
        Put16(maxp, value);

    std::string& hmtx = tables["hmtx"];
    for (int glyph = 0; glyph < 2; ++glyph) {
        Put16(hmtx, 500);
        Put16(hmtx, 0);
    }
    // Each glyph runs from its entry to the next, so two glyphs need three entries, and equal
    // neighbours mean no outline.
    std::string& loca = tables["loca"];
    for (int entry = 0; entry < 3; ++entry)
        Put16(loca, 0); // both glyphs empty
    tables["glyf"] = std::string(4, '\0');

    std::string& cmap = tables["cmap"]; // no character maps to a glyph: the PDF's codes do
    Put16(cmap, 0);
    Put16(cmap, 1);
    Put16(cmap, 3);
    Put16(cmap, 1);
    Put32(cmap, 12);
    // The format 4 subtable holds just the closing segment that the format demands, 0xFFFF to
    // 0xFFFF. Its delta of 1 wraps that code to glyph 0.
    for (std::uint16_t value : {4, 24, 0, 2, 2, 0, 0, 0xFFFF, 0, 0xFFFF, 1, 0})
        Put16(cmap, value);

    std::string& name = tables["name"];
    for (std::uint16_t value : {0, 0, 6})
        Put16(name, value);

    std::string& post = tables["post"];
    // Version 3 of this table carries no glyph names.
    Put32(post, 0x00030000);
    Put32(post, 0); // italic angle
    Put16(post, 0);
    Put16(post, 0);
    Put32(post, 1); // fixed pitch
    post.append(16, '\0');

    const auto count = std::uint16_t(tables.size());
    std::string font;
    Put32(font, 0x00010000);
    Put16(font, count);
    // The 128 and the 3 are fixed for 8 to 15 tables. The nine here give 16 * 8 = 128, the
    // exponent 3, and a remainder of 144 - 128 = 16.
    Put16(font, 128); // search range: 16 times the largest power of two within the count
    Put16(font, 3);
    Put16(font, std::uint16_t(count * 16 - 128));
    // Offsets count from the start of the file, past 12 bytes of header and 16 for each table: 156
    // for the first of nine. That is cmap with 36 bytes, so glyf begins at 192.
    std::uint32_t offset = 12 + 16U * count;
    std::string data;
    size_t headOffset = 0;
    for (const auto& [tag, table] : tables) {
        font += tag;
        Put32(font, CheckSum(table));
        Put32(font, offset);
        // The directory gives the length without padding, though the data is padded so that the
        // next table starts on a multiple of 4.
        Put32(font, std::uint32_t(table.size()));
        if (tag == "head")
            headOffset = 12 + 16U * count + data.size();
        data += table;
        data.append((4 - table.size() % 4) % 4, '\0');
        offset = 12 + 16U * count + std::uint32_t(data.size());
    }
    font += data;
    // The whole file has to add up to this constant. The sum is taken while the field, 8 bytes
    // into head, is still zero, and the difference is then written there.
    const std::uint32_t adjustment = 0xB1B0AFBA - CheckSum(font);
    for (int i = 0; i < 4; ++i)
        font[headOffset + 8 + size_t(i)] = char(adjustment >> (24 - 8 * i));
    return font;
}

std::string Deflated(const std::string& data)
{
    Pl_Buffer buffer("deflated");
    Pl_Flate deflate("deflate", &buffer, Pl_Flate::a_deflate);
    deflate.write(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    deflate.finish();
    // The buffer can be taken only after finish, and it belongs to the caller, hence the
    // unique_ptr.
    const std::unique_ptr<Buffer> deflated(buffer.getBuffer());
    return {reinterpret_cast<const char*>(deflated->getBuffer()), deflated->getSize()};
}

Object DeflatedStream(QPDF& document, const std::string& data)
{
    Object stream = document.newStream();
    stream.replaceStreamData(Deflated(data), Object::newName("/FlateDecode"), Object::newNull());
    return stream;
}

// Every code is its own UTF-16 code unit.
std::string ToUnicode()
{
    std::string map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // A bfrange section may hold at most 100 entries, so the 256 high bytes go in sections of 100,
    // 100 and 56. Within a range only the low byte may change, hence a line for each high byte:
    // 0x41 gives <4100> <41FF> <4100>.
    for (int block = 0; block < 256; block += 100) {
        const int count = std::min(100, 256 - block);
        map += std::to_string(count) + " beginbfrange\n";
        for (int high = block; high < block + count; ++high) {
            char line[40];
            std::snprintf(line, sizeof line, "<%02X00> <%02XFF> <%02X00>\n", high, high, high);
            map += line;
        }
        map += "endbfrange\n";
    }
    return map + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

} // namespace

QPDFObjectHandle NewGlyphlessFont(QPDF& document)
{
    Object descriptor = Object::parse("<< /Type /FontDescriptor /FontName /GlyphLessFont /Flags 5"
                                      " /FontBBox [0 0 500 1000] /ItalicAngle 0 /Ascent 1000 /Descent -1"
                                      " /CapHeight 1000 /StemV 80 >>");
    const std::string trueType = EmptyTrueTypeFont();
    Object fontFile = DeflatedStream(document, trueType);
    // Length1 is the size of the font before compression.
    fontFile.getDict().replaceKey("/Length1", Object::newInteger(static_cast<long long>(trueType.size())));
    descriptor.replaceKey("/FontFile2", fontFile);

    // Every code draws glyph 1.
    std::string glyphs;
    // The length is given because the first byte is zero and would otherwise end the string. The
    // map comes to 131072 bytes before it is deflated.
    for (int code = 0; code < 0x10000; ++code)
        glyphs += std::string("\0\1", 2);
    // With no width list, the default of 500 thousandths of an em holds for every code.
    Object cidFont = Object::parse(
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /GlyphLessFont"
        " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
        " /DW 500 >>");
    cidFont.replaceKey("/FontDescriptor", document.makeIndirectObject(descriptor));
    cidFont.replaceKey("/CIDToGIDMap", DeflatedStream(document, glyphs));

    Object font = Object::parse(
        "<< /Type /Font /Subtype /Type0 /BaseFont /GlyphLessFont /Encoding /Identity-H >>");
    font.replaceKey("/DescendantFonts", Object::newArray({document.makeIndirectObject(cidFont)}));
    font.replaceKey("/ToUnicode", DeflatedStream(document, ToUnicode()));
    return document.makeIndirectObject(font);
}

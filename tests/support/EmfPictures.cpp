#include "EmfPictures.h"
#include "FileBytes.h"

#include <QDataStream>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <libEMF/emf.h>

namespace {

// The frame of the drawing: 200 x 100 pixels of a reference screen of 1024 x 768
// pixels on 320 x 240 mm, so 62.5 x 31.25 mm, in hundredths of a millimetre.
constexpr int FrameWidth = 6250;
constexpr int FrameHeight = 3125;

// Little-endian records, as EMF stores them.
struct Records {
    Records() : stream(&bytes, QIODevice::WriteOnly) { stream.setByteOrder(QDataStream::LittleEndian); }
    template <typename... Values>
    void Put(Values... values)
    {
        (stream << ... << values);
    }
    void PutFloat(float value)
    {
        stream.setFloatingPointPrecision(QDataStream::SinglePrecision);
        stream << value;
    }
    void PutBytes(const QByteArray& raw)
    {
        stream.writeRawData(raw.constData(), static_cast<int>(raw.size()));
    }
    QByteArray bytes;
    int count = 0;

    QDataStream stream;
};

// EMF+ records for a rectangle filled with one colour (0xAARRGGBB) and for the end.
QByteArray EmfPlusFill(quint32 argb, float left, float top, float width, float height)
{
    Records plus;
    // EmfPlusFillRects: a colour instead of a brush object, one rectangle in floats.
    plus.Put(quint16(0x400A), quint16(0x8000), quint32(36), quint32(24), argb, quint32(1));
    plus.PutFloat(left);
    plus.PutFloat(top);
    plus.PutFloat(width);
    plus.PutFloat(height);
    return plus.bytes;
}

void EmfComment(Records& emf, const QByteArray& plus)
{
    // EMR_COMMENT holding EMF+ records, marked "EMF+".
    emf.Put(quint32(70), quint32(16 + plus.size()), quint32(4 + plus.size()), quint32(0x2B464D45));
    emf.PutBytes(plus);
    ++emf.count;
}

void EmfRectangle(Records& emf, quint32 colourRef, qint32 left, qint32 right)
{
    // EMR_CREATEBRUSHINDIRECT (solid) as object 1, EMR_SELECTOBJECT, EMR_RECTANGLE
    // drawn with the stock null pen (0x80000008) selected before, EMR_DELETEOBJECT.
    emf.Put(quint32(39), quint32(24), quint32(1), quint32(0), colourRef, quint32(0));
    emf.Put(quint32(37), quint32(12), quint32(1));
    emf.Put(quint32(43), quint32(24), left, qint32(0), right, qint32(101));
    emf.Put(quint32(37), quint32(12), quint32(0x80000000));
    emf.Put(quint32(40), quint32(12), quint32(1));
    emf.count += 5;
}

} // namespace

bool WriteLibEmfDrawing(const QString& path, int frameRows)
{
    const RECT frame{0, 0, FrameWidth, FrameHeight * frameRows / 100};
    HDC dc = CreateEnhMetaFileA(0, QFile::encodeName(path).constData(), &frame, nullptr);
    if (!dc)
        return false;
    SelectObject(dc, GetStockObject(NULL_PEN));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(dc, red);
    Rectangle(dc, 0, 0, 101, 101);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(dc, blue);
    Rectangle(dc, 100, 0, 201, 101);
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    DeleteObject(red);
    DeleteObject(blue);
    return metafile && DeleteEnhMetaFile(metafile) && QFile::exists(path);
}

bool WritePstoeditDrawing(const QString& path, PstoeditKind kind)
{
    const QTemporaryDir folder;
    const QString postScript = folder.filePath(QStringLiteral("drawing.ps"));
    if (!WriteBytes(
            postScript,
            "%!PS\n"
            "1 0 0 setrgbcolor 100 100 moveto 200 100 lineto 200 200 lineto 100 200 lineto closepath fill\n"
            "0 0 1 setrgbcolor 200 100 moveto 300 100 lineto 300 200 lineto 200 200 lineto closepath fill\n"
            "showpage\n"))
        return false;
    QProcess pstoedit;
    pstoedit.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    pstoedit.start(QStringLiteral("pstoedit"),
                   {QStringLiteral("-q"), QStringLiteral("-f"),
                    kind == PstoeditKind::Default ? QStringLiteral("emf") : QStringLiteral("emf:-OO"),
                    postScript, path});
    return pstoedit.waitForFinished(60000) && pstoedit.exitStatus() == QProcess::NormalExit
           && pstoedit.exitCode() == 0 && QFile::exists(path);
}

bool WriteEmfPlusDrawing(const QString& path)
{
    Records body;
    // EmfPlusHeader: dual (the EMF records that follow draw the same), 96 dpi.
    Records header;
    header.Put(quint16(0x4001), quint16(0x0001), quint32(28), quint32(16), quint32(0xDBC01002), quint32(1),
               quint32(96), quint32(96));
    EmfComment(body, header.bytes + EmfPlusFill(0xFFFF0000, 0, 0, 100, 100)
                         + EmfPlusFill(0xFF0000FF, 100, 0, 100, 100));
    body.Put(quint32(37), quint32(12), quint32(0x80000008));
    ++body.count;
    EmfRectangle(body, 0x000000FF, 0, 101);
    EmfRectangle(body, 0x00FF0000, 100, 201);
    Records end;
    // EmfPlusEndOfFile.
    end.Put(quint16(0x4002), quint16(0), quint32(12), quint32(0));
    EmfComment(body, end.bytes);
    // EMR_EOF, no palette.
    body.Put(quint32(14), quint32(20), quint32(0), quint32(16), quint32(20));
    ++body.count;

    constexpr quint32 HeaderSize = 108;
    Records file;
    // EMR_HEADER: bounds in device pixels, the frame, " EMF", version, sizes, two
    // handles (the reserved one and the brush), the reference screen.
    file.Put(quint32(1), HeaderSize, qint32(0), qint32(0), qint32(199), qint32(99), qint32(0), qint32(0),
             qint32(FrameWidth), qint32(FrameHeight), quint32(0x464D4520), quint32(0x10000),
             quint32(HeaderSize + body.bytes.size()), quint32(body.count + 1), quint16(2), quint16(0),
             quint32(0), quint32(0), quint32(0), qint32(1024), qint32(768), qint32(320), qint32(240),
             quint32(0), quint32(0), quint32(0), qint32(320000), qint32(240000));
    file.PutBytes(body.bytes);
    return WriteBytes(path, file.bytes);
}

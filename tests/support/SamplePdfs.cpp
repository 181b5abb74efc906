/*
 * Makes PDF fixtures along two paths and reads a page back for comparison. WriteSamplePdf builds
 * its document in qpdf's object model and lets QPDFWriter encrypt and save it. The looping and the
 * hostile documents are put together as text by WriteObjects, which numbers each object by its
 * place in the list, so the references written inside the objects depend on that order.
 * PageWithoutTurn opens a file with qpdf and flattens one page to text through Resolved.
 * Exceptions from qpdf are caught here and come back as false or an empty array.
 */
#include "SamplePdfs.h"

#include <QFile>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <zlib.h>

#include <exception>
#include <set>
#include <vector>

namespace {

QPDFObjectHandle Name(const char* name)
{
    return QPDFObjectHandle::newName(name);
}

// Has to run before the writer's write(). None leaves the writer as it is; R4Rc4 and R4Aes share
// one call and differ just in its last argument, which turns AES on.
void Encrypt(QPDFWriter& writer, SampleEncryption encryption)
{
    const bool yes = true;
    switch (encryption) {
    case SampleEncryption::None:
        return;
    case SampleEncryption::OwnerOnly:
        // Of the permissions, accessibility is granted and printing is held to low resolution;
        // extracting, assembling, annotating, form filling and other changes are denied to whoever
        // lacks the owner password.
        writer.setR6EncryptionParameters("", "owner", yes, false, false, false, false, false, qpdf_r3p_low,
                                         yes);
        return;
    case SampleEncryption::R2:
        writer.setR2EncryptionParametersInsecure("secret", "owner", yes, yes, yes, yes);
        return;
    case SampleEncryption::R3:
        writer.setR3EncryptionParametersInsecure("secret", "owner", yes, yes, yes, yes, yes, yes,
                                                 qpdf_r3p_full);
        return;
    case SampleEncryption::R4Rc4:
    case SampleEncryption::R4Aes:
        writer.setR4EncryptionParametersInsecure("secret", "owner", yes, yes, yes, yes, yes, yes,
                                                 qpdf_r3p_full, yes, encryption == SampleEncryption::R4Aes);
        return;
    case SampleEncryption::R5:
        writer.setR5EncryptionParameters("secret", "owner", yes, yes, yes, yes, yes, yes, qpdf_r3p_full, yes);
        return;
    case SampleEncryption::R6:
        writer.setR6EncryptionParameters("secret", "owner", yes, yes, yes, yes, yes, yes, qpdf_r3p_full, yes);
        return;
    }
}

// Every object the handle reaches, unparsed with references replaced by what they name.
std::string Resolved(QPDFObjectHandle object, std::set<QPDFObjGen>& seen, int depth = 0)
{
    if (depth > 20)
        return "...";
    if (object.isIndirect() && !seen.insert(object.getObjGen()).second)
        return "<seen>";
    if (object.isStream())
        return "stream " + Resolved(object.getDict(), seen, depth + 1);
    if (object.isArray()) {
        std::string out = "[";
        for (QPDFObjectHandle item : object.getArrayAsVector())
            out += Resolved(item, seen, depth + 1) + " ";
        return out + "]";
    }
    if (object.isDictionary()) {
        std::string out = "<<";
        // The keys come as a sorted set, so the text does not depend on their order in the file.
        for (const std::string& key : object.getKeys()) {
            // Following /Parent would pull the page tree, and through it the sibling pages, into
            // the text of this one.
            if (key == "/Parent" || key == "/Rotate")
                continue;
            out += key + " " + Resolved(object.getKey(key), seen, depth + 1) + " ";
        }
        return out + ">>";
    }
    return object.unparseResolved();
}

} // namespace

bool WriteSamplePdf(const QString& path, const QList<SamplePage>& pages, bool objectStreams,
                    SampleEncryption encryption, int tinyObjects)
{
    try {
        QPDF pdf;
        pdf.emptyPDF();
        // Indirect, so that the pages refer to one font object instead of each holding a copy.
        QPDFObjectHandle font = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        font.replaceKey("/Type", Name("/Font"));
        font.replaceKey("/Subtype", Name("/Type1"));
        font.replaceKey("/BaseFont", Name("/Helvetica"));
        QPDFPageDocumentHelper helper(pdf);
        bool first = true;
        for (const SamplePage& sample : pages) {
            // A blue 40 x 40 square near the bottom left, then the text 40 points below the top
            // edge. The height is cut to whole points first: 841.89 becomes 841 and puts the
            // baseline at 801.
            std::string content = "0 0 1 rg 10 10 40 40 re f BT /F1 18 Tf 20 "
                                  + std::to_string(int(sample.size.height()) - 40) + " Td ("
                                  + sample.text.toStdString() + ") Tj ET\n";
            QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
            QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
            fonts.replaceKey("/F1", font);
            resources.replaceKey("/Font", fonts);
            // Each name, /T0, /T1 and so on, serves both as resource key and as operand of Do. The
            // drawing operators are added to `content` here, so this must come before the content
            // stream is made from it.
            if (first && tinyObjects > 0) {
                QPDFObjectHandle forms = QPDFObjectHandle::newDictionary();
                for (int i = 0; i < tinyObjects; ++i) {
                    QPDFObjectHandle form = QPDFObjectHandle::newStream(&pdf, "0 0 m 1 1 l S");
                    form.getDict().replaceKey("/Type", Name("/XObject"));
                    form.getDict().replaceKey("/Subtype", Name("/Form"));
                    form.getDict().replaceKey("/BBox", QPDFObjectHandle::newFromRectangle({0, 0, 2, 2}));
                    const std::string name = "/T" + std::to_string(i);
                    forms.replaceKey(name, form);
                    content += name + " Do\n";
                }
                resources.replaceKey("/XObject", forms);
            }
            first = false;
            QPDFObjectHandle page = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            page.replaceKey("/Type", Name("/Page"));
            page.replaceKey("/MediaBox", QPDFObjectHandle::newFromRectangle(
                                             {0, 0, sample.size.width(), sample.size.height()}));
            page.replaceKey("/Resources", resources);
            page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
            if (sample.rotate != 0)
                page.replaceKey("/Rotate", QPDFObjectHandle::newInteger(sample.rotate));
            // False adds the page at the end, which keeps the order of `pages`; qpdf sets the
            // page's /Parent as it inserts it.
            helper.addPage(QPDFPageObjectHelper(page), false);
        }
        const QByteArray name = QFile::encodeName(path);
        QPDFWriter writer(pdf, name.constData());
        writer.setObjectStreamMode(objectStreams ? qpdf_o_generate : qpdf_o_disable);
        // A fixed /ID instead of one that varies from run to run. It is chosen before the
        // encryption because the R2 to R4 keys are derived partly from the file's ID.
        writer.setStaticID(true);
        Encrypt(writer, encryption);
        writer.write();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

// A document of these objects, numbered from 1, the first its catalog, written by hand.
bool WriteObjects(const QString& path, const QList<QByteArray>& objects)
{
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is appended, so it points at the object's number.
        // The header line is 9 bytes long, so object 1 starts at offset 9.
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype table = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // A cross-reference entry must be exactly 20 bytes, as readers find entries by multiplying:
    // ten digits, the generation, the letter, and a space and newline as its two-byte ending.
    // Offset 9 becomes "0000000009 00000 n " and the newline.
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(table) + "\n%%EOF\n";
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size();
}

// /Length counts `data` alone; the newline before endstream is not part of it. `data` must already
// be encoded as any /Filter in `dictionary` says.
QByteArray Stream(const QByteArray& dictionary, const QByteArray& data)
{
    return "<< " + dictionary + " /Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data
           + "\nendstream";
}

// `megabytes` of zero bytes, compressed as a PDF's Flate stream: a thousandth of that.
QByteArray InflatingZeros(qint64 megabytes)
{
    z_stream deflating{};
    if (deflateInit(&deflating, Z_BEST_COMPRESSION) != Z_OK)
        return {};
    std::vector<unsigned char> zeros(1 << 20, 0);
    QByteArray packed;
    std::vector<unsigned char> out(1 << 16);
    // Runs one pass more than `megabytes`: with 2, passes 0 and 1 feed 1 MiB each, and pass 2
    // feeds nothing and finishes the stream.
    for (qint64 i = 0; i <= megabytes; ++i) {
        const bool last = i == megabytes;
        deflating.next_in = zeros.data();
        deflating.avail_in = last ? 0 : static_cast<uInt>(zeros.size());
        // A full output buffer may mean that deflate holds more, so it is called again until it
        // leaves room.
        do {
            deflating.next_out = out.data();
            deflating.avail_out = static_cast<uInt>(out.size());
            deflate(&deflating, last ? Z_FINISH : Z_NO_FLUSH);
            packed.append(reinterpret_cast<const char*>(out.data()),
                          static_cast<qsizetype>(out.size() - deflating.avail_out));
        } while (deflating.avail_out == 0);
    }
    deflateEnd(&deflating);
    return packed;
}

} // namespace

// Object 2 lists itself as its second kid, so a walk down /Kids that does not remember where it
// has been never ends. The real page, object 3, comes first and can be reached before the loop.
bool WritePageTreeLoopPdf(const QString& path)
{
    // The kids of the tree are a page and the tree itself.
    return WriteObjects(path, {
                                  "<< /Type /Catalog /Pages 2 0 R >>",
                                  "<< /Type /Pages /Kids [3 0 R 2 0 R] /Count 2 >>",
                                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>",
                                  "<< /Length 19 >>\nstream\n10 10 50 50 re f\n\nendstream",
                              });
}

bool WriteHostilePdf(const QString& path, HostilePdf kind)
{
    // Objects 1 and 2, common to the kinds. Each case appends from object 3, the page, and object
    // 4, its content; inserting an object anywhere but at the end breaks the numbers in the
    // references.
    QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    };
    switch (kind) {
    // The chain runs from the page to font 5, descriptor 6 and font file 7. The content shows text
    // in that font, which gives a renderer reason to load the file.
    case HostilePdf::HugeFont:
        // A TrueType font whose file inflates to 1.5 GB: a renderer reads it whole.
        objects += {
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Resources << /Font << /F1 5 0 R >> >> "
            "/Contents 4 0 R >>",
            Stream({}, "BT /F1 24 Tf 72 700 Td (Hello) Tj ET"),
            "<< /Type /Font /Subtype /TrueType /BaseFont /Huge /FirstChar 32 /LastChar 32 /Widths [500] "
            "/FontDescriptor 6 0 R >>",
            "<< /Type /FontDescriptor /FontName /Huge /Flags 32 /FontBBox [0 0 1000 1000] /ItalicAngle 0 "
            "/Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 /FontFile2 7 0 R >>",
            Stream("/Filter /FlateDecode", InflatingZeros(1500)),
        };
        break;
    // RGB at 8 bits needs 20000 x 20000 x 3 = 1,200,000,000 bytes; 1200 MiB are 1,258,291,200, so
    // the data covers the whole picture.
    case HostilePdf::HugeImage:
        // A picture of 20000 x 20000 pixels, 1.2 GB once inflated: seconds to draw.
        objects += {
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Resources << /XObject << /Im0 5 0 R >> >> "
            "/Contents 4 0 R >>",
            Stream({}, "q 600 0 0 800 0 0 cm /Im0 Do Q"),
            Stream("/Type /XObject /Subtype /Image /Width 20000 /Height 20000 /ColorSpace /DeviceRGB "
                   "/BitsPerComponent 8 /Filter /FlateDecode",
                   InflatingZeros(1200)),
        };
        break;
    // Object 5 names itself /X in its own resources, so its closing Do starts it again. Each level
    // scales by 0.9: the 600 wide box is drawn 540 wide, then 486, and the nesting has no end of
    // its own.
    case HostilePdf::NestedForms:
        // A form that draws itself, and a page of forms each drawing the next 1000 deep.
        objects += {
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Resources << /XObject << /X 5 0 R >> >> "
            "/Contents 4 0 R >>",
            Stream({}, "/X Do"),
            Stream(
                "/Type /XObject /Subtype /Form /BBox [0 0 600 800] /Resources << /XObject << /X 5 0 R >> >>",
                "0.9 0 0 0.9 5 5 cm 0 0 600 800 re S /X Do"),
        };
        break;
    }
    return WriteObjects(path, objects);
}

// `page` counts from 0. One out of range, or a file that qpdf cannot open without a password,
// gives an empty array; a page that was read gives at least its dictionary brackets.
QByteArray PageWithoutTurn(const QString& path, int page, int* rotate)
{
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(QFile::encodeName(path).constData());
        QPDFPageObjectHelper helper = QPDFPageDocumentHelper(pdf).getAllPages().at(static_cast<size_t>(page));
        if (rotate) {
            // getAttribute also finds a /Rotate inherited from the page tree, and false keeps it
            // from being copied into the page. The value is passed on as stored, not brought into
            // 0 to 270; a missing one counts as 0.
            QPDFObjectHandle turn = helper.getAttribute("/Rotate", false);
            *rotate = turn.isInteger() ? static_cast<int>(turn.getIntValue()) : 0;
        }
        std::set<QPDFObjGen> seen;
        return QByteArray::fromStdString(Resolved(helper.getObjectHandle(), seen));
    } catch (const std::exception&) {
        return {};
    }
}

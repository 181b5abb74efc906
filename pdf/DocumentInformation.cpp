/*
 * Records the title, producer and dates twice, in the information dictionary that the trailer
 * names and in an XMP packet that the catalogue names. Both are filled from the same arguments in
 * one call, so the two accounts agree; a change to one needs the same change in the other.
 */
#include "DocumentInformation.h"

#include <QXmlStreamWriter>

#include <qpdf/QPDFObjectHandle.hh>

#include <cstdlib>

namespace {

using Object = QPDFObjectHandle;

// "D:20261218093000+01'00'", the date with the offset of its time zone.
std::string PdfDate(const QDateTime& made)
{
    // Qt gives the offset in seconds. The sign is written apart from the digits because the hours
    // alone can lose it: -1800 seconds are -30 minutes, which come out as -00'30'.
    const int offset = made.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2'%3'")
                             .arg(offset < 0 ? '-' : '+')
                             .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'));
    return (QStringLiteral("D:") + made.toString(QStringLiteral("yyyyMMddHHmmss")) + zone).toStdString();
}

// "2026-12-18T09:30:00+01:00", as XMP writes dates.
QString XmpDate(const QDateTime& made)
{
    // Qt writes no offset for a plain local time, so the date is first tied to its own offset,
    // which leaves the clock time as it was.
    return made.toOffsetFromUtc(made.offsetFromUtc()).toString(Qt::ISODate);
}

QByteArray XmpPacket(const QString& title, const QDateTime& made)
{
    QByteArray packet;
    QXmlStreamWriter xml(&packet);
    xml.setAutoFormatting(true);
    xml.writeProcessingInstruction(QStringLiteral("xpacket"),
                                   QStringLiteral("begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\""));
    // Namespaces declared before an element is open go to the next one started, here xmpmeta, and
    // give the prefixes used below it.
    xml.writeNamespace(QStringLiteral("adobe:ns:meta/"), QStringLiteral("x"));
    xml.writeNamespace(QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#"), QStringLiteral("rdf"));
    xml.writeNamespace(QStringLiteral("http://purl.org/dc/elements/1.1/"), QStringLiteral("dc"));
    xml.writeNamespace(QStringLiteral("http://ns.adobe.com/pdf/1.3/"), QStringLiteral("pdf"));
    xml.writeNamespace(QStringLiteral("http://ns.adobe.com/xap/1.0/"), QStringLiteral("xmp"));
    xml.writeStartElement(QStringLiteral("adobe:ns:meta/"), QStringLiteral("xmpmeta"));
    const QString rdf = QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#");
    xml.writeStartElement(rdf, QStringLiteral("RDF"));
    xml.writeStartElement(rdf, QStringLiteral("Description"));
    // An empty rdf:about means that the description is of the document holding the packet.
    xml.writeAttribute(rdf, QStringLiteral("about"), QString());
    const QString dc = QStringLiteral("http://purl.org/dc/elements/1.1/");
    xml.writeTextElement(dc, QStringLiteral("format"), QStringLiteral("application/pdf"));
    // XMP keeps a title as a list of language alternatives, here the default one alone. Without a
    // title the element is left out, as the dictionary's key is.
    if (!title.isEmpty()) {
        xml.writeStartElement(dc, QStringLiteral("title"));
        xml.writeStartElement(rdf, QStringLiteral("Alt"));
        xml.writeStartElement(rdf, QStringLiteral("li"));
        xml.writeAttribute(QStringLiteral("xml:lang"), QStringLiteral("x-default"));
        xml.writeCharacters(title);
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeTextElement(QStringLiteral("http://ns.adobe.com/pdf/1.3/"), QStringLiteral("Producer"),
                         ProducerName());
    const QString xmp = QStringLiteral("http://ns.adobe.com/xap/1.0/");
    xml.writeTextElement(xmp, QStringLiteral("CreateDate"), XmpDate(made));
    xml.writeTextElement(xmp, QStringLiteral("ModifyDate"), XmpDate(made));
    xml.writeTextElement(xmp, QStringLiteral("MetadataDate"), XmpDate(made));
    // Description, RDF and xmpmeta are closed here, before the instruction that ends the packet.
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeProcessingInstruction(QStringLiteral("xpacket"), QStringLiteral("end=\"w\""));
    return packet;
}

} // namespace

QString ProducerName()
{
    // The two literals are joined at compile time, so the macro has to be a string literal itself.
    return QStringLiteral("Folivane " FOLIVANE_VERSION);
}

void SetDocumentInformation(QPDF& document, const QString& title, const QDateTime& made)
{
    Object information = Object::newDictionary();
    // The title may hold any Unicode text, so it goes in as UTF-8 for qpdf to encode; the dates
    // are plain ASCII.
    if (!title.isEmpty())
        information.replaceKey("/Title", Object::newUnicodeString(title.toStdString()));
    information.replaceKey("/Producer", Object::newUnicodeString(ProducerName().toStdString()));
    information.replaceKey("/CreationDate", Object::newString(PdfDate(made)));
    information.replaceKey("/ModDate", Object::newString(PdfDate(made)));
    document.getTrailer().replaceKey("/Info", document.makeIndirectObject(information));

    Object metadata = document.newStream(XmpPacket(title, made).toStdString());
    metadata.getDict().replaceKey("/Type", Object::newName("/Metadata"));
    metadata.getDict().replaceKey("/Subtype", Object::newName("/XML"));
    document.getRoot().replaceKey("/Metadata", metadata);
}

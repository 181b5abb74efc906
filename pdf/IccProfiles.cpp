/*
 * Names the colour space of an image, either a device one chosen by component count or one based
 * on an embedded profile, which is deflated once and then reused.
 */
#include "IccProfiles.h"

#include "FlateRows.h"

const char* DeviceColourSpace(int components)
{
    return components == 1 ? "/DeviceGray" : components == 4 ? "/DeviceCMYK" : "/DeviceRGB";
}

QPDFObjectHandle IccProfiles::ColourSpace(const QByteArray& profile, int components)
{
    using Object = QPDFObjectHandle;
    // A first lookup inserts an uninitialised handle, which is filled below. The count is in the
    // key because the stream's dictionary records it.
    Object& stream = streams_[{components, profile}];
    if (!stream.isInitialized()) {
        stream = document_.newStream();
        const QByteArray compressed = DeflatedBytes(profile);
        stream.replaceStreamData(compressed.toStdString(), Object::newName("/FlateDecode"),
                                 Object::newNull());
        Object dictionary = stream.getDict();
        dictionary.replaceKey("/N", Object::newInteger(components));
        dictionary.replaceKey("/Alternate", Object::newName(DeviceColourSpace(components)));
    }
    return Object::newArray({Object::newName("/ICCBased"), stream});
}
